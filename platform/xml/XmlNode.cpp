/*
 * Gives nodes without children their answers: child operations refuse or find nothing, and Accept
 * reports the node through the visitor's generic visit.
 */
#include "XmlNode.h"

#include "XmlVisitor.h"

// Returning false leaves the child with the caller.
bool XmlNode::Add(XmlNode*) { return false; }
bool XmlNode::Remove(XmlNode*) { return false; }
bool XmlNode::Insert(XmlNode*, int) { return false; }
bool XmlNode::InsertAfter(XmlNode*, const XmlNode*) { return false; }
XmlNode* XmlNode::GetChild(int) const { return nullptr; }
XmlNode* XmlNode::GetNextChild(const XmlNode*) const { return nullptr; }
XmlNode* XmlNode::GetPreviousChild(const XmlNode*) const { return nullptr; }

void XmlNode::Accept(XmlVisitor& visitor) { visitor.VisitNode(*this); }
