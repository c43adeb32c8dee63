#pragma once
// QXLib::Str: the wide text every name, path, label and message passes as.
//
// Storage is wchar_t. The 8-bit form (ToLPCSTR, files) is Latin-1: one byte per character,
// characters above U+00FF become '?'. Formats follow the device's printf meaning:
// in a wide format "%s" takes a wide text and "%S" a narrow one; in a narrow format the
// other way round. "%y" inserts the text of a string id, "%z" a double as a short text.
// Pass a Str to a format as (const wchar_t*)str, never by value.

#include "QXLibMath.h"

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace QXLib {

template <class T> class Array; // QXLibBuf.h

class Str {
public:
    Str() = default;
    Str(const wchar_t* text);
    Str(const char* text);
    Str(const std::wstring& text) : m_s(text) {}
    Str(std::wstring&& text) : m_s(std::move(text)) {}
    Str(wchar_t c, int count);
    Str(const Str&) = default;
    Str(Str&&) noexcept = default;
    Str& operator=(const Str&) = default;
    Str& operator=(Str&&) noexcept = default;
    virtual ~Str() = default;

    operator const wchar_t*() const { return m_s.c_str(); }
    const wchar_t* c_str() const { return m_s.c_str(); }
    const std::wstring& W() const { return m_s; }
    // Latin-1 text, valid while this string is unchanged.
    const char* ToLPCSTR() const;
    std::string ToUtf8() const;
    // Each malformed byte, and a sequence that is no Unicode scalar value in its shortest
    // form, becomes "?".
    static Str FromUtf8(const std::string& utf8);

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsValid() const { return !m_s.empty(); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }

    wchar_t operator[](int i) const { return GetAt(i); }
    wchar_t GetAt(int i) const;   // 0 outside the text
    void SetAt(int i, wchar_t c); // ignored outside the text

    // Blanks, tabs, CR and LF at both ends; or the given characters.
    Str& Trim();
    Str& TrimLeft();
    Str& TrimRight();
    Str& Trim(const wchar_t* chars);
    Str& ToLower();
    Str& ToUpper();

    int Compare(const Str& other) const;   // <0, 0, >0
    int CompareIC(const Str& other) const; // 0 when equal but for case
    int CompareNoCase(const Str& other) const { return CompareIC(other); }
    bool operator==(const Str& o) const { return m_s == o.m_s; }
    bool operator!=(const Str& o) const { return m_s != o.m_s; }
    bool operator==(const wchar_t* o) const { return m_s == (o ? o : L""); }
    bool operator!=(const wchar_t* o) const { return !(*this == o); }
    bool operator<(const Str& o) const { return m_s < o.m_s; }

    // Position of the first match at or after start, or -1.
    int Find(const Str& what, int start = 0) const;
    int Find(wchar_t c, int start = 0) const;
    int FindIC(const Str& what, int start = 0) const;
    int ReverseFind(wchar_t c) const;

    Str Left(int n) const;
    Str Right(int n) const;
    Str Mid(int start, int n = -1) const;
    // Cuts to n characters; a longer length pads with blanks.
    void SetLength(int n);
    int Replace(const Str& from, const Str& to);

    // Bounded copies that always terminate; return the characters copied.
    int CopyTo(wchar_t* buf, int max) const;
    int CopyTo(char* buf, int max) const;

    Str& operator+=(const Str& o) { m_s += o.m_s; return *this; }
    Str& operator+=(const wchar_t* o) { if (o) m_s += o; return *this; }
    Str& operator+=(wchar_t c) { m_s += c; return *this; }

    // printf-style; false when the format is malformed (the text is then what could be made).
    bool Format(const wchar_t* fmt, ...);
    bool FormatV(const wchar_t* fmt, va_list args);
    bool Format(const char* fmt, ...);
    bool FormatV(const char* fmt, va_list args);

    // Text of a resource string id in the current language; false when absent.
    bool LoadStringW(unsigned id);
    // Text of a string id in an explicit language.
    bool LoadStringW(unsigned id, int language);

    // Where string ids are looked up; installed by the resource loader.
    using StringLoader = std::function<bool(unsigned id, int language, Str& out)>;
    static void SetStringLoader(StringLoader loader);
    // Language of LoadStringW(id); the loader's own choice when -1.
    static void SetCurrentLanguage(int language);
    static int GetCurrentLanguage();
    // When set, LoadStringW yields the id as text ("#123") instead of the text.
    static void GetStrFromIDStrategy(bool idsInsteadOfTexts);
    static bool IsStrFromIDStrategy();

    // Lines: LF ends a line, a CR before it is dropped; a last line without LF counts, an
    // empty text has no lines. Fills lines (empty when none) and returns their number.
    struct LineInfo {
        int nStart = 0;
        int nLength = 0;
    };
    int IterateThroughLines(Array<LineInfo>& lines) const;
    Str GetLine(const LineInfo& line) const { return Mid(line.nStart, line.nLength); }

    // Whole text file on a device path. The text is read as 8-bit (Latin-1), or as UTF-16LE or
    // UTF-8 when the file starts with that byte-order mark. False (text unchanged) on failure.
    bool LoadFromFile(const Str& path);
    // mode 1 replaces the file (through a temporary file), 2 appends; encoding 0 writes one
    // byte per character (Latin-1), 1 UTF-16LE with a byte-order mark.
    bool SaveToFile(const Str& path, int mode = 1, int encoding = 0) const;

    // Engineering text of a number. type 0: values of 2500 and more (in size) with an SI
    // multiplier (k, M, G, T), smaller ones plainly; digits significant digits, 3 when -1.
    // type 2: always plain, 5 significant digits when -1. Trailing zeros never show.
    static Str SIFormat(double value, int digits = -1, int type = 0);
    // The multipliers SIFormat writes.
    static bool IsValidSIMultiplier(wchar_t c);
    // value scaled by a multiplier ("3.15" and 'k' give 3150); an invalid one leaves it as is.
    static double ValueFromSIFormat(double value, wchar_t multiplier);
    // A whole SIFormat text read back; false when it is not one.
    static bool ValueFromSIFormat(const Str& text, double& value);

private:
    std::wstring m_s;
    mutable std::string m_narrow;
};

Str operator+(const Str& a, const Str& b);
Str operator+(const Str& a, const wchar_t* b);
Str operator+(const wchar_t* a, const Str& b);
Str operator+(const Str& a, wchar_t b);

// printf-style formatting into a new string.
Str FmtStr(const wchar_t* fmt, ...);
Str FmtStr(const char* fmt, ...);

// The device's printf meaning, for narrow and wide formats (see the file comment).
std::string FormatNarrowV(const char* fmt, va_list args, bool* ok = nullptr);
std::wstring FormatWideV(const wchar_t* fmt, va_list args, bool* ok = nullptr);

// Latin-1 conversions used for every 8-bit text and file.
std::string ToLatin1(const std::wstring& w);
std::wstring FromLatin1(const std::string& s);

// Scanning and bounded printing with the device's meaning of %s / %S and %c / %C (see the file
// comment); other conversions as in C. swprintf returns the characters written, or -1 (with
// the text cut to fit) when the buffer is too small.
int sscanf(const char* text, const char* fmt, ...);
int swscanf(const wchar_t* text, const wchar_t* fmt, ...);
int swprintf(wchar_t* buffer, std::size_t count, const wchar_t* fmt, ...);


} // namespace QXLib
