// The example job description: the bundled description builds setups that the setup file
// holds exactly, and every line asking for what the file cannot hold is refused with its
// number, the caller's setups left as they were.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ExampleJobReader.h"
#include "QXKlvFile.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

namespace {

// Each built setup is saved here and loaded back; every round trip overwrites the one before.
const wchar_t* const k_szSaved = L"\\Internal Disk\\Kalv\\saved.ccs";

class ExampleJobReaderTest : public ::testing::Test {
protected:
    // m_root is built before this body runs, so the folder is made under the temporary device
    // root.
    ExampleJobReaderTest() { QXLib::FileSys::CreateFolder(L"\\Internal Disk\\Kalv"); }

    // What a read gives; a failed read must leave the caller's list alone.
    bool Read(const std::string& text, std::string& error)
    {
        // The list starts with one setup of the caller's; a failed read must leave that same
        // object, compared by address, and nothing added.
        std::vector<ExampleJob::NamedSetup> setups;
        setups.push_back(ExampleJob::NamedSetup{{L"keep.ccs"}, std::make_unique<QXKlv::Setup>()});
        const QXKlv::Setup* before = setups.front().spSetup.get();
        std::istringstream in(text);
        // Cleared first, so after a failed read m_setups is empty rather than holding an earlier
        // read.
        m_setups.clear();
        if (!ExampleJob::Read(in, setups, error)) {
            EXPECT_EQ(setups.size(), 1u);
            EXPECT_EQ(setups.front().spSetup.get(), before);
            return false;
        }
        // Only a successful read is kept for the test to inspect.
        m_setups = std::move(setups);
        return true;
    }

    QXTest::TempDeviceRoot m_root;
    std::vector<ExampleJob::NamedSetup> m_setups;
};

// "setup" and three lines that every case below builds on; the case's line is line 4.
std::string WithLine(const std::string& line) { return "setup Kalv\\Fans\\Fan.ccs\nlocations 2\ngrades A B C\n" + line + "\n"; }

} // namespace

TEST_F(ExampleJobReaderTest, TheBundledJobGivesSetupsThatTheFileHoldsExactly)
{
    std::ifstream file(std::string(QX_SOURCE_ROOT) + "/kalvenor/example/ExampleJob.txt");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    ASSERT_TRUE(Read(text.str(), error)) << error;
    ASSERT_EQ(m_setups.size(), 2u);
    EXPECT_EQ(m_setups[1].astrPaths[1], QXLib::Str(L"Rotavik\\Pumps\\Pump.ccs"));
    // A setup passes only if saving and loading it back gives one equal to what the reader built,
    // so the reader builds nothing the file loses.
    for (ExampleJob::NamedSetup& named : m_setups) {
        QXKlv::Setup& built = *named.spSetup;
        ASSERT_TRUE(built.SaveToFile(k_szSaved));
        QXKlv::Setup loaded;
        ASSERT_EQ(loaded.LoadFromFile(k_szSaved), QXKlv::eFileOk);
        EXPECT_TRUE(loaded == built);
    }
    const QXKlv::Setup& pumps = *m_setups[1].spSetup;
    EXPECT_EQ(pumps.GetNumDirections(), 2);
    EXPECT_EQ(pumps.GetProcessMeasLabel(0), QXLib::Str(L"Flow"));
    EXPECT_EQ(pumps.GetLimitByMeas(4, 1, 0), 120.0);
    EXPECT_EQ(pumps.GetBandFMin(1), -0.5);
}

TEST_F(ExampleJobReaderTest, ValuesTheSetupFileCannotHoldAreRefusedWithTheirLine)
{
    const std::string longLabel(300, 'x');
    struct Case {
        std::string line;
        const char* reason;
    };
    const Case cases[] = {
        {"locations 1e10", "1 to 1000 locations"},
        {"locations 1001", "1 to 1000 locations"},
        {"locations 2.5", "1 to 1000 locations"},
        {"process P bar 66660 0 1 2", "process type"},
        {"process P bar 0 3 1 2", "process type"},
        {"grades " + longLabel, "255 characters"},
        {"band " + longLabel + " 10 100 mm/s rms 1 2", "255 characters"},
        {"directions Hor \"  \"", "direction label"},
        {"band V 10 100 mm/s rms nan 2", "one limit per boundary"},
        {"band V 10 1e39 mm/s rms 1 2", "band edges"},
        {"band V 10 100 mm/s rms 1", "one limit per boundary"},
        {"band V 10 100 mm/s rms 1 2 3", "one limit per boundary"},
        {"sensitivity 100 inf 100", "sensitivity"},
        {"sensitivity 100 1e-50 100", "sensitivity"},
        {"lines 810", "multiple of 25"},
        {"envlines 1e12", "multiple of 25"},
        {"averages 1001", "averages"},
        {"overlap 95", "overlap"},
        {"save-grade -2", "-1"},
        {"sequence 6", "sequence"},
        {"setup Kalv\\..\\Fan.ccs", "setup path"},
        {"setup Kalv\\Fan.txt", "setup path"},
        {std::string("units g\0", 8), "NUL"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Read(WithLine(c.line), error)) << c.line;
        // rfind from position 0 tests only for a prefix.
        EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Read(WithLine("band V 10 100 mm/s rms 1 2") + "grades A B\n", error));
    EXPECT_EQ(error.rfind("line 5: the grades come before", 0), 0u) << error;
}

TEST_F(ExampleJobReaderTest, ASetupWhoseFileWouldBeTooLargeIsRefusedBeforeItsTableIsMade)
{
    // 1000 triaxial locations, 200 grades: every band adds 2.4 MB of limits, so the 28th band
    // takes the payload past 64 MB.
    std::string text = "setup Kalv\\Big.ccs\ntriaxial yes\nlocations 1000\ngrades";
    for (int g = 0; g < 200; ++g)
        text += " G";
    text += "\n";
    std::string limits;
    // 199 limits per band, one for each boundary between the 200 grades.
    for (int g = 1; g < 200; ++g)
        limits += " 1";
    for (int b = 0; b < 30; ++b)
        text += "band V 10 100 mm/s rms" + limits + "\n";
    std::string error;
    EXPECT_FALSE(Read(text, error));
    EXPECT_EQ(error.rfind("line 32: the setup's file would be too large", 0), 0u) << error;
}
