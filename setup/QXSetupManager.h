#pragma once
// QXSetupManager: the program-wide store of named, typed settings items, kept in the
// settings file "\Internal Disk\System\QXSetup.xml" shared by both tools.
//
// Names are normalised (lower case, trimmed) by every operation. The file is read lazily on
// the first read of an item and written only by Save; setters change memory only. Typed
// getters create a missing item with the caller's default and answer a malformed one with
// the default; an enum item is accepted only in the exact text the store writes.

#include "QXLabelledEnum.h"
#include "QXLibLog.h"
#include "QXLibSingleton.h"
#include "QXLibStr.h"

#include <atomic>
#include <map>
#include <memory>

class XmlFile;
class XmlNode;

class QXSetupManager : public QXLib::ManagedSingleton {
public:
    // Item type codes, as kept in memory.
    enum ItemType {
        eTypeNone = 0, // missing, or stored with a missing or unknown type word
        eTypeInteger = 1,
        eTypeFloat = 2,
        eTypeString = 3,
        eTypeEnum = 4, // enum labels and booleans ("True"/"False")
    };

    struct SetupItem {
        QXLib::Str value; // as given to SetItem, not trimmed
        int type = eTypeNone;
    };

    static const wchar_t* const k_szSetupFile;

    // Never null.
    static QXSetupManager* Instance();

    QXSetupManager();
    ~QXSetupManager() override;
    QXSetupManager(const QXSetupManager&) = delete;
    QXSetupManager& operator=(const QXSetupManager&) = delete;

    // Forgets every item and the file image (not the load flags).
    void Clear();
    // Reads the file once; later calls return the first result until Reload.
    bool Load();
    // Writes every item to the file; false when the file could not be written, in which
    // case the old file is left as it was.
    bool Save();
    // Discards the items and reads the file again.
    bool Reload();

    QXLib::Str GetItemValue(const wchar_t* name);
    int GetItemType(const wchar_t* name);
    int SetItem(const wchar_t* name, const wchar_t* value, int type);

    int SetInt(const wchar_t* name, int value);
    int SetFloat(const wchar_t* name, double value);
    int SetBool(const wchar_t* name, bool value);
    int GetInt(const wchar_t* name, int defaultValue);
    double GetFloat(const wchar_t* name, double defaultValue);
    bool GetBool(const wchar_t* name, bool defaultValue);

    // The stored enum item's value as `e`'s current value; the default when the item is
    // missing (then stored), of another type, or not exactly the label of a value.
    template <class T>
    void GetEnum(const wchar_t* name, QXLabelledEnum<T>& e, T defaultValue);
    // Stores the label of `e`'s current value as an ENUM item.
    template <class T>
    int SetEnum(const wchar_t* name, QXLabelledEnum<T> e);

    // The node prototypes of the settings file, for the length of one Load or Save.
    static void RegisterXmlPrototypes(XmlFile& file);
    static void UnregisterXmlPrototypes();

private:
    static QXLib::Str Normalise(const wchar_t* name);
    // Looks the normalised name up, loading the file first when it was never read.
    const SetupItem* Find(const wchar_t* name, bool errorWhenAbsent);
    bool ReadFile();
    bool WriteFile();
    void LogTypeMismatch(const wchar_t* name, int type, const char* expected);

    std::map<QXLib::Str, SetupItem> m_items;
    // The tree of the last Load or Save and the file it belongs to; the tree goes first.
    std::unique_ptr<XmlFile> m_pFile;
    XmlNode* m_pRoot = nullptr;
    bool m_bLoadAttempted = false;
    bool m_bLoaded = false;
};

template <class T>
void QXSetupManager::GetEnum(const wchar_t* name, QXLabelledEnum<T>& e, T defaultValue)
{
    // One warning per enum type for items of the wrong type.
    static std::atomic<bool> s_bTypeWarned{false};

    if (QXLib::Log::c_bIsEnabled) {
        const int nValues = e.m_arrEnumInfo.GetNumElements();
        const bool bConsistent = nValues == 0 || e.m_arrMatchOrder.GetNumElements() == nValues;
        QXLOG(0, "Enum value empty? %d", bConsistent ? 1 : 0);
    }
    const int type = GetItemType(name);
    if (type == eTypeEnum) {
        const QXLib::Str text = GetItemValue(name);
        e.m_eCurrentValue = e.GetValueFromName(text);
        if (text != e.GetCurrentLabel()) {
            QXLOG(2, L"Cannot set '%s' to enum '%s', use default", name, (const wchar_t*)text);
            e.SetValue(defaultValue);
        }
    } else if (type == eTypeNone) {
        e.SetValue(defaultValue);
        SetItem(name, e.GetCurrentLabel(), eTypeEnum);
    } else {
        if (!s_bTypeWarned.exchange(true))
            QXLOG(2, L"Param '%s' type %d (expected ENUM)", name, type);
        e.SetValue(defaultValue);
    }
}

template <class T>
int QXSetupManager::SetEnum(const wchar_t* name, QXLabelledEnum<T> e)
{
    return SetItem(name, e.GetCurrentLabel(), eTypeEnum);
}
