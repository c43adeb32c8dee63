// The tachometer trigger: fixed level, automatic level from three free-run blocks (midpoint,
// kept inside the trigger input's limits), and the fixed level whenever no usable tachometer
// signal could be read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "TriggerSetup.h"

namespace {

// A scripted acquisition interface that records the calls.
class FakeDaq : public TriggerSetup::Daq {
public:
    // Each override either logs to calls or triggers or returns a scripted answer. The accept
    // flags, blocksReady and the two levels drive every failure path below.
    void ResetAcquisition() override { calls.push_back("Reset"); }
    bool SetTrigger(int source, double levelV, int edge, double hysteresisV, int flag) override
    {
        triggers.push_back({source, levelV, edge, hysteresisV, flag});
        return acceptTrigger;
    }
    bool SetupChannel(int ch, int, double, double, int, double, int, int input, double fmax, int, int, int, int,
                      int detection, std::uint32_t modeWord, int lines, int) override
    {
        // Only the channel, input, fmax, detection, mode word and line count are captured; the
        // other arguments are ignored.
        calls.push_back("SetupChannel " + std::to_string(ch) + " in" + std::to_string(input) + " " +
                        std::to_string(static_cast<int>(fmax)) + " det" + std::to_string(detection) + " mode" +
                        std::to_string(modeWord) + " " + std::to_string(lines));
        return acceptChannel;
    }
    bool SetInputRange(int ch, int rangeMv) override
    {
        calls.push_back("Range " + std::to_string(ch) + " " + std::to_string(rangeMv));
        return true;
    }
    // Channel 3 is why the expected log reads "SetupChannel 3" and "Range 3 25000".
    int GetTriggerChannel() override { return 3; }
    bool Start() override
    {
        calls.push_back("Start");
        return acceptStart;
    }
    void Stop() override { calls.push_back("Stop"); }
    // Post-decrement: with 3 it answers true three times and then false; with 0 the first call is
    // already false.
    bool IsDataReady() override { return blocksReady-- > 0; }
    bool ReadTimeData(int, QXLib::Array<long>&) override
    {
        ++reads;
        return true;
    }
    double GetMaxLevel(int) override { return maxV; }
    double GetMinLevel(int) override { return minV; }

    struct Trigger {
        int source;
        double level;
        int edge;
        double hysteresis;
        int flag;
    };
    std::vector<Trigger> triggers;
    std::vector<std::string> calls;
    bool acceptTrigger = true, acceptChannel = true, acceptStart = true;
    int blocksReady = 3;
    int reads = 0;
    // The defaults give a midpoint of (3.0 + 1.0) / 2 = 2.0.
    double maxV = 3.0, minV = 1.0;
};

class TriggerSetupTest : public ::testing::Test {
protected:
    double Automatic(double fixed = 2.0, double upper = 25.0, double lower = -25.0)
    {
        TriggerSetup trigger(daq);
        // The arguments are source 2, edge 1 and automatic mode, with the given upper and lower
        // limits. A new TriggerSetup is made on each call.
        return trigger.SetupTrigger(fixed, 2, 1, TriggerSetup::k_nModeAutomatic, upper, lower);
    }

    QXTest::VirtualClock clock;
    FakeDaq daq;
};

TEST_F(TriggerSetupTest, FreeRunAndExternalSourcesIgnoreModeAndLevel)
{
    TriggerSetup trigger(daq);
    // Source 7 returns 0.0 and is set with edge 1 although 2 was passed. Source 1 returns and sets
    // 2.0 although 5.0 was asked.
    EXPECT_EQ(trigger.SetupTrigger(5.0, 7, 2, 1, 25.0, -25.0), 0.0);
    EXPECT_EQ(trigger.SetupTrigger(5.0, 1, 2, 1, 25.0, -25.0), 2.0);
    ASSERT_EQ(daq.triggers.size(), 2u);
    EXPECT_EQ(daq.triggers[0].source, 7);
    EXPECT_EQ(daq.triggers[0].edge, 1);
    EXPECT_EQ(daq.triggers[1].source, 1);
    EXPECT_EQ(daq.triggers[1].level, 2.0);
    EXPECT_EQ(daq.triggers[1].edge, 2);
    EXPECT_TRUE(daq.calls.empty()); // no tachometer blocks were taken
}

TEST_F(TriggerSetupTest, FixedModeSetsTheGivenLevel)
{
    TriggerSetup trigger(daq);
    EXPECT_EQ(trigger.SetupTrigger(3.5, 2, 2, TriggerSetup::k_nModeFixed, 25.0, -25.0), 3.5);
    ASSERT_EQ(daq.triggers.size(), 1u);
    EXPECT_EQ(daq.triggers[0].source, 2);
    EXPECT_EQ(daq.triggers[0].level, 3.5);
    EXPECT_EQ(daq.triggers[0].edge, 2);
    // Fixed mode sends a hysteresis of 1.25 and a flag of 1, whatever the level.
    EXPECT_EQ(daq.triggers[0].hysteresis, 1.25);
    EXPECT_EQ(daq.triggers[0].flag, 1);
}

TEST_F(TriggerSetupTest, AutomaticModeSetsTheMidpointOfThreeBlocks)
{
    EXPECT_DOUBLE_EQ(Automatic(), 2.0);
    EXPECT_EQ(daq.reads, 3);
    // The tachometer channel in free run, then the level on the tachometer source.
    EXPECT_EQ(daq.triggers.front().source, 2);
    // The tachometer blocks are taken on source 7, between two trigger settings on source 2.
    EXPECT_EQ(daq.triggers[1].source, 7);
    EXPECT_EQ(daq.triggers.back().source, 2);
    EXPECT_DOUBLE_EQ(daq.triggers.back().level, 2.0);
    // The acquisition is reset, set up, ranged and started. After the blocks are read it is
    // stopped and reset again.
    const std::vector<std::string> expected{"Reset", "SetupChannel 3 in4 20000 det4 mode2 6400", "Range 3 25000", "Start",
                                            "Stop", "Reset"};
    EXPECT_EQ(daq.calls, expected);
}

TEST_F(TriggerSetupTest, AutomaticLevelStaysInsideTheInputLimits)
{
    struct Case {
        double maxV, minV, expected;
    };
    // Midpoints at or beyond a limit become that limit.
    for (const Case& c : {Case{30.0, 10.0, 12.0}, Case{30.0, 20.0, 12.0}, Case{-20.0, -30.0, -12.0}, Case{13.0, 11.0, 12.0}, Case{-11.0, -13.0, -12.0}, Case{5.0, 1.0, 3.0}}) {
        // Each case starts from a fresh fake, so no earlier calls, reads or levels carry over.
        daq = FakeDaq{};
        daq.maxV = c.maxV;
        daq.minV = c.minV;
        EXPECT_DOUBLE_EQ(Automatic(2.0, 12.0, -12.0), c.expected) << c.maxV << " " << c.minV;
    }
}

TEST_F(TriggerSetupTest, WithoutAUsableTachoSignalTheFixedLevelIsUsed)
{
    struct Case {
        const char* what;
        bool acceptTrigger, acceptChannel, acceptStart;
        int blocks;
        double maxV, minV;
    };
    // The cases are equal extremes, a refused start, zero blocks, a refused channel set-up and a
    // refused trigger. Each one must return the fixed 4.5 and leave 4.5 as the last trigger level
    // set.
    const Case cases[] = {
        {"flat signal", true, true, true, 3, 1.0, 1.0},
        {"engine does not start", true, true, false, 3, 3.0, 1.0},
        {"no block arrives", true, true, true, 0, 3.0, 1.0},
        {"channel cannot be set up", true, false, true, 3, 3.0, 1.0},
        {"trigger input refuses", false, true, true, 3, 3.0, 1.0},
    };
    for (const Case& c : cases) {
        daq = FakeDaq{};
        daq.acceptTrigger = c.acceptTrigger;
        daq.acceptChannel = c.acceptChannel;
        daq.acceptStart = c.acceptStart;
        daq.blocksReady = c.blocks;
        daq.maxV = c.maxV;
        daq.minV = c.minV;
        EXPECT_DOUBLE_EQ(Automatic(4.5), 4.5) << c.what;
        EXPECT_DOUBLE_EQ(daq.triggers.back().level, 4.5) << c.what;
    }
}

TEST_F(TriggerSetupTest, ALateBlockEndsTheWaitAndTheBlocksSoFarCount)
{
    // Only one block arrives, and its extremes alone still give the 2.0 midpoint.
    daq.blocksReady = 1; // the second and third block never come
    EXPECT_DOUBLE_EQ(Automatic(), 2.0);
    EXPECT_EQ(daq.reads, 1);
}

TEST_F(TriggerSetupTest, AnUnknownModeKeepsTheFixedLevel)
{
    TriggerSetup trigger(daq);
    // Mode 5 returns the fixed 3.0 without a single acquisition call.
    EXPECT_EQ(trigger.SetupTrigger(3.0, 2, 1, 5, 25.0, -25.0), 3.0);
    EXPECT_TRUE(daq.calls.empty());
}

} // namespace
