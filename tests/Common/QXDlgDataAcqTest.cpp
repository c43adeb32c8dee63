// The measurement page base on the virtual clock: the worker through start, events, stop and
// restart; scenario faults reaching the page as messages; a power cycle during a measurement;
// a restart from inside the page's handler; headphone settings kept between pages.

#include "CWinApp.h"
#include "CeInput.h"
#include "QXDlgDataAcq.h"
#include "QXKeypad.h"
#include "ToolGlobals.h"
#include "ToolTestFixture.h"

#include <chrono>
#include <functional>
#include <thread>

using ToolTest::FrameworkTest;

namespace {

using Msg = QXDlgDataAcq::DAQ_MSG;

// Page double that records each worker message with the run generation it arrived in, and can run
// a test hook on it.
class MeasurePage : public QXDlgDataAcq {
public:
    explicit MeasurePage(CWnd* parent) : QXDlgDataAcq(ToolTest::kPageTemplate, 1, parent, DLG_PAGE)
    {
        SetKeyInfoMap(static_cast<int>(std::size(ToolTest::kKeys)), ToolTest::kKeys);
    }
    std::uint32_t HandleDataAcqMsg(DAQ_MSG message) override
    {
        handled.push_back(message);
        generations.push_back(GetRunGeneration());
        if (onMessage)
            onMessage(message);
        // 500 for autoranging and 0 for anything else is the answer the worker gets back.
        return message == eDAQ_MSG_AUTORANGING ? 500 : 0;
    }
    // The forced flag is recorded after acquisition stops, so a test can see that a power cycle
    // left the page.
    void LeaveDialog(bool forced) override
    {
        StopAcquisition();
        leaves.push_back(forced);
    }
    void OnSkey(KeyID) override {}
    // How many times message m has been handled.
    int Count(Msg m) const { return static_cast<int>(std::count(handled.begin(), handled.end(), m)); }

    std::vector<Msg> handled;
    std::vector<std::uint32_t> generations;
    std::vector<bool> leaves;
    std::function<void(Msg)> onMessage;
};

class MeasurePageTest : public FrameworkTest {
protected:
    // The clock is made after the framework's setup and destroyed before its teardown, so the
    // worker always runs on it.
    void SetUp() override
    {
        FrameworkTest::SetUp();
        m_clock = std::make_unique<QXTest::VirtualClock>();
        LoadLibrary();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
        page = NewPage();
        SetupInputs();
    }
    void TearDown() override
    {
        // The page may already be destroyed by a test; pumping afterwards processes its
        // destruction messages before the host goes.
        if (page && page->m_hWnd)
            page->DestroyWindow();
        Pump();
        host.DestroyWindow();
        m_clock.reset();
        FrameworkTest::TearDown();
    }
    MeasurePage* NewPage()
    {
        auto* p = new MeasurePage(&host);
        EXPECT_TRUE(p->CreateModeless());
        p->SetFocus();
        Pump();
        return p;
    }
    static DataAcquisition& Daq() { return DataAcquisition::Simulated(); }
    static void SetupInputs()
    {
        // Channel 0 is set up unlike channels 1 to 3, which share settings apart from their index.
        Daq().SetupChannel(0, 3, 2.25, 0, 8, 0, 0, 0, 1000.0, 0, 1, 0, 0, 1, 0, 400, 3);
        for (int ch = 1; ch < 4; ++ch)
            Daq().SetupChannel(ch, 0, 100.0, 0, 0, 0, 0, ch, 1000.0, 0, 1, 0, 0, 1, 0, 400, 3);
    }
    static void Fault(const std::function<void(DaqSimulation::Faults&)>& set)
    {
        // The whole simulation is copied, changed and written back, so only the chosen fault
        // fields change.
        DaqSimulation sim = Daq().GetSimulation();
        set(sim.stFaults);
        Daq().SetSimulation(sim);
    }
    // Four channels; each range defaults to 5000, and m_ranges keeps the list last passed.
    bool Start(int mode, std::vector<int> ranges = {5000, 5000, 5000, 5000})
    {
        QXLib::Array<int> r;
        r.SetNumElements(static_cast<int>(ranges.size()));
        for (int i = 0; i < r.GetNumElements(); ++i)
            r[i] = ranges[static_cast<std::size_t>(i)];
        const bool ok = page->StartAcquisition(mode, 4, r);
        m_ranges = r;
        return ok;
    }
    // Pumps the page and moves the clock to whatever the worker waits for, until pred holds.
    bool RunUntil(const std::function<bool()>& pred)
    {
        // Up to 3,600,000 ms of virtual time, pumping between polls.
        return QXTest::RunUntil(pred, 3'600'000, &FrameworkTest::Pump);
    }
    bool RunUntilCount(Msg m, int n) { return RunUntil([&] { return page->Count(m) >= n; }); }

    std::unique_ptr<QXTest::VirtualClock> m_clock;
    CWnd host;
    MeasurePage* page = nullptr;
    QXLib::Array<int> m_ranges;
};

} // namespace

TEST_F(MeasurePageTest, WorkerRunsThroughStartEventsStopAndRestart)
{
    ASSERT_TRUE(Start(QXDlgDataAcq::eRangeFixed));
    EXPECT_TRUE(page->IsAcquiring());
    ASSERT_TRUE(RunUntilCount(QXDlgDataAcq::eDAQ_MSG_DATA_READY, 3));
    EXPECT_EQ(QXDlgDataAcq::eDAQ_MSG_START, page->handled[0]);
    EXPECT_EQ(QXDlgDataAcq::eDAQ_MSG_START_DAQ, page->handled[1]);
    EXPECT_EQ(5000, Daq().GetInputRange(2)) << "fixed ranges as given";
    EXPECT_EQ(1, QXLib::Plat::Instance()->GetLed(3)) << "a block was ready";
    const std::uint32_t generation = page->GetRunGeneration();
    // A second start while running succeeds but keeps the generation, so no second worker begins.
    EXPECT_TRUE(Start(QXDlgDataAcq::eRangeFixed)) << "one worker per page";
    EXPECT_EQ(generation, page->GetRunGeneration());

    page->StopAcquisition();
    EXPECT_FALSE(page->IsAcquiring());
    EXPECT_EQ(DataAcquisition::eStateStopped, Daq().GetDataAcqState());
    EXPECT_EQ(Leds(), (std::vector<int>{0, 0, 0}));
    page->StopAcquisition(); // nothing running: harmless

    const std::size_t before = page->handled.size();
    // The start without arguments runs again; the new run opens with its own start message and
    // generation + 1.
    ASSERT_TRUE(page->StartAcquisition());
    ASSERT_TRUE(RunUntil([&] { return page->handled.size() > before + 2; }));
    EXPECT_EQ(QXDlgDataAcq::eDAQ_MSG_START, page->handled[before]);
    EXPECT_EQ(generation + 1, page->GetRunGeneration());
}

TEST_F(MeasurePageTest, RangeModesAndFixedRangesThatAreMissing)
{
    ASSERT_TRUE(Start(QXDlgDataAcq::eRangeFixed, {0, -5, 1000, 5000}));
    ASSERT_TRUE(RunUntilCount(QXDlgDataAcq::eDAQ_MSG_DATA_READY, 1));
    page->StopAcquisition();
    // A zero or negative fixed range becomes 2000, both on the page and in the engine.
    EXPECT_EQ(2000, page->GetInputRanges()[0]);
    EXPECT_EQ(2000, page->GetInputRanges()[1]);
    EXPECT_EQ(2000, Daq().GetInputRange(1));

    // One-shot: the page hears autoranging while the engine fits its ranges.
    ASSERT_TRUE(RunUntil([&] { return !page->IsAcquiring(); }));
    page->handled.clear();
    ASSERT_TRUE(Start(QXDlgDataAcq::eRangeOneShot));
    ASSERT_TRUE(RunUntilCount(QXDlgDataAcq::eDAQ_MSG_DATA_READY, 1));
    EXPECT_GE(page->Count(QXDlgDataAcq::eDAQ_MSG_AUTORANGING), 2);
    EXPECT_EQ(1000, Daq().GetInputRange(0));
    page->StopAcquisition();

    // A range mode the worker does not know is a failure the page hears of.
    page->handled.clear();
    // Range mode 7 is unknown: the run sends a DSP error after its start and ends.
    ASSERT_TRUE(Start(7));
    ASSERT_TRUE(RunUntil([&] { return !page->IsAcquiring(); }));
    EXPECT_EQ((std::vector<Msg>{QXDlgDataAcq::eDAQ_MSG_START, QXDlgDataAcq::eDAQ_MSG_DSP_ERROR}), page->handled);
}

TEST_F(MeasurePageTest, ClippingInOneShotModeDoublesEveryRange)
{
    // Only channel 2 clips, yet every range doubles, and channel 2 stops at k_nMaxRangeMv.
    Fault([](DaqSimulation::Faults& f) { f.nClipMask = 1u << 2; });
    ASSERT_TRUE(Start(QXDlgDataAcq::eRangeOneShot));
    ASSERT_TRUE(RunUntilCount(QXDlgDataAcq::eDAQ_MSG_CLIPPING, 3)); // the second doubling is done
    page->StopAcquisition();
    EXPECT_GE(Daq().GetInputRange(0), 2 * 1000) << "every channel doubles, not only the clipping one";
    EXPECT_EQ(DataAcquisition::k_nMaxRangeMv, Daq().GetInputRange(2)) << "bounded by the largest range";
}

TEST_F(MeasurePageTest, ScenarioFaultsReachThePageAsMessages)
{
    struct Case {
        const char* name;
        std::function<void(DaqSimulation::Faults&)> fault;
        Msg expected;
    };
    const Case cases[] = {
        {"ICP open", [](DaqSimulation::Faults& f) { f.nIcpOpenMask = 2; }, QXDlgDataAcq::eDAQ_MSG_ICP_ERROR},
        {"ICP shorted", [](DaqSimulation::Faults& f) { f.nIcpShortMask = 8; }, QXDlgDataAcq::eDAQ_MSG_ICP_ERROR},
        {"DSP fault", [](DaqSimulation::Faults& f) { f.nDspFaultState = 18; f.nDspFaultPolls = 100; },
         QXDlgDataAcq::eDAQ_MSG_DSP_ERROR},
        {"clipping", [](DaqSimulation::Faults& f) { f.nClipMask = 1; }, QXDlgDataAcq::eDAQ_MSG_CLIPPING},
    };
    // Each case resets the engine and inputs first, so one fault never carries into the next.
    for (const Case& c : cases) {
        Daq().ResetForTests();
        SetupInputs();
        Fault(c.fault);
        page->handled.clear();
        ASSERT_TRUE(Start(QXDlgDataAcq::eRangeFixed)) << c.name;
        // Two of the expected message show the fault repeats while the run goes on; no block ever
        // becomes ready.
        EXPECT_TRUE(RunUntilCount(c.expected, 2)) << c.name;
        EXPECT_EQ(1, QXLib::Plat::Instance()->GetLed(1)) << c.name << ": the fault LED";
        EXPECT_EQ(0, page->Count(QXDlgDataAcq::eDAQ_MSG_DATA_READY)) << c.name;
        page->StopAcquisition();
    }

    // The engine never delivers: the page hears only that it is acquiring, and a stop still ends it.
    Daq().ResetForTests();
    SetupInputs();
    Fault([](DaqSimulation::Faults& f) { f.bNeverReady = true; });
    page->handled.clear();
    ASSERT_TRUE(Start(QXDlgDataAcq::eRangeFixed));
    ASSERT_TRUE(RunUntilCount(QXDlgDataAcq::eDAQ_MSG_ACQUIRING, 3));
    page->StopAcquisition();
    EXPECT_EQ(0, page->Count(QXDlgDataAcq::eDAQ_MSG_DATA_READY));

    // A start failure ends the run, clears the running flag and tells the page.
    Fault([](DaqSimulation::Faults& f) { f.bNeverReady = false; f.bStartFails = true; });
    page->handled.clear();
    ASSERT_TRUE(Start(QXDlgDataAcq::eRangeFixed));
    ASSERT_TRUE(RunUntil([&] { return !page->IsAcquiring(); }));
    EXPECT_EQ((std::vector<Msg>{QXDlgDataAcq::eDAQ_MSG_START, QXDlgDataAcq::eDAQ_MSG_START_DAQ,
                                QXDlgDataAcq::eDAQ_MSG_DSP_ERROR}),
              page->handled);
    page->StopAcquisition();
    EXPECT_EQ(Leds(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(Start(QXDlgDataAcq::eRangeFixed)) << "the page can start again";
}

TEST_F(MeasurePageTest, APowerCycleDuringAMeasurementLeavesThePage)
{
    ASSERT_TRUE(Start(QXDlgDataAcq::eRangeFixed));
    ASSERT_TRUE(RunUntilCount(QXDlgDataAcq::eDAQ_MSG_DATA_READY, 1));
    ::PostMessage(page->m_hWnd, g_nPowerCycledMsg, 2, 0);
    ASSERT_TRUE(RunUntil([&] { return !page->leaves.empty(); }));
    EXPECT_EQ(std::vector<bool>{true}, page->leaves);
    EXPECT_FALSE(page->IsAcquiring());
    EXPECT_EQ(DataAcquisition::eStateStopped, Daq().GetDataAcqState());
}

TEST_F(MeasurePageTest, ARestartInsideTheHandlerIsNotReleasedByTheOldRunsAnswer)
{
    int restarts = 0;
    // Three times, the handler stops and restarts from inside a ready message; the old run's
    // answer must not free the new worker.
    page->onMessage = [&](Msg m) {
        if (m == QXDlgDataAcq::eDAQ_MSG_DATA_READY && restarts < 3) {
            ++restarts;
            page->StopAcquisition();
            page->StartAcquisition();
        }
    };
    ASSERT_TRUE(Start(QXDlgDataAcq::eRangeFixed));
    ASSERT_TRUE(RunUntil([&] { return restarts == 3 && page->Count(QXDlgDataAcq::eDAQ_MSG_DATA_READY) >= 5; }));
    page->onMessage = nullptr;
    // Each run begins with its own start message, and the page handled every message in the
    // run it belongs to: an old run's answer never let the new worker run ahead.
    EXPECT_EQ(4, page->Count(QXDlgDataAcq::eDAQ_MSG_START));
    for (std::size_t i = 1; i < page->handled.size(); ++i) {
        const bool starts = page->handled[i] == QXDlgDataAcq::eDAQ_MSG_START;
        // The generation rises by exactly one at each start and nowhere else.
        EXPECT_EQ(page->generations[i - 1] + (starts ? 1 : 0), page->generations[i]) << i;
        if (page->handled[i] == QXDlgDataAcq::eDAQ_MSG_START_DAQ) {
            EXPECT_EQ(QXDlgDataAcq::eDAQ_MSG_START, page->handled[i - 1]) << i;
        }
    }
}

TEST_F(MeasurePageTest, HeadphoneKeysAndSettingsSurviveTheNextPage)
{
    // The headphone state is kept in this application's profile, so a later page reads it back.
    CWinApp app(L"MeasureTest"); // the profile the headphone state lives in
    app.SetRegistryKey(L"Quorvane");
    // Each key goes down then up to the focused window, with a pump after each, as a real press
    // would.
    auto press = [&](std::initializer_list<UINT> keys) {
        for (UINT vk : keys) {
            Key(::GetFocus(), WM_KEYDOWN, vk);
            Key(::GetFocus(), WM_KEYUP, vk);
            Pump();
        }
    };
    // Shift+Right picks channel 1, shown as "2:", and three Shift+Up raise its gain to 3 and
    // switch it on.
    press({QXKeypad::kShift, VK_RIGHT, QXKeypad::kShift, VK_UP, QXKeypad::kShift, VK_UP, QXKeypad::kShift, VK_UP});
    EXPECT_EQ(1, page->GetAudioOut().GetChan());
    EXPECT_EQ(3, page->GetAudioOut().GetGain());
    int gain = 0, state = 0;
    ASSERT_TRUE(Daq().GetHeadphoneOutput(1, gain, state));
    EXPECT_EQ(3, gain);
    EXPECT_EQ(DataAcquisition::eHeadphoneOn, state);
    EXPECT_TRUE(page->GetAudioInfoText().Find(L"2: +3") >= 0) << page->GetAudioInfoText().ToUtf8();
    // Key 6 mutes the chosen channel while keeping its gain.
    press({'6'});
    EXPECT_TRUE(page->GetAudioInfoText().Find(L"2: Mute") >= 0) << page->GetAudioInfoText().ToUtf8();
    ASSERT_TRUE(Daq().GetHeadphoneOutput(1, gain, state));
    EXPECT_EQ(DataAcquisition::eHeadphoneMute, state);
    press({VK_UP}); // without shift: nothing
    EXPECT_EQ(3, page->GetAudioOut().GetGain());

    page->DestroyWindow();
    Pump();
    // A new page reads the kept gain of 3 back from the profile, with output off.
    page = NewPage();
    page->GetAudioOut().NextAudioOutChan();
    EXPECT_EQ(3, page->GetAudioOut().GetGain());
    EXPECT_FALSE(page->GetAudioOut().IsEnabled());

    // Disabling audio control clears the text and mutes all four engine channels.
    page->DisableAudioControl();
    EXPECT_TRUE(page->GetAudioInfoText().IsEmpty());
    for (int ch = 0; ch < 4; ++ch) {
        ASSERT_TRUE(Daq().GetHeadphoneOutput(ch, gain, state));
        EXPECT_EQ(DataAcquisition::eHeadphoneMute, state) << ch;
    }
}

TEST_F(MeasurePageTest, OrderTrackingFmaxCheck)
{
    DaqSimulation sim = Daq().GetSimulation();
    sim.stMachine.dRpm = 1200.0;
    Daq().SetSimulation(sim);
    // At 1200 rpm an order-tracked channel with a value of 1000 fails the check, and 950 is given
    // back as the new order.
    Daq().SetupChannel(0, 0, 100.0, 0, 0, 0, 1, 0, 1000.0, DataAcquisition::eFreqOrders, 1, 0, 0, 1, 0, 400, 0);
    int newOrder = 0;
    EXPECT_TRUE(QXDlgDataAcq::CheckOrderFmax(1, newOrder));
    EXPECT_EQ(950, newOrder);
    Daq().SetupChannel(0, 0, 100.0, 0, 0, 0, 1, 0, 950.0, DataAcquisition::eFreqOrders, 1, 0, 0, 1, 0, 400, 0);
    EXPECT_FALSE(QXDlgDataAcq::CheckOrderFmax(1, newOrder));
    // The same value in Hz is not checked.
    Daq().SetupChannel(0, 0, 100.0, 0, 0, 0, 1, 0, 1000.0, DataAcquisition::eFreqHz, 1, 0, 0, 1, 0, 400, 0);
    EXPECT_FALSE(QXDlgDataAcq::CheckOrderFmax(1, newOrder));
}
