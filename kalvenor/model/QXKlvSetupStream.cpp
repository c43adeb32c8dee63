// The byte-stream units of the setup and results files: little-endian u32 and float, text
// blocks of fixed width (UTF-16LE or 8-bit), raw bytes and fill.

#include <cstring>

#include "QXKlvSetup.h"

namespace QXKlv {

namespace {

// 255 units leave a zero at the end of each block: 510 of the 512 wide bytes and 255 of the 256
// narrow bytes at most.
constexpr int k_nMaxBlockChars = 255;
constexpr int k_nWideBlockBytes = 512;
constexpr int k_nNarrowBlockBytes = 256;

// True when n bytes from pos lie inside a buffer of size bytes (64-bit, so no overflow).
bool Fits(int size, int pos, long long n)
{
    // Example: size 10, pos 8, n 4 gives 12 > 10, so it does not fit.
    return pos >= 0 && n >= 0 && static_cast<long long>(pos) + n <= size;
}

// Text as at most 255 UTF-16 code units; a pair is never split.
int ToUtf16(const QXLib::Str& text, unsigned short* units)
{
    int count = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned long c = static_cast<unsigned long>(text.GetAt(i));
        // Code points above 0xFFFF become a surrogate pair. Example: U+1F600 gives v 0xF600, then
        // 0xD83D and 0xDE00.
        if (c > 0xFFFF && c <= 0x10FFFF) {
            // A pair that would pass 255 units ends the text rather than being split.
            if (count + 2 > k_nMaxBlockChars)
                break;
            const unsigned long v = c - 0x10000;
            units[count++] = static_cast<unsigned short>(0xD800 + (v >> 10));
            units[count++] = static_cast<unsigned short>(0xDC00 + (v & 0x3FF));
        } else {
            if (count + 1 > k_nMaxBlockChars)
                break;
            // Values above 0x10FFFF become U+FFFD.
            units[count++] = static_cast<unsigned short>(c > 0xFFFF ? 0xFFFD : c);
        }
    }
    return count;
}

} // namespace

bool Setup::AppendFill(ByteStream& buf, unsigned char value, int n)
{
    unsigned char* p = buf.Grow(n);
    if (p == nullptr)
        return false;
    if (n > 0)
        std::memset(p, value, static_cast<size_t>(n));
    return true;
}

// The block has a fixed size whatever the text length, so later fields keep fixed offsets. Wide
// mode writes little-endian UTF-16; every other mode writes Latin-1.
bool Setup::AppendString(ByteStream& buf, const QXLib::Str& text, int mode)
{
    if (mode == k_nStringModeWide) {
        unsigned short units[k_nMaxBlockChars];
        const int count = ToUtf16(text, units);
        unsigned char* p = buf.Grow(k_nWideBlockBytes);
        if (p == nullptr)
            return false;
        std::memset(p, 0, k_nWideBlockBytes);
        for (int i = 0; i < count; ++i) {
            p[2 * i] = static_cast<unsigned char>(units[i] & 0xFF);
            p[2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
        }
        return true;
    }
    const std::string narrow = QXLib::ToLatin1(text.W());
    unsigned char* p = buf.Grow(k_nNarrowBlockBytes);
    if (p == nullptr)
        return false;
    std::memset(p, 0, k_nNarrowBlockBytes);
    // At most 255 bytes are copied, so the last byte of the block stays zero.
    const size_t count = narrow.size() < k_nMaxBlockChars ? narrow.size() : k_nMaxBlockChars;
    std::memcpy(p, narrow.data(), count);
    return true;
}

bool Setup::AppendFloat(ByteStream& buf, float value)
{
    u32 bits = 0;
    // The float's bit pattern is copied unchanged into a u32 and written like one.
    std::memcpy(&bits, &value, sizeof bits);
    return AppendU32(buf, bits);
}

bool Setup::AppendU32(ByteStream& buf, u32 value)
{
    unsigned char* p = buf.Grow(4);
    if (p == nullptr)
        return false;
    // The least significant byte comes first: 0x12345678 is written as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
    return true;
}

bool Setup::AppendBytes(ByteStream& buf, const void* data, int n)
{
    // A null data pointer is allowed only when n is 0.
    if (n > 0 && data == nullptr)
        return false;
    unsigned char* p = buf.Grow(n);
    if (p == nullptr)
        return false;
    if (n > 0)
        std::memcpy(p, data, static_cast<size_t>(n));
    return true;
}

// The whole block must lie inside buf. The text ends at the first zero unit or byte, and pos moves
// past the full block. A failure leaves pos and text unchanged.
bool Setup::ReadString(const ByteArray& buf, int& pos, QXLib::Str& text, int mode)
{
    const int blockBytes = mode == k_nStringModeWide ? k_nWideBlockBytes : k_nNarrowBlockBytes;
    if (!Fits(buf.GetNumElements(), pos, blockBytes))
        return false;
    const unsigned char* p = buf.GetBufferPtrRO() + pos;
    std::wstring result;
    if (mode == k_nStringModeWide) {
        const int numUnits = k_nWideBlockBytes / 2;
        for (int i = 0; i < numUnits; ++i) {
            const unsigned unit = p[2 * i] | (static_cast<unsigned>(p[2 * i + 1]) << 8);
            if (unit == 0)
                break;
            // A high surrogate followed by a low one makes one code point; an unpaired surrogate
            // is kept as its own unit.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < numUnits) {
                const unsigned low = p[2 * i + 2] | (static_cast<unsigned>(p[2 * i + 3]) << 8);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    result += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    ++i;
                    continue;
                }
            }
            result += static_cast<wchar_t>(unit);
        }
    } else {
        size_t length = 0;
        // With no zero byte, all 256 bytes are taken.
        while (length < k_nNarrowBlockBytes && p[length] != 0)
            ++length;
        result = QXLib::FromLatin1(std::string(reinterpret_cast<const char*>(p), length));
    }
    text = QXLib::Str(std::move(result));
    pos += blockBytes;
    return true;
}

bool Setup::ReadFloat(const ByteArray& buf, int& pos, float& value)
{
    u32 bits = 0;
    if (!ReadU32(buf, pos, bits))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

// Reads little-endian. Too few bytes return false and leave pos unchanged.
bool Setup::ReadU32(const ByteArray& buf, int& pos, u32& value)
{
    if (!Fits(buf.GetNumElements(), pos, 4))
        return false;
    const unsigned char* p = buf.GetBufferPtrRO() + pos;
    value = static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
            (static_cast<u32>(p[3]) << 24);
    pos += 4;
    return true;
}

bool Setup::ReadBytes(const ByteArray& buf, int& pos, void* dest, int n)
{
    // Bytes are copied only when the whole range lies inside buf; a null dest is allowed only when
    // n is 0.
    if (!Fits(buf.GetNumElements(), pos, n) || (n > 0 && dest == nullptr))
        return false;
    if (n > 0)
        std::memcpy(dest, buf.GetBufferPtrRO() + pos, static_cast<size_t>(n));
    pos += n;
    return true;
}

bool Setup::Skip(const ByteArray& buf, int& pos, int n)
{
    // Moves pos only when the skipped range lies inside buf.
    if (!Fits(buf.GetNumElements(), pos, n))
        return false;
    pos += n;
    return true;
}

} // namespace QXKlv
