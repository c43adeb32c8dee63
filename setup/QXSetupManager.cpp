/*
 * Keeps named settings in a map whose keys are lowercased, trimmed names; each item holds a text
 * value and a type code. The first lookup loads the setup file if no load has been attempted and
 * no root exists. The typed getters check the item's type and parse its text. When the item is
 * absent, or an integer or float cannot be parsed, they write the default back through the
 * matching setter so the item exists afterwards. On a type mismatch they only log it and return
 * the default. Instance returns the single shared object, which a managed singleton keys by a
 * fixed GUID.
 */
#include "QXSetupManager.h"

#include "QXLibDeviceFolders.h"
#include "QXLibSingleton.h"
#include "XmlFile.h"
#include "XmlNode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>

namespace {

// 99 is above any base, so the digit >= base test rejects non-digits for both decimal and hex.
int DigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return 99;
}

// An optional sign, then decimal digits or "0x" and hex digits, and nothing else. Values
// beyond the int range are clamped to it.
bool ParseInt(const QXLib::Str& text, int& value)
{
    const wchar_t* p = text;
    bool bNegative = false;
    // Records a leading sign and steps past it.
    if (*p == L'+' || *p == L'-')
        bNegative = *p++ == L'-';
    int base = 10;
    if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X')) {
        base = 16;
        p += 2;
    }
    // Rejects an empty text, a bare sign and a bare "0x".
    if (*p == 0)
        return false;
    // Clamping to INT_MAX + 1 lets "-2147483648" reach INT_MIN, while "99999999999" ends at
    // INT_MAX.
    constexpr long long k_nLimit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; *p; ++p) {
        const int digit = DigitValue(*p);
        if (digit >= base)
            return false;
        // The cap after each digit keeps magnitude at or below 2^31, so the next multiply cannot
        // overflow long long.
        magnitude = std::min(magnitude * base + digit, k_nLimit);
    }
    const long long signedValue = bNegative ? -magnitude : magnitude;
    value = static_cast<int>(std::clamp<long long>(signedValue, INT_MIN, INT_MAX));
    return true;
}

// The whole text must be one finite number.
bool ParseFloat(const QXLib::Str& text, double& value)
{
    const wchar_t* begin = text;
    wchar_t* end = nullptr;
    const double v = std::wcstod(begin, &end);
    // Rejects text with no number, trailing characters (such as "1.5x") and values like "inf" or
    // "nan".
    if (end == begin || *end != 0 || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace

const wchar_t* const QXSetupManager::k_szSetupFile = QXLib::Device::k_szSetupFile;

QXSetupManager::QXSetupManager() = default;

QXSetupManager::~QXSetupManager()
{
    Clear();
}

// A null name becomes the empty key.
QXLib::Str QXSetupManager::Normalise(const wchar_t* name)
{
    QXLib::Str normalised(name ? name : L"");
    normalised.ToLower().Trim();
    return normalised;
}

const QXSetupManager::SetupItem* QXSetupManager::Find(const wchar_t* name, bool errorWhenAbsent)
{
    // Once the file was tried (or a Save made an image of it), the items in memory are the
    // settings, whether or not the file could be read.
    if (!m_bLoadAttempted && !m_pRoot)
        Load();
    const QXLib::Str key = Normalise(name);
    const auto it = m_items.find(key);
    if (it == m_items.end()) {
        QXLOG(errorWhenAbsent ? 2 : 0, L"No setup item '%s' found", (const wchar_t*)key);
        return nullptr;
    }
    QXLOG(0, L"Found setup item '%s'", (const wchar_t*)key);
    return &it->second;
}

QXLib::Str QXSetupManager::GetItemValue(const wchar_t* name)
{
    const SetupItem* item = Find(name, true);
    if (!item)
        return QXLib::Str();
    QXLib::Str value = item->value;
    value.Trim();
    return value;
}

int QXSetupManager::GetItemType(const wchar_t* name)
{
    const SetupItem* item = Find(name, false);
    return item ? item->type : eTypeNone;
}

// Creates or overwrites the item and always returns 0; a null value is stored as empty text.
int QXSetupManager::SetItem(const wchar_t* name, const wchar_t* value, int type)
{
    QXLOG_BLOCK("QXSetupManager::SetItem");
    const QXLib::Str key = Normalise(name);
    QXLOG(0, L"Set item '%s' (value '%s', type %d)", (const wchar_t*)key, value ? value : L"", type);
    SetupItem& item = m_items[key];
    item.value = value ? value : L"";
    item.type = type;
    return 0;
}

int QXSetupManager::SetInt(const wchar_t* name, int value)
{
    return SetItem(name, QXLib::FmtStr(L"%d", value), eTypeInteger);
}

int QXSetupManager::SetFloat(const wchar_t* name, double value)
{
    // %g keeps six significant digits, so 3.14159265 is stored as "3.14159".
    return SetItem(name, QXLib::FmtStr(L"%g", value), eTypeFloat);
}

int QXSetupManager::SetBool(const wchar_t* name, bool value)
{
    // "True" and "False" are among the words GetBool recognises, ignoring case.
    return SetItem(name, value ? L"True" : L"False", eTypeEnum);
}

void QXSetupManager::LogTypeMismatch(const wchar_t* name, int type, const char* expected)
{
    QXLOG(2, L"Param '%s' is type %d (expected %S)", name, type, expected);
}

int QXSetupManager::GetInt(const wchar_t* name, int defaultValue)
{
    const int type = GetItemType(name);
    if (type == eTypeNone) {
        SetInt(name, defaultValue);
        return defaultValue;
    }
    if (type != eTypeInteger) {
        LogTypeMismatch(name, type, "INTEGER");
        return defaultValue;
    }
    const QXLib::Str text = GetItemValue(name);
    int value = 0;
    if (!ParseInt(text, value)) {
        QXLOG(0, L"Param '%s' is non-numeric ('%s'), use default %d", name, (const wchar_t*)text, defaultValue);
        SetInt(name, defaultValue);
        return defaultValue;
    }
    return value;
}

double QXSetupManager::GetFloat(const wchar_t* name, double defaultValue)
{
    const int type = GetItemType(name);
    if (type == eTypeNone) {
        SetFloat(name, defaultValue);
        return defaultValue;
    }
    if (type != eTypeFloat) {
        LogTypeMismatch(name, type, "FLOAT");
        return defaultValue;
    }
    double value = 0.0;
    if (!ParseFloat(GetItemValue(name), value)) {
        SetFloat(name, defaultValue);
        return defaultValue;
    }
    return value;
}

// An unrecognised word returns the default but, unlike GetInt and GetFloat, does not write the
// default back.
bool QXSetupManager::GetBool(const wchar_t* name, bool defaultValue)
{
    static const wchar_t* const k_aszTrue[] = {L"true", L"on", L"yes", L"1", L"enabled"};
    static const wchar_t* const k_aszFalse[] = {L"false", L"off", L"no", L"0", L"disabled"};

    const int type = GetItemType(name);
    if (type == eTypeNone) {
        SetBool(name, defaultValue);
        return defaultValue;
    }
    if (type != eTypeEnum) {
        LogTypeMismatch(name, type, "ENUM");
        return defaultValue;
    }
    const QXLib::Str text = GetItemValue(name);
    for (const wchar_t* word : k_aszTrue)
        if (text.CompareIC(word) == 0)
            return true;
    for (const wchar_t* word : k_aszFalse)
        if (text.CompareIC(word) == 0)
            return false;
    QXLOG(2, L"Value '%s' unrecognised for param '%s' - use default", (const wchar_t*)text, name);
    return defaultValue;
}

QXSetupManager* QXSetupManager::Instance()
{
    // The fixed GUID makes every call resolve to the same managed instance.
    static const QXLib::Guid k_guid(L"{1D06BC7A-FDE9-4748-B02F-A84110EE3D9D}");
    return QXLib::ManagedSingleton::GetInstance<QXSetupManager>(k_guid, "QXSetupManager");
}
