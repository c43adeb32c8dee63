// The ".ccs" file: byte-stream units, save and load, older versions, and every corrupt-file
// case with its result code and the caller's setup left as it was.

#include <gtest/gtest.h>

#include "QXKlvFileTestHelpers.h"
#include "QXKlvSetup.h"
#include "QXLibMem.h"
#include "QXSetupManager.h"

using QXKlv::ByteArray;
using KlvSetup = QXKlv::Setup;
using QXKlv::u32;

namespace {

// Every test in this file saves and loads through this one path, so a raw write with Write or
// WriteRaw replaces whatever a save left there.
const wchar_t* const k_szPath = L"\\Internal Disk\\Setups\\Pump.ccs";

// A setup that differs from the defaults almost everywhere, with values that single
// precision holds exactly.
void FillRich(KlvSetup& s)
{
    s.SetMeasUnits(4);
    s.SetSensitivity(1, 10.5);
    s.SetSensitivity(2, 0.25);
    s.SetDbScale();
    s.SetCsvExport();
    // Three locations and two process measurements give five limit rows, which the loop below
    // fills.
    s.SetNumLocations(3);
    s.SetNumGrades(4);
    s.SetNumBands(5);
    s.SetNumProcessMeas(2);
    s.SetProcessMeasLabel(0, L"Speed");
    s.SetProcessMeasType(0, 1);
    s.SetProcessMeasAlarmRegion(1, 2);
    s.SetProcessMeasUnits(1, L"bar");
    // The label mixes a Latin-1 letter with a character outside the Basic Multilingual Plane, so
    // the round-trip test checks that both survive the string block.
    s.SetDirectionLabel(3, L"Radial \u00e9\U0001F600");
    for (int i = 0; i < 3; ++i)
        s.SetDbReference(i, 0.5 * (i + 1));
    s.SetEnvDbReference(0.125);
    s.SetIntegUnits(2, 6);
    s.SetIntegDetection(1, 2);
    s.SetEnvDetection(5);
    s.SetNumLines(3200);
    s.SetEnvNumLines(400);
    s.SetOverlap(75);
    s.SetNumAverages(12);
    s.SetMinFMax(2000.0);
    s.SetEnvMinFMax(500.0);
    s.SetAvgType(1);
    s.SetWindow(2);
    s.SetSpectrumUnits(6);
    s.SetSpectrumStoreGrade(2);
    s.SetWeighting(1);
    s.SetTriaxSequence(4);
    s.SetHeaderWord(0xCAFEF00D);
    s.SetAuxText(L"aux \u00e4");
    s.SetBandLabel(4, L"Bearing");
    // Negative band frequencies are orders of running speed, as the band-range test in the setup
    // tests shows, so they must survive as signed values.
    s.SetBandFMin(4, -1.5);
    s.SetBandFMax(4, -3.0);
    s.SetBandEnvBand(3, 2);
    s.SetBandDetection(2, 1);
    s.SetBandUnits(1, 9);
    s.SetBandPeak(0);
    s.SetGradeLabel(3, L"Bad");
    // Each limit spells out its own indexes: row in thousands, direction in hundreds, grade in
    // tens, band in units, plus 0.5. For example (2, 1, 3, 4) holds 2134.5. A value read into the
    // wrong cell therefore shows up, and every such value is exact in single precision.
    for (int r = 0; r < 5; ++r)
        for (int d = 0; d < s.GetNumDirections(); ++d)
            for (int g = 0; g < 4; ++g)
                for (int b = 0; b < 5; ++b)
                    s.SetLimit(r, d, g, b, r * 1000 + d * 100 + g * 10 + b + 0.5);
    // A one-byte picture with valid flag 1 makes HasPicture true and puts picture bytes in the
    // payload.
    ByteArray picture;
    picture.Append(static_cast<unsigned char>(0x42));
    s.SetPicture(picture, 1);
}

class QXKlvSetupFile : public QXKlvTest::FileTest {
protected:
    // Checks that a load fails with the code and leaves a marked setup as it was.
    void ExpectRefused(int code)
    {
        // The target is filled and carries its own aux text, so any field a failed load touched
        // would break equality with the copy taken before the load.
        KlvSetup target;
        FillRich(target);
        target.SetAuxText(L"the caller's");
        KlvSetup before;
        before = target;
        EXPECT_EQ(target.LoadFromFile(k_szPath), code);
        EXPECT_TRUE(target == before);
    }

    // Returns the raw file bytes of a default setup, header included, for tests that damage or
    // compare them.
    std::string SavedDefault()
    {
        KlvSetup setup;
        EXPECT_TRUE(setup.SaveToFile(k_szPath));
        return Read(k_szPath);
    }
};

} // namespace

TEST(QXKlvSetupStream, UnitsAreLittleEndianAndBounded)
{
    QXKlv::ByteStream out;
    // The least significant byte comes first, so 0x01020304 lands as 04 03 02 01; the float adds
    // four more bytes, eight in all.
    ASSERT_TRUE(KlvSetup::AppendU32(out, 0x01020304u));
    ASSERT_TRUE(KlvSetup::AppendFloat(out, 0.1f));
    ByteArray buf;
    ASSERT_TRUE(out.CopyTo(buf));
    ASSERT_EQ(buf.GetNumElements(), 8);
    EXPECT_EQ(buf[0], 0x04);
    EXPECT_EQ(buf[3], 0x01);

    int pos = 0;
    u32 value = 0;
    float f = 0.0f;
    ASSERT_TRUE(KlvSetup::ReadU32(buf, pos, value));
    EXPECT_EQ(value, 0x01020304u);
    ASSERT_TRUE(KlvSetup::ReadFloat(buf, pos, f));
    // The float is written in single precision, so 0.1f comes back, not the double 0.1.
    EXPECT_EQ(static_cast<double>(f), static_cast<double>(0.1f)); // single precision survives, not the double

    // Eight bytes from position 5 leave three, one short of a u32, and the failed read must leave
    // the position where it was.
    int nearEnd = 5; // a u32 three bytes before the end
    EXPECT_FALSE(KlvSetup::ReadU32(buf, nearEnd, value));
    EXPECT_EQ(nearEnd, 5);
    EXPECT_TRUE(KlvSetup::Skip(buf, nearEnd, 0));
    // A negative count and one that runs past the buffer are both refused; 5 + 0x7FFFFFFF would
    // also exceed the int range.
    EXPECT_FALSE(KlvSetup::Skip(buf, nearEnd, -1));
    EXPECT_FALSE(KlvSetup::Skip(buf, nearEnd, 0x7FFFFFFF));
    // A negative byte count is refused too, and none of these failures moves the position.
    EXPECT_FALSE(KlvSetup::ReadBytes(buf, nearEnd, &value, -4));
    EXPECT_EQ(nearEnd, 5);
}

// Built in place with an exact reservation, the payload never moves and needs no copy; without
// one the room doubles, and finishing trims the array to the bytes written either way.
TEST(QXKlvSetupStream, AReservedStreamBuildsInPlace)
{
    ByteArray target;
    target.Append(static_cast<unsigned char>(9)); // emptied first
    QXKlv::ByteStream exact(target);
    // Twelve bytes are exactly three u32 values.
    ASSERT_TRUE(exact.Reserve(12));
    const unsigned char* start = target.GetBufferPtrRO();
    for (u32 i = 0; i < 3; ++i)
        ASSERT_TRUE(KlvSetup::AppendU32(exact, i));
    // The buffer pointer stays the same, which shows that no reallocation happened while writing
    // or finishing.
    EXPECT_EQ(target.GetBufferPtrRO(), start);
    ASSERT_TRUE(exact.Finish());
    EXPECT_EQ(target.GetBufferPtrRO(), start);
    ASSERT_EQ(target.GetNumElements(), 12);
    EXPECT_EQ(target[8], 2);
    // Twelve bytes are already written, so room for only four is refused.
    EXPECT_FALSE(exact.Reserve(4)) << "less room than is written";

    ByteArray grown;
    QXKlv::ByteStream doubling(grown);
    // Without a reservation, the first fill sizes the array to its 1000 bytes.
    ASSERT_TRUE(KlvSetup::AppendFill(doubling, 7, 1000));
    EXPECT_EQ(grown.GetNumElements(), 1000);
    // One more byte doubles the room to 2000 elements; before Finish, the element count reports
    // the room, not the bytes written.
    ASSERT_TRUE(KlvSetup::AppendFill(doubling, 8, 1));
    EXPECT_EQ(grown.GetNumElements(), 2000);
    ASSERT_TRUE(doubling.Finish());
    // Finish trims the array to the 1001 bytes written, and the last of them is the 8.
    ASSERT_EQ(grown.GetNumElements(), 1001);
    EXPECT_EQ(grown[1000], 8);
}

// The setup writer's reservation is the size it writes, for every part of the layout.
TEST_F(QXKlvSetupFile, ThePayloadIsSizedOnceFromTheCounts)
{
    KlvSetup s;
    FillRich(s);
    // Saving first means the count getters read the same values the writer used; the picture's
    // byte count also feeds the expected size.
    ASSERT_TRUE(s.SaveToFile(k_szPath));
    ByteArray picture;
    int valid = 0;
    ASSERT_TRUE(s.GetPicture(picture, valid));
    // Equal sizes mean the writer reserved exactly what it wrote for these counts.
    EXPECT_EQ(PayloadOf(k_szPath).GetNumElements(),
              KlvSetup::PayloadBytes(s.GetNumLocations(), s.GetNumProcessMeas(), s.GetNumGrades(), s.GetNumBands(),
                                     s.GetNumDirections(), picture.GetNumElements()));
}

TEST(QXKlvSetupStream, StringBlocksAreFullWidthAndCut)
{
    QXKlv::ByteStream out;
    // An empty string still takes a full block.
    ASSERT_TRUE(KlvSetup::AppendString(out, L"", KlvSetup::k_nStringModeWide));
    // Wide mode uses 512-byte blocks, two bytes for each of 256 units, and narrow mode uses 256
    // bytes. The 300 characters are cut to 255 so that the last unit stays a zero terminator,
    // which the checks at offsets 512 + 510 and 1024 + 255 see.
    ASSERT_TRUE(KlvSetup::AppendString(out, QXLib::Str(L'x', 300), KlvSetup::k_nStringModeWide));
    ASSERT_TRUE(KlvSetup::AppendString(out, QXLib::Str(L'y', 300), KlvSetup::k_nStringModeNarrow));
    ByteArray buf;
    ASSERT_TRUE(out.CopyTo(buf));
    ASSERT_EQ(buf.GetNumElements(), 512 + 512 + 256);
    EXPECT_EQ(buf[512 + 510], 0);
    EXPECT_EQ(buf[512 + 511], 0);
    EXPECT_EQ(buf[1024 + 255], 0);

    int pos = 0;
    QXLib::Str text;
    ASSERT_TRUE(KlvSetup::ReadString(buf, pos, text, KlvSetup::k_nStringModeWide));
    EXPECT_EQ(text, QXLib::Str(L""));
    ASSERT_TRUE(KlvSetup::ReadString(buf, pos, text, KlvSetup::k_nStringModeWide));
    EXPECT_EQ(text.GetLength(), 255);
    ASSERT_TRUE(KlvSetup::ReadString(buf, pos, text, KlvSetup::k_nStringModeNarrow));
    EXPECT_EQ(text.GetLength(), 255);
    // The position now sits at 1280, the end of the buffer, so no block remains.
    EXPECT_FALSE(KlvSetup::ReadString(buf, pos, text, KlvSetup::k_nStringModeNarrow));
}

TEST_F(QXKlvSetupFile, SaveAndLoadGiveAnEqualSetup)
{
    KlvSetup saved;
    FillRich(saved);
    ASSERT_TRUE(saved.SaveToFile(k_szPath));
    // A successful save records the path as the setup's file name.
    EXPECT_EQ(saved.GetFileName(), QXLib::Str(k_szPath));

    KlvSetup loaded;
    ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    // Equality covers every compared field at once; the checks after it read single fields back by
    // name, including the label with the supplementary character.
    EXPECT_TRUE(loaded == saved);
    EXPECT_EQ(loaded.GetProcessMeasAlarmRegion(1), 2);
    EXPECT_EQ(loaded.GetDirectionLabel(3), QXLib::Str(L"Radial \u00e9\U0001F600"));
    EXPECT_TRUE(loaded.IsBandPeak(0));
    EXPECT_TRUE(loaded.HasPicture());
}

TEST_F(QXKlvSetupFile, SetupWithoutGradesOrBandsSavesAndLoads)
{
    // Such a setup reads, so it must save too: its limit rows are empty.
    for (bool noGrades : {true, false}) {
        SCOPED_TRACE(noGrades ? "no grades" : "no bands");
        KlvSetup saved;
        saved.SetNumLocations(2);
        if (noGrades)
            saved.SetNumGrades(0);
        else
            saved.SetNumBands(0);
        // With zero grades or zero bands every limit row holds no cells, yet the save must still
        // write the rest and the load must reread it.
        ASSERT_TRUE(saved.SaveToFile(k_szPath));
        KlvSetup loaded;
        ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
        EXPECT_TRUE(loaded == saved);
    }
}

TEST_F(QXKlvSetupFile, SaveGrowsThePayloadInFewSteps)
{
    // 4000 grades are a 2 MB payload of 512-byte fields; growing it field by field copied
    // the whole payload each time. A small allocation budget shows the growth is geometric.
    KlvSetup saved;
    saved.SetNumGrades(4000);
    saved.SetGradeLabel(3999, L"last");
    // Only a small number of allocations succeed until the budget is lifted, so a save that grew
    // its buffer one field at a time would run out.
    QXLib::Mem::Instance()->FailAllocationAfter(200);
    const bool ok = saved.SaveToFile(k_szPath);
    // The budget is lifted before the assertion, because a failing ASSERT returns at once and
    // would leave allocations failing for later tests.
    QXLib::Mem::Instance()->FailAllocationAfter(0);
    ASSERT_TRUE(ok);
    KlvSetup loaded;
    ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    // The last of the 4000 grade labels sits far into the payload, so reading it back shows the
    // whole payload was written.
    EXPECT_EQ(loaded.GetGradeLabel(3999), QXLib::Str(L"last"));
}

TEST_F(QXKlvSetupFile, DefaultSetupLayout)
{
    const std::string bytes = SavedDefault();
    KlvSetup saved;
    ASSERT_TRUE(saved.SaveToFile(k_szPath));
    KlvSetup loaded;
    ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    EXPECT_TRUE(loaded == saved); // 1e-06 comes back as its single-precision neighbour

    ASSERT_GE(bytes.size(), 36u);
    EXPECT_EQ(U32At(bytes, 0), 0x01000007u);
    // Offset 4 holds the payload size. It adds up as 852 fixed bytes, plus 3 × 512 grade labels,
    // plus 4 × 528 bands, plus 144 limit bytes (1 row × 3 directions × 3 grades × 4 bands × 4),
    // plus 32 × 512 direction labels, plus 16, which gives 21044.
    EXPECT_EQ(U32At(bytes, 4), 21044u);
    EXPECT_EQ(U32At(bytes, 8), 1u);
    EXPECT_EQ(U32At(bytes, 12), 9u);
}

TEST_F(QXKlvSetupFile, Version2FileKeepsLaterFieldsAtTheirDefaults)
{
    KlvSetup source;
    source.SetMeasUnits(2); // ICP units
    source.ClearIcpPowered();
    source.SetBandPeak(1);
    source.SetDirectionLabel(0, L"Other");
    source.SetLimit(0, 1, 1, 1, 4.5);
    ASSERT_TRUE(source.SaveToFile(k_szPath));
    // The version 7 payload supplies both parts of the older layout.
    const ByteArray v7 = PayloadOf(k_szPath);

    // Version 2: fixed part up to offset 320, then the version 1 variable part.
    const int variable = 3 * 512 + 4 * (8 + 4 + 4 + 512) + 1 * 3 * 4 * 3 * 4;
    ByteArray v2;
    Take(v2, v7, 0, 320);
    // In version 7 the variable part starts at 852, so the bytes between 320 and 852 are left out.
    Take(v2, v7, 852, variable);
    ASSERT_TRUE(WriteRaw(k_szPath, 0x01000002, v2));

    KlvSetup loaded;
    // The source changed each checked field, but a version 2 file has no place for most of them,
    // so they load as the values pinned here. The limit at (0, 1, 1, 1) lives in the version 1
    // variable part and comes through.
    ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    EXPECT_EQ(loaded.GetSpectrumUnits(), 2);
    EXPECT_EQ(loaded.GetSpectrumStoreGrade(), 0);
    EXPECT_EQ(loaded.GetDirectionLabel(0), QXLib::Str(L"Horizontal"));
    EXPECT_FALSE(loaded.IsBandPeak(1));
    EXPECT_TRUE(loaded.IsIcpPowered());
    EXPECT_EQ(loaded.GetLimit(0, 1, 1, 1), 4.5);
}

TEST_F(QXKlvSetupFile, Version6FileSkipsTheRestOfTheReservedArea)
{
    KlvSetup source;
    source.SetBandPeak(2);
    source.SetDirectionLabel(1, L"Tangential");
    ASSERT_TRUE(source.SaveToFile(k_szPath));
    // Without process measurements the version 7 payload is a version 6 one.
    ASSERT_TRUE(WriteRaw(k_szPath, 0x01000006, PayloadOf(k_szPath)));

    KlvSetup loaded;
    ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    // A version 6 file gives no process measurements.
    EXPECT_EQ(loaded.GetNumProcessMeas(), 0);
    EXPECT_TRUE(loaded.IsBandPeak(2));
    EXPECT_EQ(loaded.GetDirectionLabel(1), QXLib::Str(L"Tangential"));
}

TEST_F(QXKlvSetupFile, EveryVersionReadsItsOwnSections)
{
    KlvSetup source;
    source.SetIntegUnits(1, 6);
    source.SetIntegDetection(2, 5);
    source.SetNumLines(1600);
    source.SetNumProcessMeas(1);
    source.SetProcessMeasLabel(0, L"Flow");
    source.SetLimit(1, 2, 2, 3, 8.5);
    ASSERT_TRUE(source.SaveToFile(k_szPath));
    const ByteArray v7 = PayloadOf(k_szPath);
    // One location plus the reader's one process measurement make two limit rows.
    const int rows = 2;
    const int variableV1 = 3 * 512 + 4 * 528 + rows * 3 * 4 * 3 * 4;
    // Version 6 adds 32 direction labels of 512 bytes and 16 more bytes to the version 1 variable
    // part.
    const int variableV6 = variableV1 + 32 * 512 + 4 * 4;

    for (int version = 1; version <= 7; ++version) {
        SCOPED_TRACE(version);
        // Fixed parts are 300 bytes for version 1, 320 for version 2 and 852 from version 3 on;
        // the variable part is always cut from offset 852 of the version 7 payload.
        const int fixed = version == 1 ? 300 : version == 2 ? 320 : 852;
        ByteArray payload;
        Take(payload, v7, 0, fixed);
        // Version 7 takes everything after offset 852, including the process measurement section.
        Take(payload, v7, 852, version < 6 ? variableV1 : version == 6 ? variableV6 : v7.GetNumElements() - 852);
        ASSERT_TRUE(WriteRaw(k_szPath, QXKlv::FileVersion(version), payload));

        // Every version's limit table has two rows: the reader holds one process measurement.
        KlvSetup loaded;
        loaded.SetNumProcessMeas(1);
        ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
        EXPECT_EQ(loaded.GetLimit(1, 2, 2, 3), 8.5);
        // Each field is kept only from the version named in its check; older files give 4, 0, 800
        // and an empty label.
        EXPECT_EQ(loaded.GetIntegUnits(1), version >= 3 ? 6 : 4);
        EXPECT_EQ(loaded.GetIntegDetection(2), version >= 5 ? 5 : 0);
        EXPECT_EQ(loaded.GetNumLines(), version >= 6 ? 1600 : 800);
        EXPECT_EQ(loaded.GetProcessMeasLabel(0), QXLib::Str(version >= 7 ? L"Flow" : L""));
    }
}

TEST_F(QXKlvSetupFile, UncompressedBodyIsReadWhenItsDigestFits)
{
    KlvSetup source;
    source.SetAuxText(L"plain");
    ASSERT_TRUE(source.SaveToFile(k_szPath));
    const ByteArray payload = PayloadOf(k_szPath);
    QXKlv::FileHeader header;
    // The header is built for this payload, then marked uncompressed so the body is the payload
    // bytes themselves; the load succeeds because the digest still matches.
    ASSERT_TRUE(QXKlv::MakeHeader(0x01000007, 0, payload, header));
    header.m_dwCompressed = 0;
    ASSERT_TRUE(QXKlv::WriteContainerFile(k_szPath, header, payload));

    KlvSetup loaded;
    ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    EXPECT_EQ(loaded.GetAuxText(), QXLib::Str(L"plain"));
}

TEST_F(QXKlvSetupFile, MissingFileGivesOne)
{
    // No file has been written at the path in this test, so opening fails and the setup keeps its
    // fields.
    ExpectRefused(QXKlv::eFileCannotOpen);
}

TEST_F(QXKlvSetupFile, DamagedContainerGivesItsCode)
{
    const std::string good = SavedDefault();
    struct Case { const char* name; std::string bytes; int code; };
    std::string badVersionLow = good;
    // Versions 1 through 7 load in the tests above; 0x01000000 and 0x01000100 fall outside that
    // range.
    PutU32At(badVersionLow, 0, 0x01000000);
    std::string badVersionHigh = good;
    PutU32At(badVersionHigh, 0, 0x01000100);
    std::string badDigest = good;
    // Flipping one bit of byte 25 is enough to fail the digest check.
    badDigest[25] = static_cast<char>(badDigest[25] ^ 0x01);
    std::string hugeSize = good;
    // A payload size of 0xFFFFFFF0 is reported as a failure to inflate.
    PutU32At(hugeSize, 4, 0xFFFFFFF0u);
    std::string badBody = good;
    // Bytes 40 to 59 are XORed with 0x5A so the compressed body no longer inflates.
    for (size_t i = 40; i < 60 && i < badBody.size(); ++i)
        badBody[i] = static_cast<char>(badBody[i] ^ 0x5A);
    const Case cases[] = {
        {"short header", good.substr(0, 20), QXKlv::eFileCannotRead},
        {"version 0", badVersionLow, QXKlv::eFileBadVersion},
        {"version 0x100", badVersionHigh, QXKlv::eFileBadVersion},
        {"wrong digest", badDigest, QXKlv::eFileBadPayload},
        {"absurd payload size", hugeSize, QXKlv::eFileCannotInflate},
        {"truncated body", good.substr(0, good.size() - 10), QXKlv::eFileCannotInflate},
        {"corrupt zlib body", badBody, QXKlv::eFileCannotInflate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(k_szPath, c.bytes);
        ExpectRefused(c.code);
    }
}

TEST_F(QXKlvSetupFile, DamagedPayloadGivesSixAndChangesNothing)
{
    KlvSetup source;
    // A one-byte picture gives the payload a picture section, so the picture-size case has a real
    // field to corrupt.
    source.SetPicture([] { ByteArray b; b.Append(static_cast<unsigned char>(1)); return b; }(), 1);
    ASSERT_TRUE(source.SaveToFile(k_szPath));
    const ByteArray good = PayloadOf(k_szPath);

    struct Case { const char* name; int offset; u32 value; };
    // Offsets are into the version 7 payload: 20 locations, 24 grades, 28 bands, 32 picture size,
    // 416 process measurements and 8 directions. Locations above the 1000 the setup accepts,
    // counts that push a table past the payload's end, a negative band count, 101 process
    // measurements and zero directions all give eFileBadPayload.
    const Case cases[] = {
        {"locations above the model limit", 20, 5000},
        {"grades beyond the payload", 24, 0x00100000},
        {"negative band count", 28, 0x80000000u},
        {"picture beyond the payload", 32, 0x7FFFFFF0},
        {"process measurements above the limit", 416, 101},
        {"no direction", 8, 0},
        {"limit table beyond the payload", 20, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray bad = good;
        PutU32(bad, c.offset, c.value);
        ASSERT_TRUE(WriteRaw(k_szPath, 0x01000007, bad));
        ExpectRefused(QXKlv::eFileBadPayload);
    }

    SCOPED_TRACE("payload ends inside the limit table");
    ByteArray cut;
    // The cut keeps the fixed part, the 3 grade labels and the 4 bands, then only 20 bytes of
    // limits.
    Take(cut, good, 0, 852 + 3 * 512 + 4 * 528 + 20);
    ASSERT_TRUE(WriteRaw(k_szPath, 0x01000007, cut));
    ExpectRefused(QXKlv::eFileBadPayload);
}

TEST_F(QXKlvSetupFile, FailedSaveKeepsTheEarlierFile)
{
    const std::string before = SavedDefault();
    KlvSetup changed;
    FillRich(changed);
    // With a budget of one allocation the save fails; the setup's file name stays empty and the
    // earlier file's bytes are unchanged.
    QXLib::Mem::Instance()->FailAllocationAfter(1);
    EXPECT_FALSE(changed.SaveToFile(k_szPath));
    QXLib::Mem::Instance()->FailAllocationAfter(0);
    EXPECT_EQ(changed.GetFileName(), QXLib::Str(L""));
    EXPECT_EQ(Read(k_szPath), before);

    EXPECT_FALSE(changed.SaveToFile(L"\\Storage Card\\Setups\\Pump.ccs")); // no card
}

TEST_F(QXKlvSetupFile, DigestKeyComesFromTheSettings)
{
    QXSetupManager* store = QXSetupManager::Instance();
    // With no key in the settings, the digest key is empty.
    EXPECT_EQ(QXKlv::GetDigestKey(), QXLib::Str(L""));

    store->SetItem(QXKlv::k_szDigestKeySetting, L"site key", 3);
    KlvSetup keyed;
    const bool saved = keyed.SaveToFile(k_szPath);
    // The key is cleared right after the save, so the first load below runs without it.
    store->SetItem(QXKlv::k_szDigestKeySetting, L"", 3);
    ASSERT_TRUE(saved);

    KlvSetup loaded;
    // A file digested with a key fails under the empty key and loads once the same key is back;
    // clearing it afterwards restores the empty default for later tests.
    EXPECT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileBadPayload);
    store->SetItem(QXKlv::k_szDigestKeySetting, L"site key", 3);
    EXPECT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    store->SetItem(QXKlv::k_szDigestKeySetting, L"", 3);
}

TEST_F(QXKlvSetupFile, PictureComesFromABitmapFile)
{
    // The bitmap file has an upper-case extension and starts with BM, while the other file is
    // named .png.
    Write(L"\\Internal Disk\\Setups\\Pump.BMP", std::string("BM\x01", 3));
    Write(L"\\Internal Disk\\Setups\\Pump.png", "PNG");
    KlvSetup setup;
    EXPECT_FALSE(setup.LoadPicture(L"\\Internal Disk\\Setups\\Pump.png"));
    EXPECT_FALSE(setup.LoadPicture(L"\\Internal Disk\\Setups\\Missing.bmp"));
    EXPECT_FALSE(setup.HasPicture());
    // The bitmap file is taken byte for byte as the picture, and the valid flag reads 1.
    ASSERT_TRUE(setup.LoadPicture(L"\\Internal Disk\\Setups\\Pump.BMP"));
    ByteArray bytes;
    int valid = 0;
    ASSERT_TRUE(setup.GetPicture(bytes, valid));
    EXPECT_EQ(bytes.GetNumElements(), 3);
    EXPECT_EQ(bytes[2], 0x01);
    EXPECT_EQ(valid, 1);
}
