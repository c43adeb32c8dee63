/*
 * Drives the acquisition engine singleton in simulation and checks what reaches the streamer, the
 * LED hooks and the error codes. The engine calls the recording LED strategy and the collecting
 * streamer from another thread, so both keep their records behind a mutex and hand out copies.
 * Each test installs a machine, parameters and a streamer, may inject faults, starts, waits until
 * the streamer is done or aborted and stopped, then stops. The fixture resets the simulation
 * before and after each test and clears the LED strategy, and a virtual clock lets block timing be
 * checked exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "QXAqeEngine.h"
#include "QXAqeScaling.h"
#include "QXLibClock.h"
#include "TestSupport.h"
#include "TestSupport.h"

using namespace QXAqe;

namespace {
constexpr double k_dG = 9.80665;
}

namespace {

// Records the LED hooks in order.
class RecordingLeds : public LedStrategy {
public:
    // Returns a copy under the lock, so the test can read while the engine's thread may still add.
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    void OnEngineIdle() override { Add("idle"); }
    void OnSettling() override { Add("settling"); }
    void OnAcquiring() override { Add("acquiring"); }
    void OnBlockDone() override { Add("block"); }
    void OnOverload() override { Add("overload"); }
    void OnFault() override { Add("fault"); }
    bool IsLedControlWanted() override { return true; }

private:
    // Hooks may arrive on a thread other than the test's, hence the lock.
    void Add(const char* e)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.emplace_back(e);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

// Keeps a copy of every block.
class CollectingStreamer : public Streamer {
public:
    // Stops the run before the collected blocks and the mutex are destroyed.
    ~CollectingStreamer() override { StopRun(); }
    void ProcessCurrentBlock(Data* pData) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Keeps a full copy of each block so the test can inspect it after the run.
            m_blocks.push_back(*pData);
        }
        // Then lets the base class handle the block as usual.
        Streamer::ProcessCurrentBlock(pData);
    }
    bool NeedsMoreBlocks(int index, int wanted) override
    {
        // index is 0-based: with 3 wanted, indices 0 and 1 ask for more, and index 2 marks the
        // streamer done and stops.
        if (index + 1 >= wanted) {
            SignalStreamerIsDone();
            return false;
        }
        return true;
    }
    std::vector<Data> Blocks()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_blocks;
    }

private:
    std::mutex m_mutex;
    std::vector<Data> m_blocks;
};

// The tag shows up in blocks only if the engine hands back the caller's own objects.
class TaggedParams : public Params {
public:
    int m_nTag = 0;
};

class AqeEngine : public ::testing::Test {
protected:
    // The engine is a singleton, so its simulation state is reset before each test.
    void SetUp() override { Engine::Instance()->ResetSimulation(); }
    void TearDown() override
    {
        Engine::Instance()->ResetSimulation();
        // Clearing the strategy keeps one test's recorder from seeing events from the next.
        Engine::Instance()->SetLedStrategy(nullptr);
    }

    QXLib::Array<QXLib::SmartPtr<Params>> MakeList(int n, int measUnits, int detection)
    {
        QXLib::Array<QXLib::SmartPtr<Params>> list;
        for (int i = 0; i < n; ++i) {
            // Entry i gets tag 100 + i and reads input i % 3, so three entries cover inputs 0, 1
            // and 2.
            auto* p = new TaggedParams;
            p->m_nTag = 100 + i;
            p->SetMeasUnits(0, measUnits);
            p->SetDetection(0, detection);
            p->SetInput(0, i % 3);
            p->SetHighPassFilter(0, 3);
            // Two averages at 50 % overlap.
            p->SetNumAverages(2);
            p->SetOverlap(50);
            list.Append(QXLib::SmartPtr<Params>(p));
        }
        return list;
    }

    static bool WaitDone(Streamer& s)
    {
        // Done, or aborted and no longer running; the second case covers runs that injected faults
        // cut short.
        return QXTest::RunUntil([&] { return s.IsDone() || (s.IsAborted() && !s.IsRunning()); });
    }

    QXTest::VirtualClock m_clock;
};

} // namespace

TEST_F(AqeEngine, RunsOneBlockPerEntryOnTheStreamersThreadInVirtualTime)
{
    Machine m;
    m.dRpm = 6000.0; // 100 Hz running speed
    m.astInputs[0].adHarmonics = {9.80665};    // 1 g peak at 1x
    m.astInputs[1].adHarmonics = {0.0, 9.80665}; // 1 g at 2x
    Engine* e = Engine::Instance();
    e->SetMachine(m);
    QXLib::SmartPtr<RecordingLeds> leds(new RecordingLeds);
    // The count is kept in the object, so this pointer built from the raw one shares it with leds.
    e->SetLedStrategy(QXLib::SmartPtr<LedStrategy>(leds.Get()));

    const auto list = MakeList(3, eUnitsMmPerS, eDetRms);
    QXLib::SmartPtr<CollectingStreamer> streamer(new CollectingStreamer);
    ASSERT_TRUE(e->SetParams(list));
    ASSERT_TRUE(e->SetStreamer(QXLib::SmartPtr<Streamer>(streamer.Get())));
    // Virtual time before the run.
    const std::uint64_t t0 = QXLib::Clock::GetTickCount64();
    ASSERT_TRUE(e->Start(1));
    ASSERT_TRUE(WaitDone(*streamer));
    e->Stop();

    const auto blocks = streamer->Blocks();
    ASSERT_EQ(blocks.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Blocks come back in list order, each carrying the caller's TaggedParams.
        auto* p = dynamic_cast<TaggedParams*>(blocks[i].GetParams().Get());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_nTag, 100 + i); // list order, the caller's own objects
        EXPECT_EQ(blocks[i].Spectrum(0).GetNumElements(), 801);
        EXPECT_DOUBLE_EQ(blocks[i].m_fRPM, 6000.0);
    }
    // 1 g peak at 100 Hz reads 11.04 mm/s RMS on line 80 (1.25 Hz lines).
    const Data& x = blocks[0];
    // Block 0 reads input 0; its raw bins times the channel's scaling give mm/s.
    EXPECT_NEAR(x.Spectrum(0)[80] * x.SpectrumScaling(0), 11.04, 0.01);
    const Data& y = blocks[1];
    EXPECT_NEAR(y.Spectrum(0)[160] * y.SpectrumScaling(0), 11.04 / 2, 0.01);

    // Three blocks of two half-overlapped 0.8 s frames: 1.2 s each on the virtual clock.
    EXPECT_EQ(QXLib::Clock::GetTickCount64() - t0, 3u * 1200u);
    // The engine returns to idle after the last block.
    EXPECT_EQ(e->GetState(0), eStateIdle);

    // Each block raises settling, acquiring and block in that order; after three blocks, idle is
    // the tenth event.
    const std::vector<std::string> block{"settling", "acquiring", "block"};
    auto events = leds->Events();
    ASSERT_GE(events.size(), 10u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::vector<std::string>(events.begin() + 3 * i, events.begin() + 3 * i + 3), block);
    EXPECT_EQ(events[9], "idle");
}

TEST_F(AqeEngine, RefusedStartRaisesACodeAndLeavesNothingRunning)
{
    Engine* e = Engine::Instance();
    QXLib::SmartPtr<CollectingStreamer> streamer(new CollectingStreamer);
    e->SetStreamer(QXLib::SmartPtr<Streamer>(streamer.Get()));
    // No parameters have been set yet, so the start is refused.
    EXPECT_FALSE(e->Start(1)); // no parameters
    e->SetParams(MakeList(1, eUnitsG, eDetPeak));
    Engine::Faults f;
    f.bRefuseStart = true;
    // Forces the next start to be refused.
    e->SetFaults(f);
    EXPECT_FALSE(e->Start(1));
    EXPECT_TRUE(e->HasCodes());
    QXLib::Flags<Code> codes;
    // GetCodes hands over the pending codes and clears them, so HasCodes is false afterwards.
    EXPECT_TRUE(e->GetCodes(codes));
    EXPECT_TRUE(codes.IsSet(eCodeStartFailed));
    EXPECT_FALSE(e->HasCodes());
    // A refused start leaves the streamer not running.
    EXPECT_FALSE(streamer->IsRunning());
}

TEST_F(AqeEngine, InjectedFaultsReachTheStreamerAndTheCodes)
{
    Engine* e = Engine::Instance();
    Engine::Faults f;
    // Block 0's spectrum comes out empty, input 1 reads as a faulty sensor, and the run stops
    // after two of the three blocks.
    f.nEmptySpectrumBlock = 0;
    f.nSensorFaultInput = 1;
    f.nStopAfterBlocks = 2;
    e->SetFaults(f);
    QXLib::SmartPtr<CollectingStreamer> streamer(new CollectingStreamer);
    e->SetParams(MakeList(3, eUnitsG, eDetPeak));
    e->SetStreamer(QXLib::SmartPtr<Streamer>(streamer.Get()));
    ASSERT_TRUE(e->Start(1));
    ASSERT_TRUE(WaitDone(*streamer));
    const auto blocks = streamer->Blocks();
    ASSERT_EQ(blocks.size(), 2u); // fewer blocks than asked
    EXPECT_FALSE(blocks[0].Spectrum(0).IsValid());
    ASSERT_TRUE(blocks[1].Spectrum(0).IsValid()); // input 1: the faulty sensor reads nothing
    EXPECT_EQ(blocks[1].Spectrum(0)[50], 0u);
    // Stopped early, the streamer is aborted, not done.
    EXPECT_TRUE(streamer->IsAborted());
    EXPECT_FALSE(streamer->IsDone());
    e->Stop();
    QXLib::Flags<Code> codes;
    // Codes are read after Stop; they include the sensor fault and the abort.
    e->GetCodes(codes);
    EXPECT_TRUE(codes.IsSet(eCodeSensorFault));
    EXPECT_TRUE(codes.IsSet(eCodeAborted));
}

TEST_F(AqeEngine, StopEndsALongRunAndReleaseLetsGo)
{
    Engine* e = Engine::Instance();
    Engine::Faults f;
    // Each block takes an extra second, so 50 entries make a run long enough to stop in the
    // middle.
    f.nExtraBlockMs = 1000;
    e->SetFaults(f);
    QXLib::SmartPtr<CollectingStreamer> streamer(new CollectingStreamer);
    e->SetParams(MakeList(50, eUnitsG, eDetPeak));
    e->SetStreamer(QXLib::SmartPtr<Streamer>(streamer.Get()));
    // Read after SetStreamer, so refs includes the engine's own reference.
    const int refs = streamer->GetSmartPtrRefCnt();
    ASSERT_TRUE(e->Start(1));
    // Waits for at least one block before stopping.
    ASSERT_TRUE(QXTest::RunUntil([&] { return streamer->GetNumProcessed() >= 1; }));
    EXPECT_TRUE(e->Stop());
    EXPECT_FALSE(streamer->IsRunning());
    EXPECT_LT(streamer->Blocks().size(), 50u);
    EXPECT_TRUE(e->Release());
    // Release drops exactly the engine's reference.
    EXPECT_EQ(streamer->GetSmartPtrRefCnt(), refs - 1);
}

TEST(AqeData, CopiesCarryBinsScalingAndParams)
{
    Data d;
    // Channel 1 takes three values; channel 4 is refused.
    ASSERT_TRUE(d.SetSpectrum(1, {0.0, 2.0, 4.0}));
    EXPECT_FALSE(d.SetSpectrum(4, {1.0}));
    QXLib::SmartPtr<Params> p(new Params);
    d.AttachParams(p);
    d.m_fRPM = 1500.0;
    Data c(d);
    EXPECT_EQ(c.Spectrum(1).GetNumElements(), 3);
    // The largest value, 4.0, is stored as 2147483647, which is 2^31 - 1, so the bin for 2.0 times
    // the scaling gives back 2.0 within 1e-8.
    EXPECT_NEAR(c.Spectrum(1)[1] * c.SpectrumScaling(1), 2.0, 1e-8);
    EXPECT_EQ(c.Spectrum(1)[2], 2147483647u);
    // The copy shares the same Params object.
    EXPECT_EQ(c.GetParams().Get(), p.Get());
    EXPECT_DOUBLE_EQ(c.m_fRPM, 1500.0);
    // Channel 0 was never set and 9 is out of range, so both are invalid.
    EXPECT_FALSE(c.Spectrum(0).IsValid());
    EXPECT_FALSE(c.Spectrum(9).IsValid());
}

TEST(AqeParams, CopyKeepsSettingsAndInputRangesRoundTrip)
{
    Params p;
    p.SetFMax(2000.0);
    p.SetMeasUnits(1, eUnitsMmPerS);
    p.SetDetection(1, eDetPkPk);
    p.SetInput(1, 2);
    Params c(p);
    EXPECT_DOUBLE_EQ(c.GetFMax(), 2000.0);
    EXPECT_EQ(c.GetMeasUnits(1), eUnitsMmPerS);
    // Channel 1 was set to input 2, and VirToPhyChn returns that input.
    EXPECT_EQ(c.VirToPhyChn(1), 2);
    EXPECT_EQ(c.DetectionToStr(1), QXLib::Str(L"Pk-Pk"));
    EXPECT_EQ(Params::MeasUnitsToStr(eUnitsMmPerS, Params::eStrShort), QXLib::Str(L"mm/s"));
    EXPECT_EQ(c.GetMeasUnits(7), eUnitsG); // bad channel: the default
    // Every code from 0 to 25 turns into a value and back again; 25 is 20000, and 26, past the
    // end, gives 0.
    for (int code = 0; code <= 25; ++code)
        EXPECT_EQ(Params::ToInputRange(Params::InputRangeToVal(code)), code);
    EXPECT_DOUBLE_EQ(Params::InputRangeToVal(25), 20000.0);
    EXPECT_EQ(Params::InputRangeToVal(26), 0.0);
}

TEST_F(AqeEngine, AFixedRangeOverloadsOnALoudMachine)
{
    Machine m;
    m.astInputs[0].adHarmonics = {10 * k_dG}; // 10 g: 1000 mV at 100 mV/g
    Engine* e = Engine::Instance();
    e->SetMachine(m);
    QXLib::SmartPtr<RecordingLeds> leds(new RecordingLeds);
    e->SetLedStrategy(QXLib::SmartPtr<LedStrategy>(leds.Get()));
    // A 500 range sits below the 1000 mV signal and must overload; a 2000 range must not.
    for (int range : {Params::ToInputRange(500.0), Params::ToInputRange(2000.0)}) {
        auto list = MakeList(1, eUnitsG, eDetPeak);
        list[0]->SetInput(0, 0);
        list[0]->SetRangeMode(0, 0);
        list[0]->SetInputRange(0, range);
        QXLib::SmartPtr<CollectingStreamer> streamer(new CollectingStreamer);
        e->SetParams(list);
        e->SetStreamer(QXLib::SmartPtr<Streamer>(streamer.Get()));
        ASSERT_TRUE(e->Start(1));
        ASSERT_TRUE(WaitDone(*streamer));
        e->Stop();
        QXLib::Flags<Code> codes;
        e->GetCodes(codes);
        // Overload is expected exactly when the range is below the 1000 mV signal.
        const bool clipped = Params::InputRangeToVal(range) < 1000.0;
        EXPECT_EQ(codes.IsSet(eCodeOverload), clipped) << range;
    }
    const auto events = leds->Events();
    // Only the 500 run overloads, so the hook fired once across both runs.
    EXPECT_EQ(std::count(events.begin(), events.end(), "overload"), 1);
}
