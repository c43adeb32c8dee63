// Temporary spectrum files: names and their round trip, deletion, export names and folders.

#include <gtest/gtest.h>

#include "QXKlvResults.h"
#include "QXCommonSetup.h"
#include "QXKlvTempFileNames.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

using QXKlv::Results;
using KlvSetup = QXKlv::Setup;

namespace {

// Results folders on the internal disk and on the storage card; every expected path below is built
// from one of these two.
const wchar_t* const k_szInternal = L"\\Internal Disk\\Analyser\\Kalv";
const wchar_t* const k_szCard = L"\\Storage Card\\Analyser\\Kalv";

class QXKlvTempFiles : public ::testing::Test {
protected:
    // Temporary files go under the internal folder. The card is inserted so exports have somewhere
    // to copy to, and a test that needs it gone removes it itself.
    QXKlvTempFiles() : m_results(k_szInternal)
    {
        m_root.InsertCard(L"Storage Card");
        KlvSetup setup;
        // 120 locations covers location 101, the highest these tests reach.
        setup.SetNumLocations(120);
        m_results.SetSetup(setup);
    }
    // Writes a temporary file for a measurement and returns its path.
    QXLib::Str Spectrum(int envBand, int meas, const std::string& content = "spectrum")
    {
        // The name comes from the results object, so the file lands exactly where export and
        // deletion will look for it.
        const QXLib::Str path = m_results.GetTempFileName(envBand, meas);
        EXPECT_TRUE(m_root.WriteFile(path, content));
        return path;
    }
    bool Exists(const wchar_t* path) const { return QXLib::FileSys::Exists(path); }

    QXTest::TempDeviceRoot m_root;
    Results m_results;
};

} // namespace

TEST(QXKlvTempFileNames, RoundTripFromTheRight)
{
    struct Case { int location, dir, env; const wchar_t* name; };
    // Location is zero-padded to at least two digits, and direction and envelope band take two
    // digits each, so 100, 1, 2 gives 100, 01, 02. Parsing takes the last four digits as direction
    // and band and the rest as location.
    const Case cases[] = {
        {1, 2, 3, L"010203.tmp"}, {100, 1, 2, L"1000102.tmp"}, {1000, 31, 4, L"10003104.tmp"}, {7, 0, 0, L"070000.tmp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QXKlv::MakeTempFileName(c.location, c.dir, c.env), QXLib::Str(c.name));
        int location = 0, dir = 0, env = 0;
        ASSERT_TRUE(QXKlv::ParseTempFileName(c.name, location, dir, env)) << c.location;
        EXPECT_EQ(location, c.location);
        EXPECT_EQ(dir, c.dir);
        EXPECT_EQ(env, c.env);
    }
    int a = 0, b = 0, c = 0;
    // Each of these must be rejected: letters in the stem, a five-digit stem, a non-tmp extension,
    // a sign, and an empty stem.
    for (const wchar_t* bad : {L"readme.tmp", L"01020.tmp", L"0102a3.tmp", L"010203.csv", L"+10203.tmp", L".tmp"})
        EXPECT_FALSE(QXKlv::ParseTempFileName(bad, a, b, c)) << QXLib::Str(bad).ToUtf8();
}

TEST(QXKlvTempFileNames, LabelsAreMadeSafeForFileNames)
{
    EXPECT_EQ(QXKlv::MakeFileNameSafe(L"Axial"), QXLib::Str(L"Axial"));
    // Each path separator and reserved character becomes an underscore, and so does a dot that
    // starts the text or follows a separator. Here ..\\..\\x gives _.__._x, so no .. component
    // survives.
    EXPECT_EQ(QXKlv::MakeFileNameSafe(L"..\\..\\x/y:z*?\"<>|"), QXLib::Str(L"_.__._x_y_z______"));
    // A tab is replaced as well.
    EXPECT_EQ(QXKlv::MakeFileNameSafe(L"a\tb"), QXLib::Str(L"a_b"));
}

TEST_F(QXKlvTempFiles, NamesFollowTheMeasurement)
{
    // The expected names fit meas = (location - 1) * 3 + direction, with the band as the last two
    // digits. Measurement 2 is location 1, direction 2; measurement 301 is location 101, direction
    // 1.
    EXPECT_EQ(m_results.GetTempFileName(3, 2), QXLib::Str(L"\\Internal Disk\\Analyser\\Kalv\\010203.tmp"));
    EXPECT_EQ(m_results.GetTempFileName(2, 301), QXLib::Str(L"\\Internal Disk\\Analyser\\Kalv\\1010102.tmp"));
    // By this point the results folder exists on disk.
    EXPECT_TRUE(QXLib::FileSys::IsFolder(k_szInternal));
}

TEST_F(QXKlvTempFiles, ExportNamesFromTheResultsFile)
{
    // The expected export names pair direction 0 with Horizontal, 1 with Vertical and 2 with
    // Axial, and band 0 adds no gE suffix.
    Spectrum(3, 2);  // location 1, Axial, gE3
    Spectrum(0, 0);  // location 1, Horizontal
    Spectrum(2, 298); // location 100, Vertical, gE2
    // A .tmp file whose name does not parse sits among the spectra.
    ASSERT_TRUE(m_root.WriteFile(L"\\Internal Disk\\Analyser\\Kalv\\readme.tmp", "x"));

    // Exports go to the folder of the storage holding the results file. Each is named from the
    // stem Pump7 plus location, direction label and band.
    EXPECT_TRUE(m_results.ExportTempFiles(L"\\Storage Card\\Jobs\\Pump7.ccr"));
    EXPECT_TRUE(Exists(L"\\Storage Card\\Analyser\\Kalv\\Pump7_Loc1_Axial_gE3.csv"));
    EXPECT_TRUE(Exists(L"\\Storage Card\\Analyser\\Kalv\\Pump7_Loc1_Horizontal.csv"));
    EXPECT_TRUE(Exists(L"\\Storage Card\\Analyser\\Kalv\\Pump7_Loc100_Vertical_gE2.csv"));
    EXPECT_EQ(m_root.ReadFile(L"\\Storage Card\\Analyser\\Kalv\\Pump7_Loc1_Horizontal.csv"), "spectrum");

    // Saved again: the next free numbers.
    EXPECT_TRUE(m_results.ExportTempFiles(L"\\Storage Card\\Jobs\\Pump7.ccr"));
    // The second export took the suffix (1), so this third one must move on to (2).
    EXPECT_TRUE(m_results.ExportTempFiles(L"\\Storage Card\\Jobs\\Pump7.ccr"));
    EXPECT_TRUE(Exists(L"\\Storage Card\\Analyser\\Kalv\\Pump7_Loc1_Horizontal(1).csv"));
    EXPECT_TRUE(Exists(L"\\Storage Card\\Analyser\\Kalv\\Pump7_Loc1_Horizontal(2).csv"));

    // Deletion clears every .tmp file in the folder, including the one whose name does not parse.
    Results::DeleteTempFiles(k_szInternal);
    EXPECT_FALSE(Exists(L"\\Internal Disk\\Analyser\\Kalv\\010203.tmp"));
    EXPECT_FALSE(Exists(L"\\Internal Disk\\Analyser\\Kalv\\readme.tmp"));
}

TEST_F(QXKlvTempFiles, ExportFolderByStorage)
{
    // A results file on the card exports to the card folder; one on the internal disk exports to
    // the internal folder.
    EXPECT_EQ(m_results.GetExportFolder(L"\\Storage Card\\a.ccr"), QXLib::Str(k_szCard));
    EXPECT_EQ(m_results.GetExportFolder(L"\\Internal Disk\\a.ccr"), QXLib::Str(k_szInternal));
    // A results object kept on the card still sends an SD Card path to the card folder.
    Results cardResults(L"\\Storage Card\\Analyser\\Kalv");
    EXPECT_EQ(cardResults.GetExportFolder(L"\\SD Card\\Jobs\\a.ccr"), QXLib::Str(k_szCard));
    // The card folder exists afterwards.
    EXPECT_TRUE(QXLib::FileSys::IsFolder(k_szCard));
}

TEST_F(QXKlvTempFiles, DirectionLabelCannotLeaveTheFolder)
{
    KlvSetup setup;
    setup.SetDirectionLabel(0, L"..\\..\\Windows");
    m_results.SetSetup(setup);
    Spectrum(0, 0);
    EXPECT_TRUE(m_results.ExportTempFiles(L"\\Internal Disk\\Jobs\\J.ccr"));
    // The label gets the same cleaning as MakeFileNameSafe: ..\\..\\Windows becomes _.__._Windows,
    // so the file stays in the export folder.
    EXPECT_TRUE(Exists(L"\\Internal Disk\\Analyser\\Kalv\\J_Loc1__.__._Windows.csv"));
}

TEST_F(QXKlvTempFiles, AFailedCopyIsReported)
{
    Spectrum(0, 0);
    // With the card gone, the copy cannot be made.
    m_root.RemoveCard(L"Storage Card");
    EXPECT_FALSE(m_results.ExportTempFiles(L"\\Storage Card\\Jobs\\J.ccr"));
    // A failed export leaves the temporary file in place.
    EXPECT_TRUE(Exists(L"\\Internal Disk\\Analyser\\Kalv\\010000.tmp"));
}

TEST_F(QXKlvTempFiles, ActiveStorageChoosesTheResultsFolder)
{
    QXCommonSetup* common = QXCommonSetup::Instance();
    // Only the card setting selects the card folder; both the SD card and internal settings lead
    // to the internal folder.
    common->SetActiveMemory(QXCommonSetup::eMemoryCard);
    EXPECT_EQ(Results::GetActiveResultsFolder(), QXLib::Str(k_szCard));
    common->SetActiveMemory(QXCommonSetup::eMemorySDCard);
    EXPECT_EQ(Results::GetActiveResultsFolder(), QXLib::Str(k_szInternal));
    common->SetActiveMemory(QXCommonSetup::eMemoryInternal);
    EXPECT_EQ(Results::GetActiveResultsFolder(), QXLib::Str(k_szInternal));
}
