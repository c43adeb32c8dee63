// The container of the setup and results files: header, digest, compression, and the checked
// read and atomic write of a whole file.

#include "QXKlvFile.h"

#include <cstring>
#include <memory>

#include "QXLibFile.h"
#include "QXLibFileSys.h"
#include "QXLibMD5.h"
#include "QXLibZLib.h"
#include "QXSetupManager.h"

namespace QXKlv {

const wchar_t* const k_szDigestKeySetting = L"KlvFileDigestKey";

namespace {

constexpr int k_nSettingTypeString = 3;
// zlib cannot expand a stream by more than about 1032:1; a header asking for more lies.
constexpr unsigned long long k_nMaxInflateRatio = 1032;

void PutU32(unsigned char* p, u32 value)
{
    // Least significant byte first: FileVersion(2), 0x01000002, is stored as 02 00 00 01.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}

u32 GetU32(const unsigned char* p)
{
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}

} // namespace

void FileHeader::Encode(unsigned char out[k_nFileHeaderSize]) const
{
    // Five words at offsets 0 to 16, then the 16-byte digest at 20, filling all 36 header bytes;
    // Decode reads the same layout.
    PutU32(out + 0, m_dwVersion);
    PutU32(out + 4, m_dwPayloadSize);
    PutU32(out + 8, m_dwCompressed);
    PutU32(out + 12, m_dwLevel);
    PutU32(out + 16, m_dwSetupWord);
    std::memcpy(out + 20, m_abDigest, k_nDigestSize);
}

void FileHeader::Decode(const unsigned char in[k_nFileHeaderSize])
{
    m_dwVersion = GetU32(in + 0);
    m_dwPayloadSize = GetU32(in + 4);
    m_dwCompressed = GetU32(in + 8);
    m_dwLevel = GetU32(in + 12);
    m_dwSetupWord = GetU32(in + 16);
    std::memcpy(m_abDigest, in + 20, k_nDigestSize);
}

QXLib::Str GetDigestKey()
{
    QXSetupManager* store = QXSetupManager::Instance();
    // A missing item (type 0) is created so the setting exists from then on, and the value it was
    // just given is returned.
    if (store->GetItemType(k_szDigestKeySetting) == 0) {
        store->SetItem(k_szDigestKeySetting, L"", k_nSettingTypeString);
        return L"";
    }
    return store->GetItemValue(k_szDigestKeySetting);
}

bool ComputeDigest(const ByteArray& payload, unsigned char digest[k_nDigestSize])
{
    QXLib::ChecksumMD5 checksum;
    const QXLib::Str key = GetDigestKey();
    // The digest covers the uncompressed payload, so the reader checks the data after inflating,
    // not the stored bytes.
    if (!QXLib::ChecksumMD5::HMAC(payload.GetBufferPtrRO(), static_cast<size_t>(payload.GetNumElements()), key, checksum))
        return false;
    std::memcpy(digest, checksum.GetChecksum().GetBytes(), k_nDigestSize);
    return true;
}

bool CompressPayload(const ByteArray& payload, ByteArray& compressed)
{
    QXLib::CompressZLib zipped(k_nCompressMode, payload);
    return zipped.IsValid() && compressed.SetFromBuffer(zipped.GetBufferPtrRO(), zipped.GetNumElements());
}

bool MakeHeader(u32 version, u32 setupWord, const ByteArray& payload, FileHeader& header)
{
    header.m_dwVersion = version;
    // The recorded size is the uncompressed one, which the reader gives the inflater as its
    // target.
    header.m_dwPayloadSize = static_cast<u32>(payload.GetNumElements());
    // The flag is always 1: every file written here is compressed.
    header.m_dwCompressed = 1;
    header.m_dwLevel = static_cast<u32>(Setup::CompressModeToID(k_nCompressMode));
    header.m_dwSetupWord = setupWord;
    return ComputeDigest(payload, header.m_abDigest);
}

bool WriteContainerFile(const QXLib::Str& path, const FileHeader& header, const ByteArray& body)
{
    ByteArray image;
    // Header and body go into one buffer so the whole file is handed to a single atomic write.
    if (!image.SetNumElementsWithDbgInfo(k_nFileHeaderSize + body.GetNumElements(), __FILE__, __LINE__))
        return false;
    header.Encode(image.GetBufferPtr());
    if (body.GetNumElements() > 0)
        std::memcpy(image.GetBufferPtr() + k_nFileHeaderSize, body.GetBufferPtrRO(),
                    static_cast<size_t>(body.GetNumElements()));
    return QXLib::WriteFileAtomically(path, image.GetBufferPtrRO(), static_cast<size_t>(image.GetNumElements()));
}

int ReadContainerFile(const QXLib::Str& path, u32 minVersion, u32 maxVersion, bool alwaysInflate,
                      FileHeader& header, ByteArray& payload)
{
    QXLib::File file;
    if (!file.Open(path, QXLib::File::k_nOpenExisting, QXLib::File::k_nRead, -1))
        return eFileCannotOpen;

    unsigned char raw[k_nFileHeaderSize];
    std::uint32_t got = 0;
    if (!file.Read(raw, k_nFileHeaderSize, &got, -1) || got != k_nFileHeaderSize)
        return eFileCannotRead;
    FileHeader read;
    read.Decode(raw);
    // The version is checked straight after the header, before the body is sized or read.
    if (read.m_dwVersion < minVersion || read.m_dwVersion > maxVersion)
        return eFileBadVersion;

    const std::uint64_t fileSize = file.GetSize();
    if (fileSize < k_nFileHeaderSize)
        return eFileCannotRead;
    const std::uint64_t bodySize = fileSize - k_nFileHeaderSize;
    ByteArray body;
    // The cap comes before the cast to int, so an oversized file cannot wrap into a small or
    // negative count.
    if (bodySize > k_dwMaxPayloadSize ||
        !body.SetNumElementsWithDbgInfo(static_cast<int>(bodySize), __FILE__, __LINE__))
        return eFileCannotSize;
    got = 0;
    if (bodySize > 0 &&
        (!file.Read(body.GetBufferPtr(), static_cast<std::uint32_t>(bodySize), &got, -1) || got != bodySize))
        return eFileCannotRead;

    std::unique_ptr<QXLib::InflateZLib> unzipped;
    // With alwaysInflate the header's flag is ignored and the body is always inflated.
    if (alwaysInflate || read.m_dwCompressed == 1) {
        // Refuse before allocating: a size no real file has, or more than zlib can expand to.
        if (read.m_dwPayloadSize > k_dwMaxPayloadSize ||
            read.m_dwPayloadSize > bodySize * k_nMaxInflateRatio + 64)
            return eFileCannotInflate;
        // A 1000-byte body may claim at most 1,032,064 payload bytes; any larger claim already
        // failed above.
        unzipped = std::make_unique<QXLib::InflateZLib>(read.m_dwPayloadSize, body);
        // An invalid inflater counts as failure only when the header expects bytes, so an empty
        // payload passes.
        if (!unzipped->IsValid() && read.m_dwPayloadSize > 0)
            return eFileCannotInflate;
    }
    // Without inflating, the body as read is what the digest checks and the caller receives.
    const ByteArray& data = unzipped ? *unzipped : body;

    unsigned char digest[k_nDigestSize];
    // A digest that cannot be computed is treated like a wrong one.
    if (!ComputeDigest(data, digest) || std::memcmp(digest, read.m_abDigest, k_nDigestSize) != 0)
        return eFileBadPayload;

    // One copy, in one piece.
    if (!payload.SetFromBuffer(data.GetBufferPtrRO(), data.GetNumElements()))
        return eFileCannotSize;
    // The header is copied only here, after every check, so on any failure the caller's header is
    // untouched.
    header = read;
    return eFileOk;
}

} // namespace QXKlv
