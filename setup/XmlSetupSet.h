#pragma once
// XmlSetupSet: the SETUP root of the settings file, holding one XmlSetupItem per item.

#include "XmlSet.h"

class XmlSetupSet : public XmlSet {
public:
    XmlSetupSet(XmlNode* parent, XmlFile& file);
    ~XmlSetupSet() override;
    XmlSetupSet(const XmlSetupSet&) = delete;
    XmlSetupSet& operator=(const XmlSetupSet& other);

    XmlNode* Clone(XmlNode* parent) const override;
    bool Parse() override;
    // The set itself, then every child in document order.
    void Accept(XmlVisitor& visitor) override;
};
