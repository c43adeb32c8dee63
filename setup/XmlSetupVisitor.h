#pragma once
// XmlSetupVisitor: hands every ITEM of a parsed settings file to the settings store.

#include "XmlVisitor.h"

class QXSetupManager;
class XmlSetupItem;
class XmlSetupSet;

class XmlSetupVisitor : public XmlVisitor {
public:
    // The items go to `store` (the store that is loading).
    explicit XmlSetupVisitor(QXSetupManager& store) : m_store(store) {}
    ~XmlSetupVisitor() override = default;

    void VisitSetupItem(const XmlSetupItem& item);
    void VisitSetupSet(const XmlSetupSet& set);

private:
    QXSetupManager& m_store;
};
