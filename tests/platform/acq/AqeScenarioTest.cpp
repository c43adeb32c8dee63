#include <gtest/gtest.h>

#include "QXAqeScenario.h"
#include "TestSupport.h"

using namespace QXAqe;

namespace {
constexpr double k_dG = 9.80665;
}

TEST(AqeScenario, ReadsTheMachineAndFaults)
{
    const QXLib::Str text = L"# a worn pump\n"
                            L"rpm = 2950\n"
                            L"x.harmonics = 0.5 0.1   # g peak\n"
                            L"y.noise = 0.01\n"
                            L"tacho.level = 2.5\n" // another part's key
                            L"fault.stop_after_blocks = 2\n"
                            L"fault.refuse_start = 1\n";
    Machine m;
    Engine::Faults f;
    ASSERT_TRUE(Scenario::Parse(text, m, f));
    EXPECT_EQ(m.dRpm, 2950.0);
    ASSERT_EQ(m.astInputs[0].adHarmonics.size(), 2u);
    EXPECT_DOUBLE_EQ(m.astInputs[0].adHarmonics[1], 0.1 * k_dG);
    EXPECT_DOUBLE_EQ(m.astInputs[1].dNoiseRms, 0.01 * k_dG);
    EXPECT_EQ(m.astInputs[2].adHarmonics, Machine::Default().astInputs[2].adHarmonics);
    EXPECT_EQ(f.nStopAfterBlocks, 2);
    EXPECT_TRUE(f.bRefuseStart);
}

TEST(AqeScenario, AMalformedLineChangesNothing)
{
    struct Case { const wchar_t* text; int line; };
    for (const Case& c : {Case{L"rpm = 1500\nrpm = fast\n", 2}, Case{L"rpm 1500\n", 1},
                          Case{L"\nfault.stop_after_blocks = 1.5\n", 2}, Case{L"damping = 2\n", 1},
                          Case{L"x.noise = -1\n", 1}}) {
        Machine m;
        m.dRpm = 123.0;
        Engine::Faults f;
        int bad = 0;
        EXPECT_FALSE(Scenario::Parse(c.text, m, f, &bad)) << QXLib::Str(c.text).ToUtf8();
        EXPECT_EQ(bad, c.line) << QXLib::Str(c.text).ToUtf8();
        EXPECT_EQ(m.dRpm, 123.0);
    }
}

TEST(AqeScenario, ApplyLoadsTheEngineFromTheDeviceRoot)
{
    QXTest::TempDeviceRoot root;
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\System\\Scenario.txt", "rpm = 900\n"));
    Engine::Instance()->ResetSimulation();
    EXPECT_FALSE(Scenario::Apply(L"\\Internal Disk\\System\\Missing.txt"));
    EXPECT_EQ(Engine::Instance()->GetMachine().dRpm, Machine::Default().dRpm);
    ASSERT_TRUE(Scenario::Apply(L"\\Internal Disk\\System\\Scenario.txt"));
    EXPECT_EQ(Engine::Instance()->GetMachine().dRpm, 900.0);
    Engine::Instance()->ResetSimulation();
}
