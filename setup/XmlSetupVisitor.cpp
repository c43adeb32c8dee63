/*
 * Routes each parsed ITEM into the store's SetItem with its name, value and type as read; the
 * SETUP root is only logged.
 */
#include "XmlSetupVisitor.h"

#include "QXLibLog.h"
#include "QXSetupManager.h"
#include "XmlSetupItem.h"
#include "XmlSetupSet.h"

void XmlSetupVisitor::VisitSetupItem(const XmlSetupItem& item)
{
    m_store.SetItem(item.GetName(), item.GetValue(), item.GetType());
}

void XmlSetupVisitor::VisitSetupSet(const XmlSetupSet& set)
{
    QXLOG(0, L"Visiting <SETUP> tag '%s'", (const wchar_t*)set.ToString());
}
