#pragma once
// The container of the ".ccs" and ".ccr" files: a 36-byte header (version, payload size,
// compressed flag, level, setup header word, HMAC-MD5 digest of the payload) and the
// zlib-compressed payload. All numbers little-endian.

#include "QXKlvSetup.h"

namespace QXKlv {

// Results of the file readers.
enum FileResult {
    eFileOk = 0,
    eFileCannotOpen = 1,
    eFileBadVersion = 4,
    eFileCannotSize = 5,
    eFileBadPayload = 6, // digest missing or wrong, or the payload ends before a field
    eFileCannotRead = 7,
    eFileCannotInflate = 8,
};

constexpr int k_nFileHeaderSize = 36;
constexpr int k_nDigestSize = 16;
constexpr int k_nCompressMode = 4; // zlib level 9
// No file of the instrument comes near this; a header asking for more is corrupt.
constexpr u32 k_dwMaxPayloadSize = 64u * 1024u * 1024u;

// Header version n of the file formats (0x01000000 + n).
constexpr u32 FileVersion(int n) { return 0x01000000u + static_cast<u32>(n); }

// A count read from a file as u32; false (corrupt) when it does not fit an int.
inline bool ToCount(u32 value, int& count)
{
    if (value > 0x7FFFFFFFu)
        return false;
    count = static_cast<int>(value);
    return true;
}

// Appends rows numbers of a table to payload, row r written by writeRow(payload, r).
template <class WriteRow>
bool AppendRows(ByteStream& payload, int rows, WriteRow&& writeRow)
{
    for (int r = 0; r < rows; ++r) {
        if (!writeRow(payload, r))
            return false;
    }
    return true;
}

struct FileHeader {
    u32 m_dwVersion = 0;
    u32 m_dwPayloadSize = 0;
    u32 m_dwCompressed = 0;
    u32 m_dwLevel = 0;
    u32 m_dwSetupWord = 0;
    unsigned char m_abDigest[k_nDigestSize] = {};

    void Encode(unsigned char out[k_nFileHeaderSize]) const;
    void Decode(const unsigned char in[k_nFileHeaderSize]);
};

// Name of the settings item holding the digest key; missing, it is created with the
// empty key that every existing file was written with.
extern const wchar_t* const k_szDigestKeySetting;
QXLib::Str GetDigestKey();

// HMAC-MD5 of the payload with the key of the settings; false when it cannot be computed.
bool ComputeDigest(const ByteArray& payload, unsigned char digest[k_nDigestSize]);

// zlib stream of the payload at level 9; false when compression fails.
bool CompressPayload(const ByteArray& payload, ByteArray& compressed);

// Header for a payload: version, size, flag 1, level 9, setup word; the digest is filled in.
bool MakeHeader(u32 version, u32 setupWord, const ByteArray& payload, FileHeader& header);

// Writes header and body to a temporary file beside path and renames it over path, so a
// failure leaves any earlier file as it was. True only when every byte was written.
bool WriteContainerFile(const QXLib::Str& path, const FileHeader& header, const ByteArray& body);

// Reads and checks a container: open, header, version in [minVersion, maxVersion], body,
// inflate (always, or only when the header's flag is 1), digest. Returns a FileResult;
// header and payload are written only on eFileOk.
int ReadContainerFile(const QXLib::Str& path, u32 minVersion, u32 maxVersion, bool alwaysInflate,
                      FileHeader& header, ByteArray& payload);

} // namespace QXKlv
