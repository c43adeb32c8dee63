#pragma once
// XmlSet: an element with child nodes, which it owns. Parsing creates each child from the
// node factory's prototype for the child's tag.

#include "XmlElement.h"

#include <memory>
#include <vector>

class XmlSet : public XmlElement {
public:
    XmlSet(XmlNode* parent, XmlFile& file) : XmlElement(parent, file) {}
    ~XmlSet() override = default;
    // Copies the element and clones every child onto this set.
    XmlSet& operator=(const XmlSet& other);

    XmlNode* Clone(XmlNode* parent) const override;
    // Reads the element, then its children; a child whose tag has no prototype is skipped
    // with an error line. False when the element or a child could not be read.
    bool Parse() override;
    void Accept(XmlVisitor& visitor) override;

    bool Add(XmlNode* child) override;
    bool Remove(XmlNode* child) override;
    bool Insert(XmlNode* child, int index) override;
    bool InsertAfter(XmlNode* child, const XmlNode* after) override;
    int GetNumChildren() const override { return static_cast<int>(m_children.size()); }
    XmlNode* GetChild(int index) const override;
    XmlNode* GetFirstChild() const override { return GetChild(0); }
    XmlNode* GetNextChild(const XmlNode* child) const override;
    XmlNode* GetLastChild() const override { return GetChild(GetNumChildren() - 1); }
    XmlNode* GetPreviousChild(const XmlNode* child) const override;

protected:
    bool WriteContent() override;

private:
    int IndexOf(const XmlNode* child) const;

    std::vector<std::unique_ptr<XmlNode>> m_children;
};
