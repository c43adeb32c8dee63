#pragma once
// XmlVisitor: walks a tree through XmlNode::Accept. A set passes the visitor to itself and
// then to each child in document order; the default visits do nothing.

class XmlNode;
class XmlElement;
class XmlSet;

class XmlVisitor {
public:
    XmlVisitor() = default;
    virtual ~XmlVisitor() = default;
    XmlVisitor(const XmlVisitor&) = default;
    XmlVisitor& operator=(const XmlVisitor&) = default;

    virtual void VisitNode(const XmlNode&) {}
    virtual void VisitSet(const XmlSet&) {}
    virtual void VisitElement(const XmlElement&) {}
};
