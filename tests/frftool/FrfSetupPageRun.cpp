// The FRF setup page driven by keys through the whole program, headless on the virtual clock:
// an item changed in the list reaches the parameter set, the setup saved through the file page
// holds it when read back, and the page comes back titled with the saved name.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FRFParams.h"
#include "FrfPageRun.h"
#include "QXFRFFile.h"
#include "QXLibDevicePath.h"

using namespace FRFTool;

namespace fs = std::filesystem;

namespace {

// Rows of the bundled "Beam" setup's list (hammer mode, details off).
constexpr int k_nExcitationRow = 1;
constexpr int k_nAveragesRow = 14;

// The parameters the last measurement was started with, as the program kept them.
bool ReadLastMeasurementParams(const fs::path& deviceRoot, FRFParams& params)
{
    QXLib::DeviceRoot::Set(deviceRoot);
    QXFRFFile file(L"FRF");
    QXLib::Array<double> points, magnitude, phase, coherence;
    return file.Read(L"\\Internal Disk\\System\\Extensions\\FRF\\FRF_LastMeast.csv", params, points, magnitude,
                     phase, coherence);
}

class FrfSetupPageRun : public FrfPageRun {
protected:
    FrfSetupPageRun() : FrfPageRun("setup_page") {}
};

TEST_F(FrfSetupPageRun, ChangedItemsAreSavedAsASetupAndReadBack)
{
    std::string script = "key Right\nkey F2\ntree setup.txt\n";
    script += Keys("Down", k_nAveragesRow) + "type 12\nkey Enter\n";
    // Continuous excitation: the hammer's items leave the list.
    script += Keys("Up", k_nAveragesRow - k_nExcitationRow) + "key Enter\nkey Right\nkey Enter\n";
    script += "shot continuous.png\n";
    script += "key F4\ntree files.txt\nkey Fire\nkey Fire\ntree saved.txt\nshot saved.png\n";
    ASSERT_EQ(0, Run(script));

    EXPECT_NE(std::string::npos,
              ReadText(Out() / "setup.txt").find("object=FRFTool::DlgMainSetup id=0 text=\"FRF: Beam\""));
    EXPECT_NE(std::string::npos, ReadText(Out() / "files.txt").find("text=\"Save Setup\""));

    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(DeviceRoot() / "Internal Disk" / "FRF"))
        saved.push_back(entry.path());
    ASSERT_EQ(1u, saved.size());
    const std::string title = saved[0].stem().string();
    EXPECT_NE(std::string::npos, ReadText(Out() / "saved.txt")
                                     .find("object=FRFTool::DlgMainSetup id=0 text=\"FRF: " + title + "\""))
        << "back on the setup page, titled with the saved name";

    QXLib::DeviceRoot::Set(DeviceRoot());
    QXFRFFile file(L"FRF");
    FRFParams params;
    QXLib::Array<double> points, magnitude, phase, coherence;
    ASSERT_TRUE(file.Read(QXLib::Str::FromUtf8("\\Internal Disk\\FRF\\" + saved[0].filename().string()), params,
                          points, magnitude, phase, coherence));
    EXPECT_EQ(0, points.GetNumElements()) << "a setup holds no results";
    EXPECT_EQ(12, params.m_nNumAverages);
    EXPECT_EQ(FRFParams::eContinuous, params.m_eAcqMode);
    EXPECT_EQ(FRFParams::eCH2, params.GetInputChannels()) << "what was not touched stays";
    EXPECT_DOUBLE_EQ(1000.0, params.m_dFmax);
}

// A stored setup opened from the review list: a frequency range the stepwise list does not hold
// is kept through an edit and reaches the measurement started from the page.
TEST_F(FrfSetupPageRun, ReviewedSetupKeepsAFrequencyRangeOutsideTheList)
{
    std::string setup = ReadText(fs::path(QX_SOURCE_ROOT) / "resources/Extensions/FRF/Setups/FRF_Beam.csv");
    const std::string from = "Max Freq / Orders,1000,";
    ASSERT_NE(std::string::npos, setup.find(from));
    setup.replace(setup.find(from), from.size(), "Max Freq / Orders,3000,");
    fs::create_directories(DeviceRoot() / "Internal Disk" / "FRF");
    std::ofstream(DeviceRoot() / "Internal Disk" / "FRF" / "Odd.csv", std::ios::binary) << setup;

    std::string script = "key F3\nkey Down\nkey Fire\ntree opened.txt\n";
    // Start, then OK to the question about the automatic values.
    script += Keys("Down", k_nAveragesRow) + "type 7\nkey Enter\nshot odd.png\nkey F5\nkey Fire\ntree started.txt\n";
    ASSERT_EQ(0, Run(script));
    EXPECT_NE(std::string::npos,
              ReadText(Out() / "opened.txt").find("object=FRFTool::DlgMainSetup id=0 text=\"FRF: Odd\""));
    EXPECT_NE(std::string::npos, ReadText(Out() / "started.txt").find("object=FRFTool::DlgDisplay"));

    FRFParams params;
    ASSERT_TRUE(ReadLastMeasurementParams(DeviceRoot(), params));
    EXPECT_EQ(7, params.m_nNumAverages);
    EXPECT_DOUBLE_EQ(3000.0, params.m_dFmax);
}

// Showing the sensor details (F3) adds rows above the chosen setting and Reset (F2) reads the
// setup again; either way the setting stays chosen, so what is typed next goes to it.
class FrfSetupRebuildRun : public FrfPageRun, public ::testing::WithParamInterface<const char*> {
protected:
    FrfSetupRebuildRun() : FrfPageRun("setup_rebuild") {}
};

TEST_P(FrfSetupRebuildRun, KeepsTheChosenSetting)
{
    std::string script = "key Right\nkey F2\n" + Keys("Down", k_nAveragesRow);
    script += std::string("key ") + GetParam() + "\ntree rebuilt.txt\ntype 9\nkey Enter\nkey F5\nkey Fire\n";
    ASSERT_EQ(0, Run(script));
    EXPECT_NE(std::string::npos,
              ReadText(Out() / "rebuilt.txt").find("object=QXDialogScroller id=65535 text=\"Averages\""));

    FRFParams params;
    ASSERT_TRUE(ReadLastMeasurementParams(DeviceRoot(), params));
    EXPECT_EQ(9, params.m_nNumAverages);
}

INSTANTIATE_TEST_SUITE_P(DetailsAndReset, FrfSetupRebuildRun, ::testing::Values("F3", "F2"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param) == "F3" ? "Details" : "Reset";
                         });

// Continuous excitation measures until its averages are done, then stops and offers the save.
TEST_F(FrfSetupPageRun, ContinuousMeasurementStopsAtItsAverages)
{
    std::string script = "key Right\nkey F2\n";
    script += Keys("Down", k_nAveragesRow) + "type 3\nkey Enter\n";
    script += Keys("Up", k_nAveragesRow - k_nExcitationRow) + "key Enter\nkey Right\nkey Enter\n";
    // The setup's 0.01 g range clips the simulated beam: the largest range instead.
    script += "key Down\nkey Down\nkey Enter\nkey Left\nkey Enter\n";
    // Start, OK to the question about the automatic values, and give it time for many blocks.
    script += "key F5\nkey Fire\nwait 30000\ntree done.txt\nshot done.png\n";
    ASSERT_EQ(0, Run(script));
    const std::string done = ReadText(Out() / "done.txt");
    EXPECT_NE(std::string::npos, done.find("Done: 3 averages (continuous). Save or restart.")) << done;
}

} // namespace
