/*
 * An element node that holds a tag, ordered attributes and a body text, read from and written
 * through its XmlFile. Parse takes all three from the file's current element; Write emits a start,
 * each attribute, the body, any subclass content from WriteContent and the end, and stops at the
 * first call that fails.
 */
#include "XmlElement.h"

#include "XmlVisitor.h"

#include <new>

XmlElement& XmlElement::operator=(const XmlElement& other)
{
    // Guards against self-assignment; the XmlNode part is assigned first, then tag, attributes and
    // body.
    if (this != &other) {
        XmlNode::operator=(other);
        m_tag = other.m_tag;
        m_attributes = other.m_attributes;
        m_body = other.m_body;
    }
    return *this;
}

XmlNode* XmlElement::Clone(XmlNode* parent) const
{
    // nothrow makes an allocation failure return null instead of throwing; the copy uses the given
    // parent and the same file.
    auto* copy = new (std::nothrow) XmlElement(parent, GetFile());
    if (copy)
        *copy = *this;
    return copy;
}

bool XmlElement::Parse()
{
    return GetFile().ReadElement(m_tag, m_attributes, m_body);
}

void XmlElement::Accept(XmlVisitor& visitor) { visitor.VisitElement(*this); }

bool XmlElement::Write()
{
    XmlFile& file = GetFile();
    if (!file.BeginElement(m_tag))
        return false;
    for (const auto& [name, value] : m_attributes)
        if (!file.AddAttribute(name, value))
            return false;
    // The body is written only when it is valid.
    if (m_body.IsValid() && !file.AddText(m_body))
        return false;
    // WriteContent runs before the end tag, so a subclass's children are written inside this
    // element.
    return WriteContent() && file.EndElement();
}

QXLib::Str XmlElement::ToString() const
{
    // Only the start tag is built, with attribute values inserted as they stand.
    QXLib::Str text = L"<";
    text += m_tag;
    for (const auto& [name, value] : m_attributes) {
        text += L" ";
        text += name;
        text += L"=\"";
        text += value;
        text += L"\"";
    }
    text += L">";
    return text;
}

bool XmlElement::GetAttribute(const wchar_t* name, QXLib::Str& value) const
{
    for (const auto& [n, v] : m_attributes) {
        // The first attribute whose name matches exactly, case included.
        if (n == name) {
            value = v;
            return true;
        }
    }
    return false;
}

void XmlElement::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (!name)
        return;
    for (auto& [n, v] : m_attributes) {
        if (n == name) {
            // Setting an existing attribute keeps its position; a null value is stored as empty
            // text.
            v = value ? value : L"";
            return;
        }
    }
    m_attributes.emplace_back(name, value ? value : L"");
}
