// The FRF file page driven by keys through the whole program: a stored measurement reviewed
// and saved again, over its own file and as a group with a channel file missing.

#include <filesystem>
#include <string>

#include "FRFParams.h"
#include "FrfPageRun.h"
#include "QXFRFFile.h"
#include "QXLibDevicePath.h"

using namespace FRFTool;
namespace fs = std::filesystem;

namespace {

class FrfFilePageRun : public FrfPageRun {
protected:
    FrfFilePageRun() : FrfPageRun("file_page") {}

    // A measurement of 401 points in \Internal Disk\FRF, written as another program run left it,
    // its header claiming `lines`.
    void StoreMeasurement(const wchar_t* name, FRFParams::InputChannels channels, int lines = 400)
    {
        fs::create_directories(DeviceRoot() / "Internal Disk" / "FRF");
        QXLib::DeviceRoot::Set(DeviceRoot());
        FRFParams params;
        params.SetInputChannels(channels);
        params.m_nNumLines = lines;
        QXLib::Array<long> counts;
        counts.SetNumElements(401);
        counts.FillWith(4194304);
        QXFRFFile file(L"Earlier");
        ASSERT_TRUE(file.WriteScaled(QXLib::Str(L"\\Internal Disk\\FRF\\") + name, params, counts, counts, counts,
                                     1.0 / 8388607.0, 180.0 / 8388607.0, 1.0 / 8388607.0));
    }
    fs::path Stored(const char* name) const { return DeviceRoot() / "Internal Disk" / "FRF" / name; }
};

// Review the stored Beam, then Save: the file page in its save-measurement mode.
const char* const k_szReviewAndSave = "key F3\nkey Down\nkey Fire\nkey Fire\n";
// The entry "Beam" below "<New file>" and "<All>", chosen.
const char* const k_szChooseBeam = "key Down\nkey Down\nkey Fire\n";
const char* const k_szOverwriteQuestion = "The file exists. Overwrite it?";
const char* const k_szNotSaved = "The file could not be saved.";

// The question left open by a power cycle keeps the file and reports nothing; No keeps it too.
TEST_F(FrfFilePageRun, OnlyYesOverwritesAStoredMeasurement)
{
    StoreMeasurement(L"Beam.csv", FRFParams::eCH1);
    const std::string before = ReadText(Stored("Beam.csv"));
    std::string script = std::string(k_szReviewAndSave) + k_szChooseBeam + "tree asked.txt\n";
    script += "power-cycle\ntree cycled.txt\nshot cycled.png\n";
    script += "key Fire\ntree again.txt\nkey F4\ntree declined.txt\nkey Fire\ntree kept.txt\n";
    ASSERT_EQ(0, Run(script));

    EXPECT_NE(std::string::npos, ReadText(Out() / "asked.txt").find(k_szOverwriteQuestion));
    const std::string cycled = ReadText(Out() / "cycled.txt");
    EXPECT_EQ(std::string::npos, cycled.find("object=QueryDlg")) << cycled;
    EXPECT_NE(std::string::npos, cycled.find("object=FRFTool::DlgFRFFileMgr id=0 text=\"Save Measurement\""));
    EXPECT_NE(std::string::npos, ReadText(Out() / "again.txt").find(k_szOverwriteQuestion));
    EXPECT_NE(std::string::npos, ReadText(Out() / "declined.txt").find(k_szNotSaved));
    EXPECT_EQ(std::string::npos, ReadText(Out() / "kept.txt").find("object=QueryDlg"));
    EXPECT_EQ(before, ReadText(Stored("Beam.csv")));
}

// Yes to the one question writes the file and the main menu follows: no second question.
TEST_F(FrfFilePageRun, OneQuestionPerSave)
{
    StoreMeasurement(L"Beam.csv", FRFParams::eCH1);
    std::string script = std::string(k_szReviewAndSave) + k_szChooseBeam + "tree asked.txt\n";
    script += "key F3\ntree saved.txt\n";
    ASSERT_EQ(0, Run(script));

    EXPECT_NE(std::string::npos, ReadText(Out() / "asked.txt").find(k_szOverwriteQuestion));
    const std::string saved = ReadText(Out() / "saved.txt");
    EXPECT_EQ(std::string::npos, saved.find("object=QueryDlg")) << saved;
    EXPECT_NE(std::string::npos, saved.find("object=FRFTool::DlgMain"));
    const std::string file = ReadText(Stored("Beam.csv"));
    EXPECT_NE(std::string::npos, file.find("Application,FRF,")) << "written by this run";
}

// A two-channel measurement whose Y file is gone: saved under a new name, only X is written,
// and the save is reported as failed.
TEST_F(FrfFilePageRun, AChannelWithoutItsFileIsNotSavedAsEmpty)
{
    StoreMeasurement(L"Beam-X.csv", FRFParams::eCH1CH2);
    std::string script = "key F3\nkey Down\nkey Fire\ntree review.txt\nkey Fire\n";
    script += "key Fire\nkey Fire\ntree failed.txt\nshot failed.png\nkey Fire\ntree stayed.txt\n";
    ASSERT_EQ(0, Run(script));

    EXPECT_NE(std::string::npos, ReadText(Out() / "review.txt").find("object=FRFTool::DlgReview"));
    EXPECT_NE(std::string::npos, ReadText(Out() / "failed.txt").find(k_szNotSaved));
    EXPECT_NE(std::string::npos, ReadText(Out() / "stayed.txt").find("object=FRFTool::DlgFRFFileMgr"));
    int x = 0, y = 0;
    for (const auto& entry : fs::directory_iterator(DeviceRoot() / "Internal Disk" / "FRF")) {
        const std::string name = entry.path().filename().string();
        if (name == "Beam-X.csv")
            continue;
        x += name.ends_with("-X.csv");
        y += name.ends_with("-Y.csv");
    }
    EXPECT_EQ(1, x);
    EXPECT_EQ(0, y);
}

// A header claiming 99,999,999 lines: refused with the damaged-file message, nothing sized.
TEST_F(FrfFilePageRun, AFileClaimingMoreLinesThanCanBeMeasuredIsRefused)
{
    StoreMeasurement(L"Huge.csv", FRFParams::eCH1, 99999999);
    ASSERT_EQ(0, Run("key F3\nkey Down\nkey Fire\ntree refused.txt\nshot refused.png\nkey Fire\ntree stayed.txt\n"));
    EXPECT_NE(std::string::npos, ReadText(Out() / "refused.txt")
                                     .find("The file could not be read. It may be damaged or not an FRF file."));
    const std::string stayed = ReadText(Out() / "stayed.txt");
    EXPECT_NE(std::string::npos, stayed.find("object=FRFTool::DlgFRFFileMgr id=0 text=\"Review\""));
    EXPECT_EQ(std::string::npos, stayed.find("object=QueryDlg"));
}

} // namespace
