#pragma once
// XmlElement: a node with a tag, attributes (name -> text, in document order) and a body
// text. It has no children.

#include "XmlFile.h"
#include "XmlNode.h"

class XmlElement : public XmlNode {
public:
    XmlElement(XmlNode* parent, XmlFile& file) : XmlNode(parent, file) {}
    ~XmlElement() override = default;
    // Copies tag, attributes and body.
    XmlElement& operator=(const XmlElement& other);

    XmlNode* Clone(XmlNode* parent) const override;
    // Reads tag, attributes and body of the file's current element.
    bool Parse() override;
    void Accept(XmlVisitor& visitor) override;
    bool Write() override;
    QXLib::Str ToString() const override;
    bool IsValid() const override { return m_tag.IsValid(); }

    const QXLib::Str& GetTag() const { return m_tag; }
    void SetTag(const wchar_t* tag) { m_tag = tag ? tag : L""; }
    // False when the element has no such attribute.
    bool GetAttribute(const wchar_t* name, QXLib::Str& value) const;
    // Replaces the attribute's text, or appends the attribute.
    void SetAttribute(const wchar_t* name, const wchar_t* value);
    const XmlAttributes& GetAttributes() const { return m_attributes; }
    const QXLib::Str& GetBody() const { return m_body; }
    void SetBody(const wchar_t* body) { m_body = body ? body : L""; }

protected:
    // What lies between the start and end tag besides the body: children of a set.
    virtual bool WriteContent() { return true; }

private:
    QXLib::Str m_tag;
    XmlAttributes m_attributes;
    QXLib::Str m_body;
};
