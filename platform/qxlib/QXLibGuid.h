#pragma once
// QXLib::Guid: the 128-bit identity under which a singleton is registered.

#include "QXLibStr.h"

#include <array>
#include <cstdint>

namespace QXLib {

class Guid {
public:
    Guid() = default;
    Guid(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3, const std::array<std::uint8_t, 8>& data4);
    // "{32ED38D7-2CE0-4FFF-B2FE-8C746454F536}" (braces optional); all zero when malformed.
    explicit Guid(const wchar_t* text);
    static bool Parse(const wchar_t* text, Guid& out);

    bool IsNull() const;
    Str ToStr() const; // in the braced form above, upper case

    bool operator==(const Guid& o) const { return m_abBytes == o.m_abBytes; }
    bool operator!=(const Guid& o) const { return m_abBytes != o.m_abBytes; }
    bool operator<(const Guid& o) const { return m_abBytes < o.m_abBytes; }

private:
    std::array<std::uint8_t, 16> m_abBytes{}; // in reading order of the text form
};

} // namespace QXLib
