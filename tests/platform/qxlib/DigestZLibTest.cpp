/*
 * Tests MD5 checksums and HMAC against fixed vectors, and zlib compression at the best level,
 * whose inflation must produce exactly the size claimed.
 */
#include "QXLibMD5.h"
#include "QXLibZLib.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace QXLib;

TEST(ChecksumMD5, KnownVectorsIncludingTheEmptyKey)
{
    ChecksumMD5 sum;
    // An empty message with an empty key. A null pointer with length 0 and an empty Str key must
    // then give the same digest.
    ASSERT_TRUE(ChecksumMD5::HMAC("", 0, "", sum));
    EXPECT_EQ(Str(L"74e6f7298a9c2d168935f58c001bad88"), sum.GetChecksum().ToStr());
    ASSERT_TRUE(ChecksumMD5::HMAC(nullptr, 0, Str(), sum));
    EXPECT_EQ(Str(L"74e6f7298a9c2d168935f58c001bad88"), sum.GetChecksum().ToStr());

    const char* msg = "The quick brown fox jumps over the lazy dog";
    ASSERT_TRUE(ChecksumMD5::HMAC(msg, std::strlen(msg), "key", sum));
    EXPECT_EQ(Str(L"80070713463e7749b90c2dc24911e275"), sum.GetChecksum().ToStr());

    ChecksumMD5 plain;
    ASSERT_TRUE(plain.Calculate("abc", 3));
    EXPECT_EQ(Str(L"900150983cd24fb0d6963f7d28e17f72"), plain.GetChecksum().ToStr());
    Md5 copy;
    copy = plain.GetChecksum();
    // Md5 supports assignment, ==, and !=.
    EXPECT_FALSE(copy != plain.GetChecksum());
    EXPECT_NE(copy, sum.GetChecksum());
    // A null message with a nonzero length is refused.
    EXPECT_FALSE(ChecksumMD5::HMAC(nullptr, 5, "", sum));
}

TEST(ZLib, RoundTripAtLevelNineWithTheStandardFraming)
{
    Array<unsigned char> payload;
    ASSERT_TRUE(payload.SetNumElements(10000));
    // The values repeat every 13 bytes, so all 10000 of them pack into fewer than 500 bytes.
    for (int i = 0; i < payload.GetNumElements(); ++i) payload[i] = static_cast<unsigned char>((i * 7) % 13);

    CompressZLib packed(Compress::eBest, payload);
    ASSERT_TRUE(packed.IsValid());
    EXPECT_LT(packed.GetNumElements(), 500);
    EXPECT_EQ(0x78, packed[0]);
    EXPECT_EQ(0xDA, packed[1]); // zlib header of level 9

    InflateZLib unpacked(10000, packed);
    ASSERT_TRUE(unpacked.IsValid());
    ASSERT_EQ(10000, unpacked.GetNumElements());
    EXPECT_EQ(0, std::memcmp(payload.GetBufferPtrRO(), unpacked.GetBufferPtrRO(), 10000));
    // This constructor refuses a level of 7.
    EXPECT_FALSE(CompressZLib(7, payload).IsValid());
}

TEST(ZLib, InflateRefusesWrongSizesCorruptionAndImpossibleClaims)
{
    QXTest::LogCapture log;
    const std::string text(3000, 'a');
    CompressZLib packed(Compress::eBest, text.data(), text.size());
    ASSERT_TRUE(packed.IsValid());

    // Inflation must produce exactly the claimed size, so one byte under or one byte over fails.
    EXPECT_FALSE(InflateZLib(2999, packed).IsValid()); // stream longer than claimed
    EXPECT_FALSE(InflateZLib(3001, packed).IsValid()); // shorter than claimed
    Array<unsigned char> cut(packed);
    // This drops the stream's last three bytes.
    ASSERT_TRUE(cut.SetNumElements(packed.GetNumElements() - 3));
    EXPECT_FALSE(InflateZLib(3000, cut).IsValid());
    Array<unsigned char> bad(packed);
    // This flips bits in one byte of the stream.
    bad[5] = static_cast<unsigned char>(bad[5] ^ 0x55);
    EXPECT_FALSE(InflateZLib(3000, bad).IsValid());

    // A claim beyond what the body could ever hold is refused before any allocation.
    const int allocations = Mem::Instance()->GetNumAllocations();
    EXPECT_FALSE(InflateZLib(0xFFFFFFF0u, packed).IsValid());
    // A claim near the 32-bit limit and a claim of 2000 times the packed length must both fail,
    // with the allocation count unchanged and a "refused" line in the log.
    EXPECT_FALSE(InflateZLib(static_cast<std::uint32_t>(packed.GetNumElements() * 2000), packed).IsValid());
    EXPECT_EQ(allocations, Mem::Instance()->GetNumAllocations());
    EXPECT_TRUE(log.Contains("refused"));
}
