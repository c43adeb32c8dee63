/*
 * Guid keeps its 16 bytes in the order they appear in the text form. The field constructor writes
 * data1, data2 and data3 most significant byte first. Parse accepts 36 characters with dashes at
 * fixed places, or 38 with braces around them. ToStr writes the same order back out in upper case.
 */
#include "QXLibGuid.h"

#include <cwctype>

namespace QXLib {

Guid::Guid(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3, const std::array<std::uint8_t, 8>& data4)
{
    // For i = 0 the shift is 24, so the top byte of data1 lands in byte 0.
    for (int i = 0; i < 4; ++i) m_abBytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(data1 >> (24 - 8 * i));
    m_abBytes[4] = static_cast<std::uint8_t>(data2 >> 8);
    m_abBytes[5] = static_cast<std::uint8_t>(data2);
    m_abBytes[6] = static_cast<std::uint8_t>(data3 >> 8);
    m_abBytes[7] = static_cast<std::uint8_t>(data3);
    for (std::size_t i = 0; i < 8; ++i) m_abBytes[8 + i] = data4[i];
}

Guid::Guid(const wchar_t* text)
{
    // Malformed or null text leaves every byte zero, which IsNull then reports.
    if (!Parse(text, *this)) m_abBytes.fill(0);
}

bool Guid::Parse(const wchar_t* text, Guid& out)
{
    if (!text) return false;
    std::wstring s(text);
    // Braces are removed only when both are there and the length is exactly 38; a single brace
    // leaves a length that fails the next check.
    if (s.size() == 38 && s.front() == L'{' && s.back() == L'}') s = s.substr(1, 36);
    if (s.size() != 36) return false;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Positions 8, 13, 18 and 23 of the 36-character form must be dashes; every other position
        // must be a hex digit in either case.
        const bool bDash = i == 8 || i == 13 || i == 18 || i == 23;
        if (bDash) {
            if (s[i] != L'-') return false;
            continue;
        }
        const wchar_t c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(s[i])));
        int v = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1;
        if (v < 0) return false;
        // An even nibble fills the high half of the byte and an odd one the low half, so the text
        // "3A" at nibble 0 and 1 gives byte 0x3A.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (v << (nibble % 2 ? 0 : 4)));
        ++nibble;
    }
    out.m_abBytes = bytes;
    return true;
}

bool Guid::IsNull() const
{
    for (auto b : m_abBytes) {
        if (b) return false;
    }
    return true;
}

Str Guid::ToStr() const
{
    static const wchar_t* k_szHex = L"0123456789ABCDEF";
    std::wstring s = L"{";
    for (std::size_t i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give digit groups of 8-4-4-4-12, matching what Parse
        // accepts.
        if (i == 4 || i == 6 || i == 8 || i == 10) s += L'-';
        s += k_szHex[m_abBytes[i] >> 4];
        s += k_szHex[m_abBytes[i] & 15];
    }
    s += L'}';
    return Str(s);
}

} // namespace QXLib
