// sscanf, swscanf and swprintf with the device's meaning of %s and %S: in a narrow format %s is
// narrow text and %S wide; in a wide format the other way round. The host C library reads a
// length letter instead, so the formats are rewritten before they are handed on.

#include "QXLibStr.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

#pragma GCC diagnostic ignored "-Wformat-nonliteral"

namespace QXLib {
namespace {

template <typename Ch>
std::basic_string<Ch> TranslateScanFormat(const Ch* fmt, bool bWide)
{
    std::basic_string<Ch> out;
    for (const Ch* p = fmt; *p;) {
        if (*p != Ch('%')) {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == Ch('%')) {
            out += *p++;
            continue;
        }
        while (*p == Ch('*') || (*p >= Ch('0') && *p <= Ch('9'))) out += *p++;
        bool bLong = false, bShort = false;
        if (*p == Ch('I') && p[1] == Ch('6') && p[2] == Ch('4')) {
            out += Ch('l');
            out += Ch('l');
            p += 3;
        }
        while (*p == Ch('h') || *p == Ch('l') || *p == Ch('L') || *p == Ch('j') || *p == Ch('z') || *p == Ch('t')) {
            bLong = bLong || *p == Ch('l');
            bShort = bShort || *p == Ch('h');
            if (*p == Ch('h') && (p[1] == Ch('s') || p[1] == Ch('c') || p[1] == Ch('S') || p[1] == Ch('C'))) {
                ++p; // "h" only marks narrow text, which the rewrite below expresses
                continue;
            }
            if (*p == Ch('l') && (p[1] == Ch('s') || p[1] == Ch('c') || p[1] == Ch('S') || p[1] == Ch('C') || p[1] == Ch('['))) {
                ++p;
                continue;
            }
            out += *p++;
        }
        if (!*p) break;
        const Ch conv = *p++;
        const bool bText = conv == Ch('s') || conv == Ch('c') || conv == Ch('[');
        const bool bOther = conv == Ch('S') || conv == Ch('C');
        if (bText || bOther) {
            // Wide text for: %s/%c in a wide format, %S/%C in a narrow one, or an explicit "l".
            bool bWideText = bLong || (bWide ? bText : bOther);
            if (bShort) bWideText = false;
            if (bWideText) out += Ch('l');
            out += conv == Ch('S') ? Ch('s') : conv == Ch('C') ? Ch('c') : conv;
            if (conv == Ch('[')) {
                if (*p == Ch(']')) out += *p++;
                else if (*p == Ch('^') && p[1] == Ch(']')) {
                    out += *p++;
                    out += *p++;
                }
                while (*p && *p != Ch(']')) out += *p++;
                if (*p) out += *p++;
            }
        } else {
            out += conv;
        }
    }
    return out;
}

} // namespace

int sscanf(const char* text, const char* fmt, ...)
{
    if (!text || !fmt) return -1;
    const std::string format = TranslateScanFormat(fmt, false);
    va_list args;
    va_start(args, fmt);
    const int n = std::vsscanf(text, format.c_str(), args);
    va_end(args);
    return n;
}

int swscanf(const wchar_t* text, const wchar_t* fmt, ...)
{
    if (!text || !fmt) return -1;
    const std::wstring format = TranslateScanFormat(fmt, true);
    va_list args;
    va_start(args, fmt);
    const int n = std::vswscanf(text, format.c_str(), args);
    va_end(args);
    return n;
}

int swprintf(wchar_t* buffer, std::size_t count, const wchar_t* fmt, ...)
{
    if (!buffer || count == 0 || !fmt) return -1;
    va_list args;
    va_start(args, fmt);
    const std::wstring text = FormatWideV(fmt, args);
    va_end(args);
    const std::size_t n = std::min(text.size(), count - 1);
    text.copy(buffer, n);
    buffer[n] = L'\0';
    return n == text.size() ? static_cast<int>(n) : -1;
}

} // namespace QXLib
