/*
 * Implements the wide string, held as a std::wstring, with Latin-1 and UTF-8 conversions, index
 * and substring operations that clamp out-of-range arguments instead of throwing, formatting
 * through FormatWideV and FormatNarrowV, and lookup of resource texts. Resource lookup uses
 * process-wide state: a loader function guarded by a mutex, the current language, and a switch
 * that yields "#id" texts. These are set through static members and read by every LoadStringW
 * call. ToLPCSTR hands out a pointer into a per-object narrow buffer that the next call rewrites.
 */
#include "QXLibStr.h"

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <mutex>

namespace QXLib {

namespace {
// Guards only the assignment and copying of g_loader; the loader itself runs outside it.
std::mutex g_loaderMutex;
Str::StringLoader g_loader;
// -1 means no language chosen; it is passed on so the loader picks one.
std::atomic<int> g_language{-1};
std::atomic<bool> g_idsInsteadOfTexts{false};

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
} // namespace

std::string ToLatin1(const std::wstring& w)
{
    std::string s;
    s.reserve(w.size());
    // One byte per character: U+00E9 becomes 0xE9, while U+20AC exceeds 0xFF and becomes '?'.
    for (wchar_t c : w) s += (static_cast<unsigned long>(c) <= 0xFF) ? static_cast<char>(c) : '?';
    return s;
}

std::wstring FromLatin1(const std::string& s)
{
    std::wstring w;
    w.reserve(s.size());
    // The unsigned char step keeps bytes above 0x7F from sign-extending, so 0xE9 maps to U+00E9.
    for (char c : s) w += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return w;
}

Str::Str(const wchar_t* text) : m_s(text ? text : L"") {}
Str::Str(const char* text) : m_s(FromLatin1(text ? text : "")) {}
// A negative count gives an empty string.
Str::Str(wchar_t c, int count) : m_s(static_cast<std::size_t>(std::max(count, 0)), c) {}

const char* Str::ToLPCSTR() const
{
    // Rewrites m_narrow on each call, so a pointer returned earlier no longer holds the earlier
    // text.
    m_narrow = ToLatin1(m_s);
    return m_narrow.c_str();
}

std::string Str::ToUtf8() const
{
    std::string out;
    // Encodes each code point in 1 to 4 bytes chosen by range; U+00E9 is below 0x800 and gives
    // 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
    for (wchar_t wc : m_s) {
        auto c = static_cast<std::uint32_t>(wc);
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

Str Str::FromUtf8(const std::string& utf8)
{
    std::wstring w;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // Continuation bytes implied by the lead byte's high bits: 110xxxxx gives 1, 1110xxxx 2,
        // 11110xxx 3; a stray continuation byte or 0xF8 and above gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // With extra 0 the added 1 keeps the test false; otherwise a sequence running past the end
        // is cut short, and only its lead byte becomes '?'.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size() + (extra == 0 ? 1 : 0)) {
            w += L'?';
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: 0x3F>>1 = 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        std::uint32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            const auto nb = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((nb & 0xC0) != 0x80) { good = false; break; }
            c = (c << 6) | (nb & 0x3F);
        }
        // Only Unicode scalar values in their shortest form: an overlong form, a surrogate or a
        // value beyond U+10FFFF is as malformed as a bad byte (UTF-16 could not hold it again).
        static constexpr std::uint32_t k_anLowest[4] = {0, 0x80, 0x800, 0x10000};
        // C0 80, for example, decodes to 0, below the two-byte minimum of 0x80, and is rejected.
        if (good && (c < k_anLowest[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF))
            good = false;
        w += good ? static_cast<wchar_t>(c) : L'?';
        // On failure only one byte is consumed, so the following bytes are decoded afresh.
        i += good ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return Str(std::move(w));
}

wchar_t Str::GetAt(int i) const
{
    return (i >= 0 && i < GetLength()) ? m_s[static_cast<std::size_t>(i)] : L'\0';
}

void Str::SetAt(int i, wchar_t c)
{
    if (i >= 0 && i < GetLength()) m_s[static_cast<std::size_t>(i)] = c;
}

Str& Str::TrimLeft()
{
    std::size_t n = 0;
    while (n < m_s.size() && isBlank(m_s[n])) ++n;
    m_s.erase(0, n);
    return *this;
}

Str& Str::TrimRight()
{
    while (!m_s.empty() && isBlank(m_s.back())) m_s.pop_back();
    return *this;
}

Str& Str::Trim() { return TrimRight().TrimLeft(); }

Str& Str::Trim(const wchar_t* chars)
{
    const std::wstring set = chars ? chars : L"";
    const auto first = m_s.find_first_not_of(set);
    // Every character is in the set, or the text is empty, so the result is empty.
    if (first == std::wstring::npos) { m_s.clear(); return *this; }
    // With set "x" and text "xxabx", first is 2 and the last kept index is 3, giving "ab".
    m_s = m_s.substr(first, m_s.find_last_not_of(set) - first + 1);
    return *this;
}

Str& Str::ToLower()
{
    for (auto& c : m_s) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return *this;
}

Str& Str::ToUpper()
{
    for (auto& c : m_s) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return *this;
}

// Collapses std::wstring::compare to -1, 0 or 1.
int Str::Compare(const Str& other) const { return m_s.compare(other.m_s) < 0 ? -1 : (m_s == other.m_s ? 0 : 1); }

int Str::CompareIC(const Str& other) const
{
    // Lowers copies so that neither string changes; lowering is per character through towlower.
    Str a(*this), b(other);
    a.ToLower();
    b.ToLower();
    return a.Compare(b);
}

int Str::Find(const Str& what, int start) const
{
    // A start equal to the length is allowed; only an empty needle matches there.
    if (start < 0 || start > GetLength()) return -1;
    const auto pos = m_s.find(what.m_s, static_cast<std::size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int Str::Find(wchar_t c, int start) const { return Find(Str(std::wstring(1, c)), start); }

int Str::FindIC(const Str& what, int start) const
{
    Str a(*this), b(what);
    // Per-character lowering keeps the length, so the returned position indexes the original text.
    return a.ToLower().Find(b.ToLower(), start);
}

int Str::ReverseFind(wchar_t c) const
{
    const auto pos = m_s.rfind(c);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

Str Str::Left(int n) const { return Str(m_s.substr(0, static_cast<std::size_t>(std::clamp(n, 0, GetLength())))); }

Str Str::Right(int n) const
{
    const int k = std::clamp(n, 0, GetLength());
    // Right(2) of "abcde" takes from index 3 and gives "de"; an n beyond the length returns the
    // whole text.
    return Str(m_s.substr(static_cast<std::size_t>(GetLength() - k)));
}

Str Str::Mid(int start, int n) const
{
    const int s = std::clamp(start, 0, GetLength());
    // A negative n takes the rest; Mid(1,10) on "abc" is cut to 2 characters, "bc".
    const int k = n < 0 ? GetLength() - s : std::min(n, GetLength() - s);
    return Str(m_s.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(k)));
}

void Str::SetLength(int n) { m_s.resize(static_cast<std::size_t>(std::max(n, 0)), L' '); }

int Str::Replace(const Str& from, const Str& to)
{
    if (from.m_s.empty()) return 0;
    int count = 0;
    // The search resumes after the inserted text, so a replacement that contains from is not
    // matched again: Replace("a","aa") on "aa" yields "aaaa" and returns 2.
    for (std::size_t pos = 0; (pos = m_s.find(from.m_s, pos)) != std::wstring::npos; pos += to.m_s.size()) {
        m_s.replace(pos, from.m_s.size(), to.m_s);
        ++count;
    }
    return count;
}

int Str::CopyTo(wchar_t* buf, int max) const
{
    if (!buf || max <= 0) return 0;
    // Leaves one slot for the terminator: max 4 with "hello" copies "hel" and returns 3.
    const int n = std::min(GetLength(), max - 1);
    std::copy_n(m_s.begin(), n, buf);
    buf[n] = L'\0';
    return n;
}

int Str::CopyTo(char* buf, int max) const
{
    if (!buf || max <= 0) return 0;
    // Converts first, so the bound counts Latin-1 bytes, one per character.
    const std::string narrow = ToLatin1(m_s);
    const int n = std::min(static_cast<int>(narrow.size()), max - 1);
    std::copy_n(narrow.begin(), n, buf);
    buf[n] = '\0';
    return n;
}

bool Str::FormatV(const wchar_t* fmt, va_list args)
{
    bool ok = true;
    // m_s takes whatever text was produced, even when ok comes back false.
    m_s = FormatWideV(fmt, args, &ok);
    return ok;
}

bool Str::Format(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const bool ok = FormatV(fmt, args);
    va_end(args);
    return ok;
}

bool Str::FormatV(const char* fmt, va_list args)
{
    bool ok = true;
    m_s = FromLatin1(FormatNarrowV(fmt, args, &ok));
    return ok;
}

bool Str::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const bool ok = FormatV(fmt, args);
    va_end(args);
    return ok;
}

bool Str::LoadStringW(unsigned id) { return LoadStringW(id, g_language.load()); }

bool Str::LoadStringW(unsigned id, int language)
{
    if (g_idsInsteadOfTexts.load()) {
        // Id 123 gives "#123", with no loader or language involved.
        m_s = L"#" + std::to_wstring(id);
        return true;
    }
    // The loader is copied under the lock and called after the lock is released, so a loader that
    // itself calls SetStringLoader or LoadStringW does not block on g_loaderMutex, and a
    // concurrent SetStringLoader cannot swap it out mid-call.
    StringLoader loader;
    {
        std::lock_guard<std::mutex> lock(g_loaderMutex);
        loader = g_loader;
    }
    // Loading into a temporary leaves this string unchanged when there is no loader or it returns
    // false.
    Str text;
    if (!loader || !loader(id, language, text)) return false;
    *this = std::move(text);
    return true;
}

void Str::SetStringLoader(StringLoader loader)
{
    std::lock_guard<std::mutex> lock(g_loaderMutex);
    g_loader = std::move(loader);
}

void Str::SetCurrentLanguage(int language) { g_language = language; }
int Str::GetCurrentLanguage() { return g_language.load(); }
void Str::GetStrFromIDStrategy(bool idsInsteadOfTexts) { g_idsInsteadOfTexts = idsInsteadOfTexts; }
bool Str::IsStrFromIDStrategy() { return g_idsInsteadOfTexts.load(); }

Str operator+(const Str& a, const Str& b) { Str r(a); r += b; return r; }
Str operator+(const Str& a, const wchar_t* b) { Str r(a); r += b; return r; }
Str operator+(const wchar_t* a, const Str& b) { Str r(a); r += b; return r; }
Str operator+(const Str& a, wchar_t b) { Str r(a); r += b; return r; }

Str FmtStr(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // Formats straight into a new string; no ok flag is requested, so a malformed format goes
    // unreported.
    Str s(FormatWideV(fmt, args));
    va_end(args);
    return s;
}

Str FmtStr(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    Str s(FromLatin1(FormatNarrowV(fmt, args)));
    va_end(args);
    return s;
}

} // namespace QXLib
