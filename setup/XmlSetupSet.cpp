/*
 * Implements the SETUP root element. Construction sets the tag, while parsing and copying defer to
 * XmlSet. Accept shows the set to a setup visitor before XmlSet::Accept walks the children.
 */
#include "XmlSetupSet.h"

#include "QXLibLog.h"
#include "XmlSetupVisitor.h"

#include <new>

XmlSetupSet::XmlSetupSet(XmlNode* parent, XmlFile& file) : XmlSet(parent, file)
{
    QXLOG(0, "Constructing XmlSetupSet @ %p", static_cast<void*>(this));
    SetTag(L"SETUP");
}

XmlSetupSet::~XmlSetupSet()
{
    QXLOG(0, "Destructing XmlSetupSet @ %p", static_cast<void*>(this));
}

XmlSetupSet& XmlSetupSet::operator=(const XmlSetupSet& other)
{
    QXLOG(0, L"Copying XmlSetupSet<%s>", (const wchar_t*)other.GetTag());
    // The set adds no members of its own, so the whole copy is XmlSet's.
    XmlSet::operator=(other);
    return *this;
}

XmlNode* XmlSetupSet::Clone(XmlNode* parent) const
{
    auto* copy = new (std::nothrow) XmlSetupSet(parent, GetFile());
    if (copy)
        *copy = *this;
    return copy;
}

bool XmlSetupSet::Parse()
{
    QXLOG(0, "Parsing XmlSetupSet @ %p", static_cast<void*>(this));
    return XmlSet::Parse();
}

void XmlSetupSet::Accept(XmlVisitor& visitor)
{
    QXLOG(0, "XmlSetupSet @ %p visited by %p", static_cast<void*>(this), static_cast<void*>(&visitor));
    if (auto* setupVisitor = dynamic_cast<XmlSetupVisitor*>(&visitor))
        setupVisitor->VisitSetupSet(*this);
    // The base Accept runs for every visitor, so a visitor of another kind still reaches the
    // children.
    XmlSet::Accept(visitor);
}
