#pragma once
// XmlSetupItem: one ITEM element of the settings file: the item name in the attribute
// "Name", the type word in "Type", the value as the body.

#include "XmlElement.h"

class XmlSetupItem : public XmlElement {
public:
    XmlSetupItem(XmlNode* parent, XmlFile& file);
    ~XmlSetupItem() override;
    XmlSetupItem(const XmlSetupItem&) = delete;
    XmlSetupItem& operator=(const XmlSetupItem& other);

    XmlNode* Clone(XmlNode* parent) const override;
    bool Parse() override;
    // Hands the item to an XmlSetupVisitor; other visitors are ignored.
    void Accept(XmlVisitor& visitor) override;

    void SetName(const wchar_t* name);
    void SetBody(const wchar_t* value);
    void SetType(int type);
    QXLib::Str GetName() const { return m_strName; }
    QXLib::Str GetValue() const { return m_strValue; }
    int GetType() const { return m_nType; }

    // "Integer", "Float", "String", "Enum"; "None" for any other code.
    static QXLib::Str GetTypeName(int type);
    // ENUM, FLOAT, INTEGER, STRING in any case; 0 for anything else.
    static int ParseTypeName(const wchar_t* word);

private:
    QXLib::Str m_strName;
    QXLib::Str m_strValue;
    int m_nType = 0;
};
