#pragma once
// QXLib::FileFind: the entries of one folder whose names match a pattern ("*" and "?",
// case ignored; "*.*" matches every name, with or without a dot). "." and ".." and
// symbolic links are never listed.

#include "QXLibBuf.h"
#include "QXLibStr.h"

#include <cstdint>

namespace QXLib {

struct FileInf {
    static constexpr std::uint32_t k_nAttrFolder = 0x10; // the device's directory attribute
    static constexpr std::uint32_t k_nAttrNormal = 0x80;

    Str m_strName;              // bare name, no folder
    std::uint32_t m_nAttributes = 0;
    std::uint64_t m_nSize = 0;  // bytes; 0 for a folder
    std::int64_t m_nWriteTime = 0; // last write, ms since 1970 UTC

    bool IsFolder() const { return (m_nAttributes & k_nAttrFolder) != 0; }
    const Str& GetName() const { return m_strName; }
};

class FileFind {
public:
    // pattern: a device path whose last name may hold wildcards ("\Internal Disk\FRF\*.csv");
    // a last name without wildcards finds that one entry. The result is in name order
    // (case ignored) whatever sort asks, so every listing repeats; empty when nothing matches.
    static Array<FileInf> Find(const Str& pattern, int sort = 0);

    // The matching rule on its own.
    static bool Matches(const Str& pattern, const Str& name);
};

} // namespace QXLib
