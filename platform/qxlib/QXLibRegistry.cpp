/*
 * Keeps registry keys and values in one text file, where each section line names a key and each
 * following "DWORD name=value" or "SZ name=text" line holds one value. Every Registry call takes
 * the one store mutex, loads the whole file into a map of sections, reads or changes it, and for
 * changes saves the whole map back. A Registry object therefore holds only its section name and
 * open flags, and each read sees what other objects have saved. Profile opens a key under root 2
 * for each call.
 */
#include "QXLibRegistry.h"

#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace QXLib {
namespace {

// A device path, mapped to a host file by ToHostPath in Load and written through
// WriteFileAtomically in Save.
const wchar_t* const k_szStoreName = L"\\QXRegistry.txt";

// One stored value; bIsText says whether nValue or strText holds it.
struct Value {
    bool bIsText = false;
    std::uint32_t nValue = 0;
    std::wstring strText;
    std::wstring strName; // spelling as first written
};

struct Section {
    std::wstring strName; // spelling as first written
    std::map<std::wstring, Value> values; // by lower-case name
};

using Store = std::map<std::wstring, Section>; // by lower-case section

// A function-local static, so every Registry and Profile call shares it; it is held from load to
// save so that two writers in the process cannot each save a store that lacks the other's change.
std::mutex& StoreMutex()
{
    static std::mutex m;
    return m;
}

// Map keys are lower-cased, which makes section and value names match regardless of case.
std::wstring Lower(const std::wstring& s)
{
    Str t(s);
    t.ToLower();
    return t.W();
}

// Backslash escapes keep every text on one line and every name free of "=".
std::wstring Escape(const std::wstring& s)
{
    std::wstring out;
    for (wchar_t c : s) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'=': out += L"\\e"; break;
        case L']': out += L"\\b"; break;
        default: out += c;
        }
    }
    return out;
}

// The letter after a backslash maps back through Escape's table, and any other letter stands for
// itself, so "\\\\" gives "\\". A lone trailing backslash is kept as is.
std::wstring Unescape(const std::wstring& s)
{
    std::wstring out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != L'\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const wchar_t c = s[++i];
        out += c == L'n' ? L'\n' : c == L'r' ? L'\r' : c == L'e' ? L'=' : c == L'b' ? L']' : c;
    }
    return out;
}

// Position of the first "=" that is not escaped.
std::size_t FindSeparator(const std::wstring& s)
{
    // The character after a backslash is skipped, so an escaped "=" is never taken as the
    // separator: in "x\e1=5" the separator is at index 4.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'\\') ++i;
        else if (s[i] == L'=') return i;
    }
    return std::wstring::npos;
}

// Returns false only when the store path cannot be mapped; a missing file gives an empty store.
// Comment lines and blank lines are skipped. Value lines before any section, with an unknown kind,
// without "=", or with a bad number are logged and skipped.
bool Load(Store& store)
{
    store.clear();
    std::filesystem::path host;
    if (!ToHostPath(k_szStoreName, host)) return false;
    std::ifstream in(host, std::ios::binary);
    if (!in) return true; // no store yet: empty
    std::string line;
    Section* current = nullptr;
    int nLine = 0;
    while (std::getline(in, line)) {
        ++nLine;
        // Drops the carriage return of CRLF line endings so it does not end up in names or texts.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::wstring w = Str::FromUtf8(line).W();
        if (w.empty() || w[0] == L'#') continue;
        // Section headers that differ only in case merge into one section, which keeps the
        // spelling of the first one.
        if (w.front() == L'[' && w.back() == L']') {
            const std::wstring name = Unescape(w.substr(1, w.size() - 2));
            current = &store[Lower(name)];
            if (current->strName.empty()) current->strName = name;
            continue;
        }
        // Without a space, rest is empty and no separator is found, so the line is ignored.
        const std::size_t space = w.find(L' ');
        const std::wstring rest = space == std::wstring::npos ? L"" : w.substr(space + 1);
        const std::size_t eq = FindSeparator(rest);
        const std::wstring kind = w.substr(0, space);
        if (!current || eq == std::wstring::npos || (kind != L"DWORD" && kind != L"SZ")) {
            Log::Instance()->Printf(2, __FILE__, __LINE__, "Registry store: line %d ignored", nLine);
            continue;
        }
        Value v;
        v.strName = Unescape(rest.substr(0, eq));
        const std::wstring text = Unescape(rest.substr(eq + 1));
        v.bIsText = kind == L"SZ";
        if (v.bIsText) {
            v.strText = text;
        } else {
            try {
                // Base 0 accepts "0x10" as 16 and "010" as 8; text that is not a number throws and
                // the line is skipped.
                v.nValue = static_cast<std::uint32_t>(std::stoul(text, nullptr, 0));
            } catch (...) {
                Log::Instance()->Printf(2, __FILE__, __LINE__, "Registry store: bad number on line %d", nLine);
                continue;
            }
        }
        // A later line with the same lower-case name replaces the earlier value.
        current->values[Lower(v.strName)] = v;
    }
    return true;
}

// Sections and values come out in lower-case key order, not in the order they were read, and
// numbers are always written in decimal.
bool Save(const Store& store)
{
    std::wstring text = L"# Registry and application profile of the instrument\n";
    for (const auto& [key, section] : store) {
        text += L"[" + Escape(section.strName) + L"]\n";
        for (const auto& [name, v] : section.values) {
            text += (v.bIsText ? L"SZ " : L"DWORD ") + Escape(v.strName) + L"=" +
                    (v.bIsText ? Escape(v.strText) : std::to_wstring(v.nValue)) + L"\n";
        }
    }
    const std::string bytes = Str(text).ToUtf8();
    return WriteFileAtomically(k_szStoreName, bytes.data(), bytes.size());
}

// "2\Software\Quorvane\FRF": the root number, then the key without outer backslashes.
bool SectionName(int root, const Str& key, Str& section)
{
    // The key "\Software\A\B\" under root 2 gives "2\Software\A\B", the same section as
    // "Software\A\B". Doubled backslashes and control characters are refused.
    if (root < Registry::eClassesRoot || root > Registry::eUsers) return false;
    Str trimmed(key);
    trimmed.Trim(L"\\");
    if (!trimmed.IsValid() || trimmed.Find(L"\\\\") >= 0) return false;
    for (wchar_t c : trimmed.W()) {
        if (c < 0x20) return false;
    }
    section = FmtStr(L"%d\\", root) + trimmed;
    return true;
}

} // namespace

Str Registry::GetStorePath() { return k_szStoreName; }

// Close comes first, so a failed Open leaves the object closed. Read-write mode saves a missing
// section at once, empty, under the caller's spelling.
bool Registry::Open(int root, const Str& key, int mode)
{
    Close();
    Str section;
    if ((mode != eRead && mode != eReadWrite) || !SectionName(root, key, section)) return false;
    std::lock_guard<std::mutex> lock(StoreMutex());
    Store store;
    if (!Load(store)) return false;
    const std::wstring lower = Lower(section.W());
    if (store.find(lower) == store.end()) {
        if (mode == eRead) return false;
        store[lower].strName = section.W();
        if (!Save(store)) return false;
    }
    m_strSection = section;
    m_bOpen = true;
    m_bWritable = mode == eReadWrite;
    return true;
}

// There is nothing to flush, because every write has already been saved.
void Registry::Close()
{
    m_bOpen = false;
    m_bWritable = false;
    m_strSection.Empty();
}

namespace {

const Value* FindValue(const Store& store, const Str& section, const Str& name)
{
    auto s = store.find(Lower(section.W()));
    if (s == store.end()) return nullptr;
    auto v = s->second.values.find(Lower(name.W()));
    return v == s->second.values.end() ? nullptr : &v->second;
}

} // namespace

// The file is loaded again on each call; a text value under the name gives false.
bool Registry::GetValue(const Str& name, std::uint32_t& value) const
{
    if (!m_bOpen) return false;
    std::lock_guard<std::mutex> lock(StoreMutex());
    Store store;
    if (!Load(store)) return false;
    const Value* v = FindValue(store, m_strSection, name);
    if (!v || v->bIsText) return false;
    value = v->nValue;
    return true;
}

bool Registry::GetValue(const Str& name, int& value) const
{
    std::uint32_t v = 0;
    if (!GetValue(name, v)) return false;
    // Values above INT_MAX come back negative, for example 4294967295 as -1.
    value = static_cast<int>(v);
    return true;
}

bool Registry::GetValue(const Str& name, Str& value) const
{
    if (!m_bOpen) return false;
    std::lock_guard<std::mutex> lock(StoreMutex());
    Store store;
    if (!Load(store)) return false;
    const Value* v = FindValue(store, m_strSection, name);
    if (!v || !v->bIsText) return false;
    value = v->strText;
    return true;
}

namespace {

// The section is created again if it was removed from the file after Open. The first spelling of
// the value name is kept, so writing "gain" after "Gain" leaves "Gain". The new kind replaces the
// old one.
bool Write(const Str& section, const Str& name, const Value& value)
{
    if (!name.IsValid()) return false;
    std::lock_guard<std::mutex> lock(StoreMutex());
    Store store;
    if (!Load(store)) return false;
    Section& s = store[Lower(section.W())];
    if (s.strName.empty()) s.strName = section.W();
    Value& v = s.values[Lower(name.W())];
    const std::wstring spelling = v.strName.empty() ? name.W() : v.strName;
    v = value;
    v.strName = spelling;
    return Save(store);
}

} // namespace

bool Registry::SetValue(const Str& name, std::uint32_t value)
{
    if (!m_bOpen || !m_bWritable) return false;
    Value v;
    v.nValue = value;
    return Write(m_strSection, name, v);
}

bool Registry::SetValue(const Str& name, const Str& value)
{
    if (!m_bOpen || !m_bWritable) return false;
    Value v;
    v.bIsText = true;
    v.strText = value.W();
    return Write(m_strSection, name, v);
}

bool Registry::DeleteValue(const Str& name)
{
    if (!m_bOpen || !m_bWritable) return false;
    std::lock_guard<std::mutex> lock(StoreMutex());
    Store store;
    if (!Load(store)) return false;
    auto s = store.find(Lower(m_strSection.W()));
    // When the name is absent, the call returns false and the file is not rewritten.
    if (s == store.end() || s->second.values.erase(Lower(name.W())) == 0) return false;
    return Save(store);
}

namespace {
// Company "A", application "B", section "C" give "Software\A\B\C".
Str ProfileKey(const Str& company, const Str& app, const Str& section)
{
    return Str(L"Software\\") + company + L"\\" + app + L"\\" + section;
}
} // namespace

// def comes back when the key or the value is missing or the value is text, because GetValue
// leaves value unchanged on failure.
int Profile::GetInt(const Str& company, const Str& app, const Str& section, const Str& entry, int def)
{
    Registry reg;
    int value = def;
    if (reg.Open(Registry::eCurrentUser, ProfileKey(company, app, section), Registry::eRead)) reg.GetValue(entry, value);
    return value;
}

// Read-write mode creates the key on the first write.
bool Profile::WriteInt(const Str& company, const Str& app, const Str& section, const Str& entry, int value)
{
    Registry reg;
    return reg.Open(Registry::eCurrentUser, ProfileKey(company, app, section), Registry::eReadWrite) &&
           reg.SetValue(entry, value);
}

Str Profile::GetString(const Str& company, const Str& app, const Str& section, const Str& entry, const Str& def)
{
    Registry reg;
    Str value = def;
    if (reg.Open(Registry::eCurrentUser, ProfileKey(company, app, section), Registry::eRead)) reg.GetValue(entry, value);
    return value;
}

bool Profile::WriteString(const Str& company, const Str& app, const Str& section, const Str& entry, const Str& value)
{
    Registry reg;
    return reg.Open(Registry::eCurrentUser, ProfileKey(company, app, section), Registry::eReadWrite) &&
           reg.SetValue(entry, value);
}

} // namespace QXLib
