#pragma once
// MD5 and HMAC-MD5 (RFC 1321, RFC 2104). An empty key is a valid key.

#include "QXLibStr.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace QXLib {

class Md5 {
public:
    Md5() = default;
    explicit Md5(const std::uint8_t* bytes16);
    bool operator==(const Md5& o) const { return m_abBytes == o.m_abBytes; }
    bool operator!=(const Md5& o) const { return m_abBytes != o.m_abBytes; }
    const std::uint8_t* GetBytes() const { return m_abBytes.data(); }
    std::uint8_t* GetBytes() { return m_abBytes.data(); }
    static constexpr int k_nSize = 16;
    Str ToStr() const; // 32 lower-case hex digits

private:
    std::array<std::uint8_t, 16> m_abBytes{};
};

class ChecksumMD5 {
public:
    // HMAC-MD5 of data under key (its bytes; a Str key gives its 8-bit form) into checksum.
    static bool HMAC(const void* data, std::size_t length, const char* key, ChecksumMD5& checksum);
    static bool HMAC(const void* data, std::size_t length, const Str& key, ChecksumMD5& checksum);
    static bool HMAC(const void* data, std::size_t length, const void* key, std::size_t keyLength,
                     ChecksumMD5& checksum);
    // Plain MD5 of data.
    bool Calculate(const void* data, std::size_t length);

    const Md5& GetChecksum() const { return m_md5; }

private:
    Md5 m_md5;
};

} // namespace QXLib
