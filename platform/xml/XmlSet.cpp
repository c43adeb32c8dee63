/*
 * Keeps its children as unique_ptrs in document order and leaves the element's own content to
 * XmlElement. Parse builds each child through the node factory from its tag, copying clones every
 * child onto the new set, and Accept and WriteContent walk the children in order. Add and
 * InsertAfter both end in Insert, which sets the child's parent, and IndexOf's pointer search
 * backs removal and the sibling lookups.
 */
#include "XmlSet.h"

#include "QXLibLog.h"
#include "XmlNodeFactory.h"
#include "XmlVisitor.h"

#include <new>

XmlSet& XmlSet::operator=(const XmlSet& other)
{
    if (this == &other)
        return *this;
    XmlElement::operator=(other);
    m_children.clear();
    for (const auto& child : other.m_children) {
        XmlNode* copy = child->Clone(this);
        // A child that cannot be cloned is left out with a log line, so the copy can end up with
        // fewer children than the source.
        if (!copy) {
            QXLOG(2, "Cannot copy child %S of <%S>", (const wchar_t*)child->ToString(), (const wchar_t*)GetTag());
            continue;
        }
        m_children.emplace_back(copy);
    }
    return *this;
}

XmlNode* XmlSet::Clone(XmlNode* parent) const
{
    auto* copy = new (std::nothrow) XmlSet(parent, GetFile());
    if (copy)
        *copy = *this;
    return copy;
}

bool XmlSet::Parse()
{
    if (!XmlElement::Parse())
        return false;
    XmlFile& file = GetFile();
    if (!file.EnterChildren())
        return false;
    bool ok = true;
    QXLib::Str tag;
    while (file.NextChild(tag) == 1) {
        XmlNode* child = XmlNodeFactory::Instance()->CreateNode(tag, this);
        if (!child) {
            QXLOG(2, "No node for tag <%S> in <%S>, skipped", (const wchar_t*)tag, (const wchar_t*)GetTag());
            continue;
        }
        // A child that fails to parse or to be added is deleted and makes the result false, but
        // the remaining children are still read.
        if (!child->Parse() || !Add(child)) {
            delete child;
            ok = false;
        }
    }
    // Reached whenever EnterChildren succeeded, so the parent element is current again for the
    // caller.
    file.LeaveChildren();
    return ok;
}

void XmlSet::Accept(XmlVisitor& visitor)
{
    visitor.VisitSet(*this);
    for (const auto& child : m_children)
        child->Accept(visitor);
}

bool XmlSet::Add(XmlNode* child)
{
    return Insert(child, GetNumChildren());
}

bool XmlSet::Remove(XmlNode* child)
{
    const int i = IndexOf(child);
    if (i < 0)
        return false;
    m_children.erase(m_children.begin() + i);
    return true;
}

bool XmlSet::Insert(XmlNode* child, int index)
{
    // An index equal to the count appends; a null child, the set itself or a child already present
    // is refused and stays with the caller.
    if (!child || child == this || index < 0 || index > GetNumChildren() || IndexOf(child) >= 0)
        return false;
    m_children.emplace(m_children.begin() + index, child);
    child->SetParent(this);
    return true;
}

bool XmlSet::InsertAfter(XmlNode* child, const XmlNode* after)
{
    const int i = IndexOf(after);
    return i >= 0 && Insert(child, i + 1);
}

XmlNode* XmlSet::GetChild(int index) const
{
    if (index < 0 || index >= GetNumChildren())
        return nullptr;
    return m_children[static_cast<std::size_t>(index)].get();
}

XmlNode* XmlSet::GetNextChild(const XmlNode* child) const
{
    const int i = IndexOf(child);
    // For the last child i + 1 equals the count and GetChild gives null; likewise GetPreviousChild
    // asks for index -1 on the first child.
    return i < 0 ? nullptr : GetChild(i + 1);
}

XmlNode* XmlSet::GetPreviousChild(const XmlNode* child) const
{
    const int i = IndexOf(child);
    return i < 0 ? nullptr : GetChild(i - 1);
}

bool XmlSet::WriteContent()
{
    for (const auto& child : m_children)
        if (!child->Write())
            return false;
    return true;
}

int XmlSet::IndexOf(const XmlNode* child) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return static_cast<int>(i);
    return -1;
}
