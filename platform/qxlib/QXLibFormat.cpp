// printf-style formatting with the device's meaning of %s and %S, plus the system's own
// conversions: %y (text of a string id) and %z (a double as a short text).
// Each conversion is rendered on its own, so argument types are always read correctly.

#include "QXLibStr.h"

#include <algorithm>
#include <cstdio>
#include <string>

// Each conversion is handed to snprintf with a pattern built here at run time.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

namespace QXLib {
namespace {

// Narrow output from a wide text under Latin-1 / wide output from narrow text.
template <typename Ch> std::basic_string<Ch> textFromWide(const wchar_t* w);
// A null pointer prints as "(null)". A wide text going to narrow output is converted through
// Latin-1.
template <> std::string textFromWide<char>(const wchar_t* w) { return ToLatin1(w ? w : L"(null)"); }
template <> std::wstring textFromWide<wchar_t>(const wchar_t* w) { return w ? w : L"(null)"; }
template <typename Ch> std::basic_string<Ch> textFromNarrow(const char* s);
template <> std::string textFromNarrow<char>(const char* s) { return s ? s : "(null)"; }
// Narrow text going to wide output is widened through Latin-1 as well.
template <> std::wstring textFromNarrow<wchar_t>(const char* s) { return FromLatin1(s ? s : "(null)"); }

// snprintf always produces narrow text; widen brings it to the output's character kind.
template <typename Ch> std::basic_string<Ch> widen(const std::string& s);
template <> std::string widen<char>(const std::string& s) { return s; }
template <> std::wstring widen<wchar_t>(const std::string& s) { return FromLatin1(s); }

template <typename Ch>
std::basic_string<Ch> pad(std::basic_string<Ch> text, const std::string& flags, int width, bool havePrec, int prec)
{
    // Precision truncates first, then width pads with spaces. Example: "hello" with precision 3
    // and width 6 gives "   hel", or "hel   " when '-' is among the flags.
    if (havePrec && prec >= 0 && static_cast<int>(text.size()) > prec) text.resize(static_cast<std::size_t>(prec));
    if (width > static_cast<int>(text.size())) {
        std::basic_string<Ch> fill(static_cast<std::size_t>(width) - text.size(), Ch(' '));
        text = flags.find('-') != std::string::npos ? text + fill : fill + text;
    }
    return text;
}

template <typename Ch>
std::basic_string<Ch> formatImpl(const Ch* fmt, va_list argsIn, bool* ok)
{
    std::basic_string<Ch> out;
    // ok turns false only for a null format, which yields empty text, or an unknown conversion.
    if (ok) *ok = true;
    if (!fmt) { if (ok) *ok = false; return out; }
    va_list args;
    // The loop reads from a copy, so the caller's va_list is not advanced; each exit ends the
    // copy.
    va_copy(args, argsIn);
    // Tells whether the format itself is wide, which decides what %s and %S read.
    const bool wideFormat = sizeof(Ch) == sizeof(wchar_t);
    for (const Ch* p = fmt; *p; ++p) {
        if (*p != Ch('%')) { out += *p; continue; }
        // start keeps the '%' so an unknown conversion can be copied back as written.
        const Ch* start = p++;
        if (*p == Ch('%')) { out += Ch('%'); continue; }
        // pattern rebuilds this conversion as a narrow snprintf pattern, with flags, width and
        // precision; number appends the length and conversion letter.
        std::string flags, pattern = "%";
        while (*p && std::string("-+ #0").find(static_cast<char>(*p)) != std::string::npos) flags += static_cast<char>(*p++);
        pattern += flags;
        int width = 0, prec = -1;
        bool havePrec = false;
        // A '*' width is read from the arguments before the value, as printf does. A negative
        // value turns into the '-' flag and a positive width.
        if (*p == Ch('*')) { width = va_arg(args, int); pattern += '*'; ++p;
            if (width < 0) { flags += '-'; width = -width; } }
        else while (*p >= Ch('0') && *p <= Ch('9')) { pattern += static_cast<char>(*p); width = width * 10 + (*p++ - Ch('0')); }
        if (*p == Ch('.')) {
            // A '.' with no digits after it means precision 0.
            ++p; pattern += '.'; prec = 0;
            if (*p == Ch('*')) { prec = va_arg(args, int); pattern += '*'; ++p; }
            else while (*p >= Ch('0') && *p <= Ch('9')) { pattern += static_cast<char>(*p); prec = prec * 10 + (*p++ - Ch('0')); }
            havePrec = true;
        }
        // A literal width/precision stays inside pattern; only '*' values are passed as arguments.
        const bool starWidth = pattern.find('*') != std::string::npos && pattern.find('*') < (pattern.find('.') == std::string::npos ? pattern.size() : pattern.find('.'));
        const bool starPrec = pattern.find(".*") != std::string::npos;
        std::string len;
        bool wideArg = false, narrowArg = false, i64 = false;
        // 'h' and 'l' also mark the argument kind for %s. "I64" sets i64 without adding to len,
        // because number supplies "ll" itself.
        for (;;) {
            if (*p == Ch('h')) { len += 'h'; narrowArg = true; ++p; }
            else if (*p == Ch('l')) { len += 'l'; wideArg = true; ++p; }
            else if (*p == Ch('L') || *p == Ch('z') || *p == Ch('j') || *p == Ch('t')) {
                // 'z' as a length only when a conversion letter follows
                if (*p == Ch('z') && !(p[1] == Ch('u') || p[1] == Ch('d') || p[1] == Ch('x') || p[1] == Ch('i'))) break;
                len += static_cast<char>(*p++);
            }
            else if (*p == Ch('I') && p[1] == Ch('6') && p[2] == Ch('4')) { i64 = true; p += 3; }
            else break;
        }
        const char conv = static_cast<char>(*p);
        // number passes the star values first, in the order snprintf expects, then the value, into
        // a 512-byte buffer.
        auto number = [&](auto value, const char* lenText) {
            std::string s = pattern + lenText + conv;
            char buf[512];
            int n;
            int w = width, pr = prec;
            if (starWidth && starPrec) n = std::snprintf(buf, sizeof buf, s.c_str(), w, pr, value);
            else if (starWidth) n = std::snprintf(buf, sizeof buf, s.c_str(), w, value);
            else if (starPrec) n = std::snprintf(buf, sizeof buf, s.c_str(), pr, value);
            else n = std::snprintf(buf, sizeof buf, s.c_str(), value);
            // n is the length snprintf wanted; capping it at 511 keeps the copy within what was
            // written, and a negative n gives empty text.
            out += widen<Ch>(std::string(buf, n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1) : 0));
        };
        switch (conv) {
        case 'd': case 'i':
            // Signed z, t and j arguments are read as long long and printed with "ll".
            if (i64 || len == "ll") number(va_arg(args, long long), "ll");
            else if (len == "l") number(va_arg(args, long), "l");
            else if (len == "z" || len == "t" || len == "j") number(va_arg(args, long long), "ll");
            else number(va_arg(args, int), "");
            break;
        case 'u': case 'x': case 'X': case 'o':
            if (i64 || len == "ll") number(va_arg(args, unsigned long long), "ll");
            else if (len == "l") number(va_arg(args, unsigned long), "l");
            else if (len == "z" || len == "t" || len == "j") number(static_cast<unsigned long long>(va_arg(args, std::size_t)), "ll");
            else number(va_arg(args, unsigned int), "");
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            if (len == "L") number(va_arg(args, long double), "L");
            else number(va_arg(args, double), "");
            break;
        case 'p': number(va_arg(args, void*), ""); break;
        case 'c': case 'C': {
            // %c takes the format's own character kind; %C the other.
            const int c = va_arg(args, int);
            std::basic_string<Ch> one(1, static_cast<Ch>(c));
            // In narrow output a character code above 0xFF becomes '?'; precision is never applied
            // to %c.
            if (sizeof(Ch) == 1 && c > 0xFF) one = std::basic_string<Ch>(1, Ch('?'));
            out += pad<Ch>(one, flags, width, false, -1);
            break;
        }
        case 's': case 'S': {
            // Device meaning: the format's own kind for %s, the other for %S; h / l force it.
            bool argWide = (conv == 's') == wideFormat;
            if (wideArg) argWide = true;
            // This check comes after 'l', so 'h' wins when both appear.
            if (narrowArg) argWide = false;
            std::basic_string<Ch> text = argWide ? textFromWide<Ch>(va_arg(args, const wchar_t*))
                                                 : textFromNarrow<Ch>(va_arg(args, const char*));
            out += pad<Ch>(std::move(text), flags, width, havePrec, prec);
            break;
        }
        case 'y': {
            Str text;
            const unsigned id = va_arg(args, unsigned);
            // An id whose text cannot be loaded shows as '#' and the number, e.g. 42 gives "#42".
            if (!text.LoadStringW(id)) text = FmtStr(L"#%u", id);
            // Narrow output takes the Str's narrow form; wide output takes its wide text directly.
            std::basic_string<Ch> t = sizeof(Ch) == 1 ? widen<Ch>(text.ToLPCSTR()) : textFromWide<Ch>(text.c_str());
            out += pad<Ch>(std::move(t), flags, width, havePrec, prec);
            break;
        }
        case 'z': {
            char buf[64];
            // %z is %g with precision prec, or 6 if none is given. For example 0.1234567 gives
            // "0.123457", and %.3z of 1234.5 gives "1.23e+03". Width and '-' are then applied by
            // pad.
            const int n = std::snprintf(buf, sizeof buf, "%.*g", havePrec ? prec : 6, va_arg(args, double));
            out += pad<Ch>(widen<Ch>(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0)), flags, width, false, -1);
            break;
        }
        default:
            // Unknown or cut-off conversion: keep the text as written and report the fault.
            if (ok) *ok = false;
            // Copies from '%' through the unrecognised character, stopping early if the format
            // ends.
            for (const Ch* q = start; q <= p && *q; ++q) out += *q;
            // If the format ended inside the conversion, this returns now, so the loop never steps
            // past the terminator.
            if (!*p) { va_end(args); return out; }
            break;
        }
    }
    va_end(args);
    return out;
}

} // namespace

// Each public entry point runs the shared template for its character kind.
std::string FormatNarrowV(const char* fmt, va_list args, bool* ok) { return formatImpl<char>(fmt, args, ok); }
std::wstring FormatWideV(const wchar_t* fmt, va_list args, bool* ok) { return formatImpl<wchar_t>(fmt, args, ok); }

} // namespace QXLib
