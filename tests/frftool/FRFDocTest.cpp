/*
 * Tests FRFDoc's channel file-name rules, the sizing of its per-channel arrays, and the saving and
 * loading of one file per response channel. The fixture resets the singletons and picks the FRF
 * module before each test, so every test's parameter set starts from defaults. TearDown puts
 * single-channel input back before the next reset. SaveGroup fills a document, marks each
 * channel's point 1 with its own value and writes each channel through BuildSaveFileName.
 */
#include <gtest/gtest.h>

#include "DataAcquisition.h"
#include "FRFDoc.h"
#include "FRFParams.h"
#include "QXFRFFile.h"
#include "QXFileMgr.h"
#include "QXLibFileSys.h"
#include "QXLibSingleton.h"
#include "TestSupport.h"
#include "ViewOptionHandler.h"

using namespace FRFTool;

TEST(FRFDoc, ChannelFileNames)
{
    // "AX.csv" is refused while "0007Y.csv" is accepted, so the rule is more than a letter before
    // the extension.
    for (const wchar_t* name : {L"A.csv", L"-X", L"AX.csv"})
        EXPECT_FALSE(FRFDoc::IsChannelFileName(name));
    for (const wchar_t* name : {L"A-X.csv", L"dir\\A-Z.csv", L"0007Y.csv"})
        EXPECT_TRUE(FRFDoc::IsChannelFileName(name));
    EXPECT_EQ(FRFDoc::GetChannelFromFileName(L"\\a\\Beam-Y.csv"), 1);
    EXPECT_EQ(FRFDoc::GetChannelLetter(2), QXLib::Str(L"Z"));
    // A channel beyond Z still yields a letter, here "X".
    EXPECT_EQ(FRFDoc::GetChannelLetter(7), QXLib::Str(L"X"));
    // The folder keeps its trailing backslash, so a file name can be appended directly.
    EXPECT_EQ(FRFDoc::GetFolderOfPath(L"\\Storage Card\\FRF\\Beam-Y.csv"), QXLib::Str(L"\\Storage Card\\FRF\\"));
}

// A sibling has the same title and extension, compared without case, and one other letter of X, Y
// or Z.
TEST(FRFDoc, SiblingsAreTheSameTitleWithAnotherLetterOnly)
{
    const QXLib::Str group = L"\\Storage Card\\FRF\\Beam-Y.csv";
    EXPECT_TRUE(FRFDoc::IsSiblingName(group, L"Beam-X.csv"));
    EXPECT_TRUE(FRFDoc::IsSiblingName(group, L"beam-z.CSV"));
    EXPECT_FALSE(FRFDoc::IsSiblingName(group, L"Beam-Q.csv"));
    EXPECT_FALSE(FRFDoc::IsSiblingName(group, L"Beam-XX.csv"));
    EXPECT_FALSE(FRFDoc::IsSiblingName(group, L"Beam2-X.csv"));
    EXPECT_FALSE(FRFDoc::IsSiblingName(group, L"Beam-X.txt"));
}

TEST(FRFDoc, NumLinesSizesTheChannelsAsked)
{
    QXFileMgr::SetModuleId(QXFileMgr::eModuleFRF);
    FRFDoc doc;
    // Two channels at 400 lines give 401 elements each, and channel 2 stays empty; the 250-line
    // document below holds 250.
    doc.SetNumLines(2, 400);
    EXPECT_EQ(doc.GetMagnitude(0).GetNumElements(), 401);
    EXPECT_EQ(doc.GetCoherence(1).GetNumElements(), 401);
    EXPECT_EQ(doc.GetPhase(2).GetNumElements(), 0);
    FRFDoc other;
    other.SetNumLines(3, 250);
    EXPECT_EQ(other.GetMagnitude(2).GetNumElements(), 250);
    // The last-measurement path is fixed, whatever the document holds.
    EXPECT_EQ(doc.GetLastMeasPath(), QXLib::Str(L"\\Internal Disk\\System\\Extensions\\FRF\\FRF_LastMeast.csv"));
}

namespace {

// Measurement files of one group in \Internal Disk\FRF, written by the document as the file
// page saves them.
class FRFDocFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset comes first so GetParams returns a fresh parameter set, not one left by an earlier
        // test.
        QXLib::SingletonManager::Instance()->Reset();
        QXFileMgr::SetModuleId(QXFileMgr::eModuleFRF);
        QXLib::FileSys::CreateFolder(L"\\Internal Disk\\FRF");
        GetParams().m_nNumLines = 400;
    }
    void TearDown() override
    {
        GetParams().SetInputChannels(FRFParams::eCH1);
        QXLib::SingletonManager::Instance()->Reset();
    }
    // Saves the first `channels` response channels of a measurement under name.
    static void SaveGroup(const QXLib::Str& name, FRFParams::InputChannels choice, int channels)
    {
        GetParams().SetInputChannels(choice);
        FRFDoc doc;
        doc.SetNumLines(channels, 400);
        for (int c = 0; c < channels; ++c) {
            // Channel c gets 1000 (c + 1) at point 1, e.g. 2000 for Y, so the files can be told
            // apart.
            doc.GetMagnitude(c)[1] = 1000 * (c + 1);
            // ASSERT in a void helper leaves only the helper; the streamed c names the failing
            // channel.
            ASSERT_TRUE(doc.SaveDataFile(c, FRFDoc::BuildSaveFileName(c, name))) << c;
        }
    }
    static QXLib::Str Path(const wchar_t* name) { return QXLib::Str(L"\\Internal Disk\\FRF\\") + name; }

    QXTest::TempDeviceRoot root;
};

TEST_F(FRFDocFilesTest, AChannelWithoutPointsIsNotSavedAsAFile)
{
    // A two-channel group whose Y file is gone: reviewed and saved again, Y has nothing to save.
    SaveGroup(Path(L"Beam.csv"), FRFParams::eCH1CH2, 2);
    // Y's file is deleted so that loading X still yields a two-channel group whose Y channel has
    // no points.
    ASSERT_TRUE(QXLib::FileSys::DeleteFile(Path(L"Beam-Y.csv")));
    FRFDoc doc;
    ASSERT_TRUE(doc.LoadDataFile(Path(L"Beam-X.csv")));
    ASSERT_EQ(2, GetParams().GetNumResponseChannels());
    EXPECT_TRUE(doc.SaveDataFile(0, Path(L"Copy-X.csv")));
    QXTest::LogCapture log;
    // The empty channel fails, logs and writes no file, while X was saved.
    EXPECT_FALSE(doc.SaveDataFile(1, Path(L"Copy-Y.csv")));
    EXPECT_TRUE(log.Contains("No data for channel 1"));
    EXPECT_FALSE(QXLib::FileSys::Exists(Path(L"Copy-Y.csv")));
    EXPECT_TRUE(QXLib::FileSys::Exists(Path(L"Copy-X.csv")));
}

TEST_F(FRFDocFilesTest, LoadingAChannelFileHandsItsChannelToTheViewOptions)
{
    SaveGroup(Path(L"Beam.csv"), FRFParams::eCH1CH2CH3, 3);
    ViewOptionHandler* handler = ViewOptionHandler::Instance();
    FRFDoc doc;

    // Whatever page shows the file next opens on its channel, once.
    ASSERT_TRUE(doc.LoadDataFile(Path(L"Beam-Z.csv")));
    // The channel handed over is used once; the second call falls back to channel 1.
    handler->InitTraceViewOption();
    EXPECT_EQ(ViewOptionHandler::eFrfCh3, handler->GetTraceViewOption());
    handler->InitTraceViewOption();
    EXPECT_EQ(ViewOptionHandler::eFrfCh1, handler->GetTraceViewOption());

    ASSERT_TRUE(doc.LoadDataFile(Path(L"Beam-Y.csv")));
    handler->InitTraceViewOption();
    EXPECT_EQ(ViewOptionHandler::eFrfCh2, handler->GetTraceViewOption());

    // A file that could not be loaded hands nothing over.
    EXPECT_FALSE(doc.LoadDataFile(Path(L"Gone-Z.csv")));
    handler->InitTraceViewOption();
    EXPECT_EQ(ViewOptionHandler::eFrfCh1, handler->GetTraceViewOption());
}

} // namespace

TEST_F(FRFDocFilesTest, ASavedChannelIsNamedInItsFileAndTheParameterSetStaysAsItWas)
{
    GetParams().SetInputChannels(FRFParams::eCH1CH2);
    GetParams().m_eInput = static_cast<DataAcquisition::Input>(0);
    FRFDoc doc;
    doc.SetNumLines(2, 400);
    doc.GetMagnitude(1)[1] = 1000;
    const QXLib::Str path = Path(L"Beam-Y.csv");
    ASSERT_TRUE(doc.SaveDataFile(1, path));
    // The global parameter set keeps input 0 although the file was written for channel 1.
    EXPECT_EQ(0, static_cast<int>(GetParams().m_eInput));

    FRFParams read;
    QXLib::Array<double> points, magnitude, phase, coherence;
    QXFRFFile file(L"FRF");
    ASSERT_TRUE(file.Read(path, read, points, magnitude, phase, coherence));
    EXPECT_EQ(1, static_cast<int>(read.m_eInput)) << "the file is channel Y's";
    // The file holds stored counts times GetMagnitudeScale, here 1000 counts at point 1.
    EXPECT_NEAR(1000 * doc.GetMagnitudeScale(1), magnitude[1], 1e-6) << "and holds its points";
}
