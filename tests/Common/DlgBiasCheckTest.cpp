// The sensor bias check: healthy, open and shorted inputs, duplicates dropped, and an engine
// that keeps failing given up after three passes.

#include "DataAcquisition.h"
#include "DialogBoxTestFixture.h"
#include "DlgBiasCheck.h"
#include "QXCommonSetup.h"

namespace {

// One list row as captured while the check is shown: the two column texts and the image index, 0
// for the healthy input and 1 for a failed one in these tests.
struct Row {
    std::wstring input, voltage;
    int image;
};

// Snapshots the list and the engine's check mode at the moment a soft key arrives, before the base
// class handles it, so the tests see what the user saw when answering.
class BiasCheckUnderTest : public DlgBiasCheck {
public:
    using DlgBiasCheck::DlgBiasCheck;
    // The rows as the user sees them when answering.
    void OnSkey(KeyID key) override
    {
        CListCtrl& list = GetList();
        for (int i = 0; i < list.GetItemCount(); ++i) {
            LVITEM item{};
            item.mask = LVIF_IMAGE;
            item.iItem = i;
            list.GetItem(&item);
            rows.push_back({list.GetItemText(i, 0).W(), list.GetItemText(i, 1).W(), item.iImage});
        }
        // Read from the simulated engine while the dialog is still open; the default true means a
        // snapshot that never ran cannot pass for one that found the check mode off.
        checkModeWhileShown = DataAcquisition::Simulated().GetCheckMode();
        DlgBiasCheck::OnSkey(key);
    }
    std::vector<Row> rows;
    bool checkModeWhileShown = true;
};

class DlgBiasCheckTest : public DialogBoxTest::DialogBoxTest {
protected:
    // Copies the braced list of input configurations into the array type the dialog's constructor
    // takes.
    static QXLib::Array<DlgBiasCheck::InputCfg> Inputs(std::initializer_list<DlgBiasCheck::InputCfg> list)
    {
        QXLib::Array<DlgBiasCheck::InputCfg> inputs;
        for (const auto& in : list)
            inputs.Append(in);
        return inputs;
    }
    // Read-modify-write of the simulated engine's faults, so the other simulation settings are
    // written back unchanged.
    static void Faults(const std::function<void(DaqSimulation::Faults&)>& set)
    {
        DaqSimulation sim = DataAcquisition::Simulated().GetSimulation();
        set(sim.stFaults);
        DataAcquisition::Simulated().SetSimulation(sim);
    }
};

} // namespace

TEST_F(DlgBiasCheckTest, InputsSharingAChannelOrAnInputAreCheckedOnce)
{
    // The first field is shared by the first and third entries, so two checks remain; in the next
    // list the second field is shared, leaving one.
    auto inputs = Inputs({{0, 0}, {1, 1}, {0, 2}});
    EXPECT_EQ(2, DlgBiasCheck(inputs).GetChecks().GetNumElements());
    inputs = Inputs({{0, 0}, {1, 0}});
    EXPECT_EQ(1, DlgBiasCheck(inputs).GetChecks().GetNumElements());
    // The settling delay is given in seconds and becomes the measuring time in milliseconds: 5.0
    // gives 5000.
    QXCommonSetup::Instance()->SetSettlingDelay(5.0);
    EXPECT_EQ(5000u, DlgBiasCheck(inputs).GetChecks()[0].nMeasuringTimeMs);
}

TEST_F(DlgBiasCheckTest, HealthyOpenAndShortedSensors)
{
    // Bit 1 makes a sensor open and bit 2 makes one shorted; the inputs {1,1} and {2,2} carry
    // these, while {0,0} stays healthy.
    Faults([](DaqSimulation::Faults& f) {
        f.nIcpOpenMask = 1u << 1;
        f.nIcpShortMask = 1u << 2;
    });
    QXCommonSetup::Instance()->SetSettlingDelay(2.0);
    auto inputs = Inputs({{0, 0}, {1, 1}, {2, 2}, {3, 0}});
    int result = 0;
    std::vector<Row> rows;
    bool checkMode = true;
    {
        BiasCheckUnderTest check(inputs);
        check.SetMsgBoxType(MB_OK);
        // F6 answers the box once the rows are shown, and its arrival triggers the snapshot in
        // OnSkey.
        Keys({VK_F6});
        result = check.Run(nullptr, 12008);
        rows = check.rows;
        checkMode = check.checkModeWhileShown;
    }
    EXPECT_EQ(IDOK, result);
    ASSERT_EQ(3u, rows.size()) << "input 3 shares the X input with input 0";
    EXPECT_EQ(L"Input X", rows[0].input);
    EXPECT_EQ(L"12.00 V", rows[0].voltage);
    EXPECT_EQ(0, rows[0].image);
    EXPECT_EQ(L"Input Y", rows[1].input);
    EXPECT_EQ(L"24.00 V", rows[1].voltage) << "a disconnected sensor: the current source's compliance";
    EXPECT_EQ(1, rows[1].image);
    EXPECT_EQ(L"0.00 V", rows[2].voltage) << "a shorted sensor";
    EXPECT_EQ(1, rows[2].image);
    EXPECT_FALSE(checkMode);
    EXPECT_TRUE(DataAcquisition::Simulated().GetCheckMode()) << "the engine hears that the check is over";
    EXPECT_EQ(DataAcquisition::eStateStopped, DataAcquisition::Simulated().GetDataAcqState());
    // The 2.0 s settling delay reached the engine as a 2000 ms channel time.
    EXPECT_EQ(2000u, DataAcquisition::Simulated().GetChannelTime(1));
}

TEST_F(DlgBiasCheckTest, AnEngineThatKeepsFailingIsGivenUpAfterThreePasses)
{
    // Three ways for the engine to fail: never ready, failing to start, failing to be set up; each
    // run starts from a reset engine so one fault does not carry into the next.
    const std::function<void(DaqSimulation::Faults&)> faults[] = {
        [](DaqSimulation::Faults& f) { f.bNeverReady = true; },
        [](DaqSimulation::Faults& f) { f.bStartFails = true; },
        [](DaqSimulation::Faults& f) { f.bSetupFails = true; },
    };
    for (const auto& fault : faults) {
        DataAcquisition::Simulated().ResetForTests();
        Faults(fault);
        auto inputs = Inputs({{0, 0}, {1, 1}});
        BiasCheckUnderTest check(inputs);
        check.SetMsgBoxType(MB_OK);
        Keys({VK_F6});
        check.Run(nullptr, 12008);
        ASSERT_EQ(2u, check.rows.size());
        for (const Row& row : check.rows) {
            EXPECT_EQ(L"---", row.voltage);
            EXPECT_EQ(1, row.image);
        }
        // The call log bounds the retries: at most three starts, yet at least three triggers set,
        // so three passes were attempted even when starting failed.
        const auto calls = DataAcquisition::Simulated().GetCalls();
        EXPECT_LE(std::count(calls.begin(), calls.end(), std::string("Start")), 3);
        EXPECT_GE(std::count(calls.begin(), calls.end(), std::string("SetTrigger")), 3) << "three passes";
    }
}

namespace {

// Counts its timer ticks and when they came.
class TickingWnd : public CWnd {
public:
    // Tick times in virtual milliseconds, one entry per WM_TIMER received.
    std::vector<std::uint64_t> ticks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base handling so every timer message counts, whatever the base does
        // with it.
        if (message == WM_TIMER)
            ticks.push_back(QXLib::Clock::GetTickCount64());
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Adds the virtual time at which the results appeared, taken when the answering key arrives.
class TimedBiasCheck : public BiasCheckUnderTest {
public:
    using BiasCheckUnderTest::BiasCheckUnderTest;
    void OnSkey(KeyID key) override
    {
        shownAt = QXLib::Clock::GetTickCount64();
        BiasCheckUnderTest::OnSkey(key);
    }
    std::uint64_t shownAt = 0;
};

} // namespace

TEST_F(DlgBiasCheckTest, TimersKeepRunningWhileTheCheckMeasures)
{
    QXCommonSetup::Instance()->SetSettlingDelay(2.0);
    TickingWnd ticking;
    ASSERT_TRUE(ticking.CreateEx(0, nullptr, L"", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    // A 100 ms timer; over 2 s of settling that leaves room for 20 ticks, and the test asks for at
    // least 15.
    ticking.SetTimer(1, 100, nullptr);
    auto inputs = Inputs({{0, 0}});
    TimedBiasCheck check(inputs);
    check.SetMsgBoxType(MB_OK);
    Keys({VK_F6});
    const std::uint64_t start = QXLib::Clock::GetTickCount64();
    check.Run(nullptr, 12008);
    // The results cannot appear before the settling delay has passed.
    ASSERT_GE(check.shownAt, start + 2000);
    // Only ticks before the results appeared count, since those came while the check was
    // measuring.
    const auto during = std::count_if(ticking.ticks.begin(), ticking.ticks.end(),
                                      [&](std::uint64_t t) { return t < check.shownAt; });
    EXPECT_GE(during, 15) << "a 100 ms timer over the 2 s settling time";
    ticking.DestroyWindow();
}
