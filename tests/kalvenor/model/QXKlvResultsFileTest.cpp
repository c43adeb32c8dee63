// The ".ccr" file: save and load, size-only save and the estimate, older versions, the file's
// own direction count, and corrupt files leaving the caller's results as they were.

#include <gtest/gtest.h>

#include "QXKlvFileTestHelpers.h"
#include "QXKlvResults.h"
#include "QXLibFileSys.h"
#include "QXLibMem.h"

using QXKlv::ByteArray;
using QXKlv::Results;
using KlvSetup = QXKlv::Setup;
using QXKlv::u32;

namespace {

// Every Results object is made with this folder, and the tests save and load the one job file
// inside it.
const wchar_t* const k_szPath = L"\\Internal Disk\\Analyser\\Kalv\\Job.ccr";
const wchar_t* const k_szFolder = L"\\Internal Disk\\Analyser\\Kalv";

// A job on 2 locations and 1 process measurement, partly measured.
void FillJob(Results& results)
{
    KlvSetup setup;
    setup.SetNumLocations(2);
    setup.SetNumProcessMeas(1);
    setup.SetProcessMeasLabel(0, L"Pressure");
    setup.SetProcessMeasUnits(0, L"bar");
    setup.SetProcessMeasType(0, 1);
    setup.SetDirectionLabel(1, L"Radial");
    setup.SetGradeLabel(2, L"Alarm");
    setup.SetBandLabel(1, L"1x");
    setup.SetBandEnvBand(3, 4);
    setup.SetBandUnits(2, 6);
    setup.SetSensitivity(2, 50.0);
    ByteArray picture;
    picture.Append(static_cast<unsigned char>(7));
    picture.Append(static_cast<unsigned char>(9));
    setup.SetPicture(picture, 1);
    EXPECT_TRUE(setup.SaveToFile(L"\\Internal Disk\\Setups\\Job.ccs")); // the job's setup location
    results.SetSetup(setup);
    results.SetOperatorID(L"Tech 12");
    results.SetResult(0, 1, 2, 4.25, 1);
    results.SetResult(1, 2, 3, 0.5, 0);
    results.SkipMeasurement(1, 0);
    results.SetResult(2, 0, 0, 6.5, 2); // the process measurement
    results.SetLocationRunningSpeed(3, 1490.0);
}

class QXKlvResultsFile : public QXKlvTest::FileTest {
protected:
    // A fully filled job is loaded over, and the call must return code. The setup part, compared
    // through the KlvSetup cast against a copy made by assignment, must be unchanged, and so must
    // one result, the operator and one skipped state.
    void ExpectRefused(int code)
    {
        Results target(k_szFolder);
        FillJob(target);
        Results before(k_szFolder);
        before = target;
        EXPECT_EQ(target.LoadFromFile(k_szPath), code);
        EXPECT_TRUE(static_cast<const KlvSetup&>(target) == before);
        EXPECT_EQ(target.GetResult(0, 1, 2, nullptr), 4.25);
        EXPECT_EQ(target.GetOperatorID(), QXLib::Str(L"Tech 12"));
        EXPECT_TRUE(target.IsSkipped(1, 0));
    }

    ByteArray SavedPayload()
    {
        Results results(k_szFolder);
        FillJob(results);
        EXPECT_TRUE(results.SaveToFile(k_szPath, nullptr));
        return PayloadOf(k_szPath);
    }
};

} // namespace

TEST_F(QXKlvResultsFile, SaveAndLoadGiveTheSameJob)
{
    Results saved(k_szFolder);
    FillJob(saved);
    ASSERT_TRUE(saved.SaveToFile(k_szPath, nullptr));
    EXPECT_EQ(saved.GetFileName(), QXLib::Str(k_szPath));

    Results loaded(k_szFolder);
    ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    EXPECT_EQ(loaded.GetFileName(), QXLib::Str(k_szPath));
    EXPECT_EQ(loaded.GetNumLocations(), 2);
    EXPECT_EQ(loaded.GetNumProcessMeas(), 1);
    // Rows 0 .. 2 cover both locations and the process row. Every direction and band is compared
    // on state, value and grade.
    for (int row = 0; row < 3; ++row)
        for (int dir = 0; dir < 3; ++dir) {
            EXPECT_EQ(loaded.GetState(row, dir), saved.GetState(row, dir));
            for (int band = 0; band < 4; ++band) {
                int a = 0, b = 0;
                EXPECT_EQ(loaded.GetResult(row, dir, band, &a), saved.GetResult(row, dir, band, &b));
                EXPECT_EQ(a, b);
            }
        }
    EXPECT_EQ(loaded.GetOperatorID(), QXLib::Str(L"Tech 12"));
    EXPECT_EQ(loaded.GetSetupLocation(), QXLib::Str(L"\\Internal Disk\\Setups\\Job.ccs"));
    EXPECT_EQ(loaded.GetLocationRunningSpeed(3), 1490.0);
    EXPECT_EQ(loaded.GetProcessMeasLabel(0), QXLib::Str(L"Pressure"));
    EXPECT_EQ(loaded.GetProcessMeasType(0), 1);
    EXPECT_EQ(loaded.GetDirectionLabel(1), QXLib::Str(L"Radial"));
    EXPECT_EQ(loaded.GetGradeLabel(2), QXLib::Str(L"Alarm"));
    EXPECT_EQ(loaded.GetBandEnvBand(3), 4);
    EXPECT_EQ(loaded.GetBandUnits(2), 6);
    EXPECT_EQ(loaded.GetSensitivity(2), 50.0);
    EXPECT_TRUE(loaded.HasPicture());
}

TEST_F(QXKlvResultsFile, SizeOnlySaveAndEstimate)
{
    Results results(k_szFolder);
    results.SetSetup(KlvSetup());
    int size = 0;
    // Given a size pointer, SaveToFile only computes the size. It succeeds even though the folder
    // "nowhere" does not exist, writes nothing and records no file name.
    ASSERT_TRUE(results.SaveToFile(L"\\Internal Disk\\nowhere\\x.ccr", &size));
    EXPECT_EQ(size, 21212);
    EXPECT_FALSE(QXLib::FileSys::Exists(L"\\Internal Disk\\nowhere\\x.ccr"));
    EXPECT_EQ(results.GetFileName(), QXLib::Str(L""));
    // The estimate starts at three quarters of the size-only save: 21212 * 3 / 4 = 15909.
    EXPECT_EQ(results.EstimateSizeOnDisk(), 21212 * 3 / 4);

    results.SetCsvExport();
    results.SetSpectrumStoreGrade(0);
    results.SetBandEnvBand(1, 2);
    const int expected = 21212 * 3 / 4 + 384 + 64 * 4 + 64 * 1 * 5 * 3 + 32 * 1 * (800 + 60) * 3 * 2;
    // CSV export, grade 0 spectrum storing and band 1 as an envelope band add terms to the 15909.
    // They sum to 15909 + 384 + 256 + 960 + 165120 = 182629.
    EXPECT_EQ(results.EstimateSizeOnDisk(), expected);
}

TEST_F(QXKlvResultsFile, EstimateDoesNotOverflow)
{
    KlvSetup setup;
    setup.SetNumLines(2000000000); // 32 x 1 row x 2e9 lines x 3 directions is far beyond an int
    setup.SetSpectrumStoreGrade(0);
    Results results(k_szFolder);
    results.SetSetup(setup);
    // 32 * 2e9 * 3 is far beyond an int, so the estimate saturates at 0x7FFFFFFF instead of
    // wrapping.
    EXPECT_EQ(results.EstimateSizeOnDisk(), 0x7FFFFFFF);
}

TEST_F(QXKlvResultsFile, FileDirectionCountDecidesTheStride)
{
    Results source(k_szFolder);
    KlvSetup triaxial; // one bit in the mask, three directions by the option
    triaxial.DisableDirection(1);
    triaxial.DisableDirection(2);
    triaxial.SetTriaxial();
    source.SetSetup(triaxial);
    // The mask enables one direction but the triaxial option makes three, so the file holds
    // direction 2.
    source.SetResult(0, 2, 1, 3.0, 1);
    ASSERT_TRUE(source.SaveToFile(k_szPath, nullptr));

    Results loaded(k_szFolder);
    KlvSetup single;
    single.DisableDirection(1);
    single.DisableDirection(2);
    loaded.SetSetup(single);
    // The loading object's single-direction setup is ignored, because the file's own direction
    // count sets the stride, and direction 2's result comes back.
    ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    EXPECT_TRUE(loaded.IsTriaxial());
    EXPECT_EQ(loaded.GetResult(0, 2, 1, nullptr), 3.0);
    EXPECT_TRUE(loaded.IsTaken(0, 2));

    // A count that neither the mask nor the triaxial option explains is corrupt.
    ByteArray bad = PayloadOf(k_szPath);
    // The direction count sits at offset 4. A value of 5 matches neither the mask's 1 nor the
    // triaxial 3.
    PutU32(bad, 4, 5);
    ASSERT_TRUE(WriteRaw(k_szPath, 0x01000004, bad));
    ExpectRefused(QXKlv::eFileBadPayload);
}

TEST_F(QXKlvResultsFile, Version0FileReadsIntoAFreshObject)
{
    // A job from before process measurements: 2 locations, 3 directions, 4 bands, 3 grades.
    Results source(k_szFolder);
    KlvSetup setup;
    setup.SetNumLocations(2);
    source.SetSetup(setup);
    source.SetResult(1, 2, 3, 0.5, 0);
    ASSERT_TRUE(source.SaveToFile(k_szPath, nullptr));
    const ByteArray v4 = PayloadOf(k_szPath);
    // Version 0: the fixed part without the process count, then values to picture (none).
    const int rows = 2, dirs = 3, bands = 4, grades = 3;
    // This traces to 8 * 24 + 512 * 3 + 516 * 4 + 4 * 6 = 192 + 1536 + 2064 + 24 = 3816 bytes.
    const int body = 8 * rows * dirs * bands + 512 * grades + 516 * bands + 4 * rows * dirs;
    ByteArray v0;
    Take(v0, v4, 0, 44);
    // Bytes 44 .. 47 hold the process count, which version 0 lacks, so they are skipped.
    Take(v0, v4, 48, body);
    ASSERT_TRUE(WriteRaw(k_szPath, 0x01000000, v0));

    // What the file lacks comes back at its defaults, not from the object read into.
    Results loaded(k_szFolder);
    KlvSetup held;
    held.SetNumProcessMeas(1);
    held.SetNumLocations(5);
    loaded.SetSetup(held);
    loaded.SetOperatorID(L"held");
    ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    // The 5 locations, 1 process measurement and operator "held" from the object read into are all
    // replaced.
    EXPECT_EQ(loaded.GetNumLocations(), 2);
    EXPECT_EQ(loaded.GetNumProcessMeas(), 0);
    EXPECT_EQ(loaded.GetOperatorID(), QXLib::Str(L""));
    EXPECT_EQ(loaded.GetResult(1, 2, 3, nullptr), 0.5);
}

TEST_F(QXKlvResultsFile, LoadTakesTheHeaderWordAndNothingOfTheOldObject)
{
    Results saved(k_szFolder);
    FillJob(saved);
    saved.SetHeaderWord(0x2A);
    ASSERT_TRUE(saved.SaveToFile(k_szPath, nullptr));

    Results loaded(k_szFolder);
    KlvSetup held;
    held.SetHeaderWord(0x55);
    held.SetLimit(0, 0, 0, 0, 9.0);
    held.SetDbScale();
    loaded.SetSetup(held);
    ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    // The header word comes from the file. The limit and dB scale, which the file does not hold,
    // go back to defaults instead of keeping 9.0 and dB.
    EXPECT_EQ(loaded.GetHeaderWord(), 0x2Au);
    EXPECT_EQ(loaded.GetLimit(0, 0, 0, 0), 0.0);
    EXPECT_FALSE(loaded.IsDbScale());

    // Saved again, the file is the same byte for byte.
    const std::string first = Read(k_szPath);
    ASSERT_TRUE(loaded.SaveToFile(k_szPath, nullptr));
    EXPECT_EQ(Read(k_szPath), first);
}

TEST_F(QXKlvResultsFile, LoadOnItsSetupTakesWhatTheFileLacksFromASetupOfTheSameShapeOnly)
{
    Results saved(k_szFolder);
    FillJob(saved);
    saved.SetHeaderWord(0x2A);
    ASSERT_TRUE(saved.SaveToFile(k_szPath, nullptr));
    KlvSetup taken; // the job's own setup, with what a results file does not hold
    ASSERT_EQ(taken.LoadFromFile(L"\\Internal Disk\\Setups\\Job.ccs"), QXKlv::eFileOk);
    taken.SetLimit(0, 0, 0, 0, 9.0);
    taken.SetDbScale();

    Results loaded(k_szFolder);
    // The given setup matches the file's shape, so the limit and dB scale the file lacks are taken
    // from it, while the header word still comes from the file.
    ASSERT_EQ(loaded.LoadFromFileOnSetup(k_szPath, taken), QXKlv::eFileOk);
    EXPECT_EQ(loaded.GetHeaderWord(), 0x2Au);
    EXPECT_EQ(loaded.GetLimit(0, 0, 0, 0), 9.0);
    EXPECT_TRUE(loaded.IsDbScale());

    // A setup of another shape is not used: the file alone decides.
    KlvSetup other;
    ASSERT_EQ(other.LoadFromFile(L"\\Internal Disk\\Setups\\Job.ccs"), QXKlv::eFileOk);
    other.SetNumLocations(other.GetNumLocations() + 1);
    other.SetDbScale();
    Results plain(k_szFolder);
    // This setup has one location more, so it is not used. The dB scale stays off and the location
    // count comes from the file.
    ASSERT_EQ(plain.LoadFromFileOnSetup(k_szPath, other), QXKlv::eFileOk);
    EXPECT_FALSE(plain.IsDbScale());
    EXPECT_EQ(plain.GetNumLocations(), taken.GetNumLocations());

    // A refused file changes nothing.
    ASSERT_TRUE(WriteRaw(k_szPath, 0x01000004, ByteArray()));
    EXPECT_NE(loaded.LoadFromFileOnSetup(k_szPath, taken), QXKlv::eFileOk);
    EXPECT_EQ(loaded.GetLimit(0, 0, 0, 0), 9.0);
}

TEST_F(QXKlvResultsFile, CountsBackedByFewBytesAskForLittleMemory)
{
    // 4096 grades and 4096 bands on one location and direction: a payload of about 4 MB.
    // The ".ccr" holds no limits, so no limit table of 4096 x 4096 values may be sized.
    const int bands = 4096, grades = 4096;
    // Values are placed at 4-byte offsets 0 .. 44: directions 1 at 4, locations 1 at 8, bands at
    // 12, grades at 20, picture 0 at 36 and process count 0 at 44.
    const u32 fixed[] = {1, 1, 1, static_cast<u32>(bands), 1, static_cast<u32>(grades), 1, 0, 0, 0, 0, 0};
    const int rest = 8 * bands + 512 * grades + 516 * bands + 4 + 32 * 512 + 512 + 8 + 512 + 4;
    ByteArray p;
    ASSERT_TRUE(p.SetNumElements(48 + rest));
    p.FillWith(0);
    for (int f = 0; f < 12; ++f)
        PutU32(p, 4 * f, fixed[f]);
    ASSERT_TRUE(WriteRaw(k_szPath, 0x01000004, p));

    const std::size_t before = QXLib::Mem::Instance()->GetBytesAllocated();
    Results loaded(k_szFolder);
    ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    EXPECT_EQ(loaded.GetNumGrades(), grades);
    EXPECT_EQ(loaded.GetNumBands(), bands);
    // A table of 4096 x 4096 limits is 16,777,216 values, so allocating well under 16 MiB shows
    // that none was sized.
    EXPECT_LT(QXLib::Mem::Instance()->GetBytesAllocated() - before, 16u * 1024u * 1024u);
}

TEST_F(QXKlvResultsFile, Version2FileHasProcessMeasurementsRightAfterTheSensitivities)
{
    const ByteArray v4 = SavedPayload();
    // Up to the sensitivities, then the process sections; no setup location, no speeds.
    const int upToSensitivities = 48 + 8 * 3 * 3 * 4 + 512 * 3 + 516 * 4 + 4 * 3 * 3 + 2 + 32 * 512 + 512 + 8;
    const int process = 1036 * 1;
    ByteArray v2;
    Take(v2, v4, 0, upToSensitivities);
    // The 512 bytes after the sensitivities, the setup location, are dropped, followed by the
    // 1036-byte section for the single process measurement. The speeds after that are left out
    // too.
    Take(v2, v4, upToSensitivities + 512, process);
    ASSERT_TRUE(WriteRaw(k_szPath, 0x01000002, v2));

    Results loaded(k_szFolder);
    ASSERT_EQ(loaded.LoadFromFile(k_szPath), QXKlv::eFileOk);
    EXPECT_EQ(loaded.GetSetupLocation(), QXLib::Str(L""));
    EXPECT_EQ(loaded.GetProcessMeasLabel(0), QXLib::Str(L"Pressure"));
    EXPECT_EQ(loaded.GetProcessMeasUnits(0), QXLib::Str(L"bar"));
    int grade = 0;
    EXPECT_EQ(loaded.GetResult(2, 0, 0, &grade), 6.5);
    EXPECT_EQ(grade, 2);
    // Version 2 holds no speeds, so the 1490 saved for index 3 reads back as 0.
    EXPECT_EQ(loaded.GetLocationRunningSpeed(3), 0.0);
}

TEST_F(QXKlvResultsFile, CorruptFilesGiveTheirCodeAndChangeNothing)
{
    // No file has been written yet, so the load cannot open it.
    ExpectRefused(QXKlv::eFileCannotOpen);

    const ByteArray good = SavedPayload();
    const std::string bytes = Read(k_szPath);
    std::string version5 = bytes;
    // The container's version word is at byte 0, and 0x01000005 is refused as a bad version.
    PutU32At(version5, 0, 0x01000005);
    std::string digest = bytes;
    // Flipping the top bit of byte 30 leaves the sizes readable, but the check fails and the load
    // returns bad payload.
    digest[30] = static_cast<char>(digest[30] ^ 0x80);
    struct Case { const char* name; std::string bytes; int code; };
    const Case cases[] = {
        {"version 5", version5, QXKlv::eFileBadVersion},
        {"wrong digest", digest, QXKlv::eFileBadPayload},
        {"truncated header", bytes.substr(0, 35), QXKlv::eFileCannotRead},
        {"truncated body", bytes.substr(0, bytes.size() / 2), QXKlv::eFileCannotInflate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(k_szPath, c.bytes);
        ExpectRefused(c.code);
    }

    struct Field { const char* name; int offset; u32 value; };
    const Field fields[] = {
        {"locations above the limit", 8, 1001},
        {"bands beyond the payload", 12, 0x01000000},
        {"grades beyond the payload", 20, 0x7FFFFFFF},
        {"picture beyond the payload", 36, 0x10000000},
        {"process measurements above the limit", 44, 500},
        {"direction count that fits nothing", 4, 0},
    };
    // Each field edit is rewrapped in a valid container, so only the payload's counts are wrong:
    // beyond its bytes, above a limit, or a direction count of 0.
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        ByteArray bad = good;
        PutU32(bad, f.offset, f.value);
        ASSERT_TRUE(WriteRaw(k_szPath, 0x01000004, bad));
        ExpectRefused(QXKlv::eFileBadPayload);
    }

    SCOPED_TRACE("payload ends before the running speeds");
    ByteArray cut;
    // Dropping the final 2 bytes cuts into the running speeds at the end of the payload.
    Take(cut, good, 0, good.GetNumElements() - 2);
    ASSERT_TRUE(WriteRaw(k_szPath, 0x01000004, cut));
    ExpectRefused(QXKlv::eFileBadPayload);
}

// The writer sizes the payload once, from the shape of the job: the size it reserves is the size
// it writes, for the picture in or out of the file and with or without process measurements.
TEST_F(QXKlvResultsFile, ThePayloadIsSizedOnceFromTheShapeOfTheJob)
{
    for (const bool withPicture : {false, true}) {
        Results job(k_szFolder);
        FillJob(job);
        withPicture ? job.SetPictureInResults() : job.ClearPictureInResults();
        ASSERT_TRUE(job.SaveToFile(k_szPath, nullptr));
        // ResultsPayloadBytes must equal the inflated payload length with the picture both left
        // out and stored in the file.
        EXPECT_EQ(PayloadOf(k_szPath).GetNumElements(), job.ResultsPayloadBytes()) << withPicture;
    }
    Results plain(k_szFolder);
    KlvSetup triaxial;
    triaxial.SetTriaxial();
    triaxial.SetNumLocations(40);
    triaxial.SetNumBands(9);
    plain.SetSetup(triaxial);
    ASSERT_TRUE(plain.SaveToFile(k_szPath, nullptr));
    // The size must also match for a 40-location, 9-band triaxial job with no process
    // measurements.
    EXPECT_EQ(PayloadOf(k_szPath).GetNumElements(), plain.ResultsPayloadBytes());
}
