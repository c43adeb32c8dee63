/*
 * Maps one ITEM element to and from a name, a value and a type code. Parse reads the Name and Type
 * attributes and the body into the members, and the setters write them back into attributes and
 * body for Save. Accept hands the item to an XmlSetupVisitor, which stores it. Type words are
 * written in mixed case and read in any case through one table.
 */
#include "XmlSetupItem.h"

#include "QXLibLog.h"
#include "QXSetupManager.h"
#include "XmlSetupVisitor.h"

#include <new>

namespace {

// Each row pairs a type code with the word written and the upper-case word matched on read. Since
// matching ignores case, a written "Float" reads back as FLOAT.
struct TypeWord {
    int type;
    const wchar_t* written;
    const wchar_t* read;
};
// In the order a type word is matched when read.
constexpr TypeWord k_typeWords[] = {
    {QXSetupManager::eTypeEnum, L"Enum", L"ENUM"},
    {QXSetupManager::eTypeFloat, L"Float", L"FLOAT"},
    {QXSetupManager::eTypeInteger, L"Integer", L"INTEGER"},
    {QXSetupManager::eTypeString, L"String", L"STRING"},
};

} // namespace

XmlSetupItem::XmlSetupItem(XmlNode* parent, XmlFile& file) : XmlElement(parent, file)
{
    QXLOG_BLOCK("XmlSetupItem::XmlSetupItem");
    SetTag(L"ITEM");
    QXLOG(0, "Constructing XmlSetupItem @ %p", static_cast<void*>(this));
}

XmlSetupItem::~XmlSetupItem()
{
    QXLOG(0, "Destructing XmlSetupItem @ %p", static_cast<void*>(this));
}

XmlSetupItem& XmlSetupItem::operator=(const XmlSetupItem& other)
{
    QXLOG_BLOCK("XmlSetupItem::operator =");
    if (this != &other) {
        XmlElement::operator=(other);
        m_strName = other.m_strName;
        m_strValue = other.m_strValue;
        m_nType = other.m_nType;
    }
    return *this;
}

XmlNode* XmlSetupItem::Clone(XmlNode* parent) const
{
    // The copy takes this item's file and members through operator=. It is null when allocation
    // fails.
    auto* copy = new (std::nothrow) XmlSetupItem(parent, GetFile());
    if (copy)
        *copy = *this;
    return copy;
}

bool XmlSetupItem::Parse()
{
    QXLOG_BLOCK("XmlSetupItem::Parse");
    // The base result is what gets returned, so a missing Name or Type does not fail the parse.
    const bool result = XmlElement::Parse();
    // Nameless items all get the name "?", so in the store they share a single name.
    if (!GetAttribute(L"Name", m_strName)) {
        QXLOG(2, L"SetupItem has no label ('%s')", (const wchar_t*)GetBody());
        m_strName = L"?";
    }
    QXLib::Str typeWord;
    if (GetAttribute(L"Type", typeWord)) {
        // A word that matches no row gives eTypeNone; for example, "Bool" gives 0.
        m_nType = ParseTypeName(typeWord);
    } else {
        QXLOG(0, "Item with no type");
        m_nType = QXSetupManager::eTypeNone;
    }
    // Copies the parsed body into m_strValue. SetBody copies before writing, which makes passing
    // the element's own body harmless.
    SetBody(GetBody());
    QXLOG(0, L"<%s> '%s' value '%s' type %d", (const wchar_t*)GetTag(), (const wchar_t*)m_strName,
          (const wchar_t*)m_strValue, m_nType);
    return result;
}

void XmlSetupItem::Accept(XmlVisitor& visitor)
{
    if (auto* setupVisitor = dynamic_cast<XmlSetupVisitor*>(&visitor))
        setupVisitor->VisitSetupItem(*this);
}

void XmlSetupItem::SetName(const wchar_t* name)
{
    m_strName = name ? name : L"";
    SetAttribute(L"Name", m_strName);
}

void XmlSetupItem::SetBody(const wchar_t* value)
{
    // Copied first: `value` may be this element's own body.
    m_strValue = value ? value : L"";
    XmlElement::SetBody(m_strValue);
    QXLOG(0, L"Tag body set to value = '%s'", (const wchar_t*)m_strValue);
}

void XmlSetupItem::SetType(int type)
{
    m_nType = type;
    // A code outside the table writes "None", which reads back as eTypeNone because it matches no
    // read word.
    SetAttribute(L"Type", GetTypeName(type));
}

QXLib::Str XmlSetupItem::GetTypeName(int type)
{
    for (const TypeWord& w : k_typeWords)
        if (w.type == type)
            return w.written;
    return L"None";
}

int XmlSetupItem::ParseTypeName(const wchar_t* word)
{
    const QXLib::Str text(word ? word : L"");
    for (const TypeWord& w : k_typeWords)
        if (text.CompareIC(w.read) == 0)
            return w.type;
    return QXSetupManager::eTypeNone;
}
