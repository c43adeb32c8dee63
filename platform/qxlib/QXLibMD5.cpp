/*
 * Md5 holds 16 digest bytes and prints them as lower-case hex. ChecksumMD5 fills them with
 * nettle's plain MD5 or HMAC-MD5. The char* and Str HMAC overloads both end in the overload that
 * takes a byte key and its length.
 */
#include "QXLibMD5.h"

#include <cstring>
#include <nettle/hmac.h>
#include <nettle/md5.h>

namespace QXLib {

Md5::Md5(const std::uint8_t* bytes16)
{
    if (bytes16) std::memcpy(m_abBytes.data(), bytes16, m_abBytes.size());
}

Str Md5::ToStr() const
{
    static const wchar_t* k_szHex = L"0123456789abcdef";
    std::wstring s;
    for (auto b : m_abBytes) {
        s += k_szHex[b >> 4];
        s += k_szHex[b & 15];
    }
    return Str(s);
}

bool ChecksumMD5::HMAC(const void* data, std::size_t length, const char* key, ChecksumMD5& checksum)
{
    // A null char key becomes a key of length 0, the same as an empty key.
    return HMAC(data, length, key, key ? std::strlen(key) : 0, checksum);
}

bool ChecksumMD5::HMAC(const void* data, std::size_t length, const Str& key, ChecksumMD5& checksum)
{
    return HMAC(data, length, key.ToLPCSTR(), checksum);
}

bool ChecksumMD5::HMAC(const void* data, std::size_t length, const void* key, std::size_t keyLength,
                       ChecksumMD5& checksum)
{
    // A null pointer fails only when it comes with a nonzero length; null with length 0 hashes as
    // empty input.
    if ((!data && length > 0) || (!key && keyLength > 0)) return false;
    // k_empty gives nettle a non-null pointer when data or key is null with length 0.
    static const std::uint8_t k_empty = 0;
    hmac_md5_ctx ctx;
    hmac_md5_set_key(&ctx, keyLength, key ? static_cast<const std::uint8_t*>(key) : &k_empty);
    hmac_md5_update(&ctx, length, data ? static_cast<const std::uint8_t*>(data) : &k_empty);
    // The digest is written straight into the bytes of checksum's Md5.
    hmac_md5_digest(&ctx, Md5::k_nSize, checksum.m_md5.GetBytes());
    return true;
}

bool ChecksumMD5::Calculate(const void* data, std::size_t length)
{
    if (!data && length > 0) return false;
    static const std::uint8_t k_empty = 0;
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, length, data ? static_cast<const std::uint8_t*>(data) : &k_empty);
    md5_digest(&ctx, Md5::k_nSize, m_md5.GetBytes());
    return true;
}

} // namespace QXLib
