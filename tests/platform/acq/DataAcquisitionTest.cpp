/*
 * Exercises the simulated acquisition interface under the virtual clock. It covers setup checks
 * and the applied and restored setup pair, block timing and count scaling, clipping and
 * auto-ranging, ICP faults and bias reading, and the simulated structure's response against its
 * exact FRF. It also covers injected faults, tachometer and speed readings, and a waiting reader
 * woken by Stop. Each test gets an instrument reset by DaqFixture, sets it up (mostly through
 * SetupHammerAndResponses), starts it, and moves the fixture's clock on to each block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <thread>
#include <atomic>

#include "DaqRun.h"
#include "DaqSources.h"
#include "DaqTestSupport.h"
#include "QXLibClock.h"

using QXTest::DaqFixture;

namespace {

// Joins the gtest fixture with DaqFixture, so each test has Daq(), m_clock and NextBlock, and the
// instrument is reset before and after each test.
class DataAcquisitionTest : public ::testing::Test, public DaqFixture {};

// Reads one channel's block as integer counts plus a scale and multiplies them into engineering
// units. An empty vector means the read failed.
std::vector<double> ReadEu(int ch)
{
    double scale = 0.0;
    QXLib::Array<long> counts;
    std::vector<double> eu;
    if (!DaqFixture::Daq().ReadTimeData(ch, scale, counts, 2))
        return eu;
    for (int i = 0; i < counts.GetNumElements(); ++i)
        eu.push_back(counts[i] * scale);
    return eu;
}

// A single-bin DFT at any frequency given in cycles per sample: the sum of x[n]·e^(-2πi·f·n).
// Dividing two of them at the same f gives a transfer ratio without a full FFT; for example, 85 Hz
// at 2560 Hz is about 0.0332 cycles per sample.
std::complex<double> Dft(const std::vector<double>& x, double cyclesPerSample)
{
    std::complex<double> sum = 0.0;
    for (std::size_t n = 0; n < x.size(); ++n)
        sum += x[n] * std::polar(1.0, -2.0 * std::numbers::pi * cyclesPerSample * static_cast<double>(n));
    return sum;
}

} // namespace

TEST_F(DataAcquisitionTest, SetupRefusesBadValuesAndApplyRestoreSwapsSetups)
{
    struct Case { int ch; double sens; double fmax; int lines; int coupling; };
    // Each case breaks one value: channel -1 or 4, sensitivity 0 or NaN, span 1 or 80001 Hz, 99 or
    // 6401 lines, or coupling 5. Every one must be refused.
    for (const Case& c : {Case{-1, 100, 1000, 400, 0}, Case{4, 100, 1000, 400, 0}, Case{0, 0, 1000, 400, 0},
                          Case{0, 100, 1, 400, 0}, Case{0, 100, 80001, 400, 0}, Case{0, 100, 1000, 99, 0},
                          Case{0, 100, 1000, 6401, 0}, Case{0, 100, 1000, 400, 5}, Case{0, NAN, 1000, 400, 0}}) {
        EXPECT_FALSE(Daq().SetupChannel(c.ch, 0, c.sens, 0, 0, 0, c.coupling, 0, c.fmax, 0, 1, 0, 0, 1, 0, c.lines, 0))
            << c.ch << " " << c.sens << " " << c.fmax << " " << c.lines << " " << c.coupling;
    }
    ASSERT_TRUE(SetupHammerAndResponses(500.0, 800));
    EXPECT_EQ(500.0, Daq().GetFrequencySpan());
    // ApplySetup keeps the 500 Hz, 800-line setup so that RestoreSetup can bring it back after the
    // 2000 Hz setup overwrites it.
    Daq().ApplySetup();
    ASSERT_TRUE(SetupHammerAndResponses(2000.0, 400));
    EXPECT_EQ(2000.0, Daq().GetFrequencySpan());
    Daq().RestoreSetup();
    EXPECT_EQ(500.0, Daq().GetFrequencySpan());
    // Channel 2's line count shows that the whole setup returns, not only the span.
    EXPECT_EQ(800, Daq().GetCurrentSetup(2).nLines);
}

TEST_F(DataAcquisitionTest, BlocksArriveOnTheClockContiguousAndScaledToUnits)
{
    ASSERT_TRUE(SetupHammerAndResponses(1000.0, 400));
    Daq().SetInputRange(0, 1000);
    ASSERT_TRUE(Daq().Start());
    EXPECT_EQ(DataAcquisition::eStateRunning, Daq().GetDataAcqState());
    EXPECT_FALSE(Daq().IsDataReady());
    // A 1000 Hz span with 400 lines gives 1024 samples at 2.56 x 1000 = 2560 Hz, which is 400 ms.
    // One millisecond short of that, no block is ready.
    m_clock.Advance(399);
    EXPECT_FALSE(Daq().IsDataReady()) << "1024 samples at 2560 Hz take 400 ms";
    m_clock.Advance(1);
    EXPECT_TRUE(Daq().IsDataReady());
    // IsDataReady reports each block once, so a second call within the same block is false.
    EXPECT_FALSE(Daq().IsDataReady()) << "once per block";

    const std::vector<double> force = ReadEu(0);
    ASSERT_EQ(1024u, force.size());
    const DaqSimulation::Hammer h = Daq().GetSimulation().stHammer;
    // The hit at 0.3 s is in the first block; counts x scale give newtons.
    double peak = 0.0, sampledPeak = 0.0;
    for (std::size_t i = 0; i < force.size(); ++i) {
        peak = std::max(peak, force[i]);
        // The expected peak is sampled at the same instants i/2560, because the sampled pulse can
        // fall below dPeak depending on where the samples land.
        sampledPeak = std::max(sampledPeak, DaqSources::HammerForce(h, static_cast<double>(i) / 2560.0));
    }
    EXPECT_GT(sampledPeak, 0.9 * h.dPeak);
    EXPECT_NEAR(sampledPeak, peak, 0.2);
    double scale = 0.0;
    QXLib::Array<long> counts;
    ASSERT_TRUE(Daq().ReadTimeData(0, scale, counts, 2));
    // The scale is range over sensitivity times the 24-bit full count: 1000 mV / (2.25 mV/N x
    // 8388607) is about 5.3e-5 N per count.
    EXPECT_DOUBLE_EQ(1000.0 / (2.25 * 8388607.0), scale);

    // The next block continues the signal: the same instants as a single long render.
    m_clock.Advance(400);
    ASSERT_TRUE(Daq().IsDataReady());
    const std::vector<double> second = ReadEu(0);
    for (int i : {0, 5, 100}) {
        // Sample i of the second block lies at (1024 + i)/2560 s, so a continuous signal matches
        // the hammer at those instants.
        const double t = (1024 + i) / 2560.0;
        EXPECT_NEAR(DaqSources::HammerForce(h, t), second[static_cast<std::size_t>(i)], 0.2) << i;
    }
    Daq().Stop();
    EXPECT_EQ(DataAcquisition::eStateStopped, Daq().GetDataAcqState());
    EXPECT_FALSE(Daq().IsDataReady());
}

TEST_F(DataAcquisitionTest, ClippingSaturatesAndContinuousAutorangeMovesUp)
{
    ASSERT_TRUE(SetupHammerAndResponses());
    Daq().SetInputRange(0, 100); // the 200 N hit gives 450 mV
    ASSERT_TRUE(Daq().Start());
    ASSERT_TRUE(NextBlock());
    EXPECT_TRUE(Daq().IsClipping());
    // A 100 mV range clips at 0.1 V, which is the reported maximum.
    EXPECT_NEAR(0.1, Daq().GetMaxLevel(0), 1e-6) << "saturated at full scale";
    EXPECT_FALSE(Daq().IsAutoRanging()) << "fixed ranges only report";
    Daq().Stop();

    Daq().SetContinuousAutoRange();
    Daq().SetInputRange(0, 100);
    ASSERT_TRUE(Daq().Start());
    ASSERT_TRUE(NextBlock());
    EXPECT_TRUE(Daq().IsClipping());
    EXPECT_TRUE(Daq().IsAutoRanging());
    // One clipped block moves input 0 from 100 mV up to 1000 mV.
    EXPECT_EQ(1000, Daq().GetInputRange(0));
}

TEST_F(DataAcquisitionTest, OneShotAutorangeFitsTheSignalAndCanBeMadeToNeverFinish)
{
    ASSERT_TRUE(SetupHammerAndResponses());
    for (int ch = 0; ch < 4; ++ch)
        Daq().ResetChannel(ch);
    Daq().StartOneShotAutoRange();
    int polls = 1;
    // Nothing advances the clock here, so the one-shot must finish from polling alone, within ten
    // polls.
    while (!Daq().IsOneShotAutoRangeDone() && polls < 10)
        ++polls;
    EXPECT_LT(polls, 10);
    EXPECT_EQ(1000, Daq().GetInputRange(0)) << "450 mV hits fit 1 V";

    DaqSimulation sim = Daq().GetSimulation();
    // With bOneShotNeverDone set, the one-shot only reports done after AbortOneShotAutoRange.
    sim.stFaults.bOneShotNeverDone = true;
    Daq().SetSimulation(sim);
    Daq().StartOneShotAutoRange();
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(Daq().IsOneShotAutoRangeDone());
    Daq().AbortOneShotAutoRange();
    EXPECT_TRUE(Daq().IsOneShotAutoRangeDone());
}

TEST_F(DataAcquisitionTest, IcpFaultsAndBiasReadings)
{
    DaqSimulation sim = Daq().GetSimulation();
    // Input 1 is open and input 3 is shorted, and each sets its bit in the error mask, giving
    // 0b1010.
    sim.stFaults.nIcpOpenMask = 1u << 1;
    sim.stFaults.nIcpShortMask = 1u << 3;
    Daq().SetSimulation(sim);
    ASSERT_TRUE(SetupHammerAndResponses());
    EXPECT_EQ(0b1010u, Daq().GetIcpErrorChanBits());
    EXPECT_TRUE(Daq().IsICPErrorDetected());
    ASSERT_TRUE(SetupHammerAndResponses(1000.0, 400, 4, DataAcquisition::eCouplingAC));
    EXPECT_EQ(0u, Daq().GetIcpErrorChanBits()) << "only ICP-powered inputs report";

    // Bias coupling: the block waits for the channel time, then reads the DC bias in volts.
    for (int ch = 0; ch < 4; ++ch) {
        // Per the comment above, coupling 4 reads the bias. Each input waits a 2000 ms channel
        // time on a 40000 mV range.
        ASSERT_TRUE(Daq().SetupChannel(ch, 3, 1000.0, 0.0, 7, 0.0, 4, ch, 6400.0, 0, 1, 0, 0, 4, 0x200000, 100, 0));
        Daq().SetChannelTime(ch, 2000);
        Daq().SetInputRange(ch, 40000);
    }
    ASSERT_TRUE(Daq().Start());
    m_clock.Advance(2000);
    EXPECT_FALSE(Daq().IsDataReady());
    // At a 6400 Hz span with 100 lines, 256 samples at 16384 Hz take about 15.6 ms after the
    // channel time, so 16 ms more completes the block.
    m_clock.Advance(16);
    ASSERT_TRUE(Daq().IsDataReady());
    // The faults set above show in the bias: open input 1 reads 24 V, shorted input 3 reads 0 V,
    // and the others read 12 V.
    const double expected[] = {12.0, 24.0, 12.0, 0.0};
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_NEAR(expected[ch], Daq().GetMaxLevel(ch), 1e-3) << ch;
}

TEST_F(DataAcquisitionTest, StructureResponseMatchesTheExactFrequencyResponse)
{
    DaqSimulation sim = Daq().GetSimulation();
    // One hit at 10 ms with a 100 s period puts a single hit in the block, and noise is removed
    // below so the ratio reflects the structure alone.
    sim.stHammer.dFirstS = 0.01;
    sim.stHammer.dPeriodS = 100.0;
    sim.astModes = {{85.0, 0.05, 0.2}, {240.0, 0.04, 0.12}, {610.0, 0.03, 0.08}};
    for (auto& in : sim.astInputs)
        in.dNoiseRms = 0.0;
    Daq().SetSimulation(sim);
    ASSERT_TRUE(SetupHammerAndResponses(1000.0, 800, 3));
    Daq().SetInputRange(0, 1000);
    // The response inputs get 5000 mV ranges, and the test asserts that nothing clips before
    // comparing.
    Daq().SetInputRange(1, 5000);
    Daq().SetInputRange(2, 5000);
    ASSERT_TRUE(Daq().Start());
    ASSERT_TRUE(NextBlock());
    ASSERT_FALSE(Daq().IsClipping());
    const std::vector<double> force = ReadEu(0);
    const double fs = 2560.0;
    for (int ch : {1, 2}) {
        const std::vector<double> response = ReadEu(ch);
        for (double f : {40.0, 85.0, 240.0, 400.0, 610.0, 900.0}) {
            // Response over force at the resonances and at points between and beyond them.
            const std::complex<double> measured = Dft(response, f / fs) / Dft(force, f / fs);
            const std::complex<double> exact =
                DaqStructure::ExactFrf(sim.astModes, fs, f) * sim.astInputs[static_cast<std::size_t>(ch)].dGain / 9.80665;
            EXPECT_LT(std::abs(measured - exact), 2e-3 * std::abs(exact)) << "input " << ch << " at " << f << " Hz";
        }
    }
}

TEST_F(DataAcquisitionTest, FaultsRefuseTheirOperations)
{
    DaqSimulation sim = Daq().GetSimulation();
    sim.stFaults.bStartFails = true;
    sim.stFaults.bSetupFails = true;
    sim.stFaults.bInitFails = true;
    sim.stFaults.bTriggerFails = true;
    sim.stFaults.bCalibrationFails = true;
    Daq().SetSimulation(sim);
    // Each fault flag refuses its own operation.
    EXPECT_FALSE(Daq().Start());
    EXPECT_FALSE(SetupHammerAndResponses());
    EXPECT_FALSE(Daq().InitialiseWithoutDSPReboot());
    EXPECT_FALSE(Daq().SetTrigger(7, 1.0, 1, 1.25, 1));
    EXPECT_FALSE(Daq().GetCalibration()->LoadCalibValues());

    Daq().ResetForTests();
    sim = Daq().GetSimulation();
    sim.stFaults.bNeverReady = true;
    sim.stFaults.nDspFaultState = 17;
    sim.stFaults.nDspFaultPolls = 2;
    Daq().SetSimulation(sim);
    ASSERT_TRUE(SetupHammerAndResponses());
    ASSERT_TRUE(Daq().Start());
    m_clock.Advance(5000);
    EXPECT_FALSE(Daq().IsDataReady());
    // The DSP fault state is reported for nDspFaultPolls = 2 reads, then the state returns to
    // running. bNeverReady keeps any block from arriving within 5 s.
    EXPECT_EQ(17, Daq().GetDataAcqState());
    EXPECT_EQ(17, Daq().GetDataAcqState());
    EXPECT_EQ(DataAcquisition::eStateRunning, Daq().GetDataAcqState());
}

TEST_F(DataAcquisitionTest, SpeedReadingsAndTachometer)
{
    DaqSimulation sim = Daq().GetSimulation();
    sim.stMachine.dRpm = 1200.0;
    Daq().SetSimulation(sim);
    // The tachometer on the T input: 0 .. 5 V pulses, so the trigger level is their middle.
    ASSERT_TRUE(Daq().SetupChannel(0, 3, 1000.0, 0.0, 7, 0.0, 2, DataAcquisition::eInputT, 1000.0, 0, 1, 0, 0, 1, 0, 400, 3));
    Daq().SetInputRange(0, 10000);
    ASSERT_TRUE(Daq().Start());
    ASSERT_TRUE(NextBlock());
    EXPECT_NEAR(5.0, Daq().GetMaxLevel(0), 1e-3);
    EXPECT_NEAR(0.0, Daq().GetMinLevel(0), 1e-3);
    Daq().Stop();

    Daq().SetRpmMode();
    ASSERT_TRUE(Daq().Start());
    ASSERT_TRUE(NextBlock());
    // In RPM mode a block yields the machine's speed exactly.
    EXPECT_EQ(1200.0, Daq().GetRpm());
    Daq().Stop();

    sim.stFaults.bNoTacho = true;
    Daq().SetSimulation(sim);
    Daq().SetRpmMode();
    ASSERT_TRUE(Daq().Start());
    m_clock.Advance(5000);
    EXPECT_FALSE(Daq().IsDataReady());
    // With no tachometer no block arrives, and the speed reads 0.
    EXPECT_EQ(0.0, Daq().GetRpm());
}

TEST_F(DataAcquisitionTest, AWaitingReaderWakesOnStop)
{
    ASSERT_TRUE(SetupHammerAndResponses(2.0, 6400)); // a block takes 3200 s
    ASSERT_TRUE(Daq().Start());
    std::atomic<bool> done{false};
    // ready starts true, so the final check proves the reader really returned false.
    std::atomic<bool> ready{true};
    QXLib::ClockThread reader("reader", [&] {
        ready = Daq().IsDataReady();
        done = true;
    });
    // Settle lets the reader block inside IsDataReady, and the pending clock deadline shows that
    // it is sleeping.
    QXTest::Settle(); // the reader waits for its block
    std::uint64_t deadline = 0;
    EXPECT_TRUE(QXLib::Clock::GetNextDeadline(deadline));
    EXPECT_FALSE(done);
    // Stop must wake the sleeper, which then returns false. Otherwise Join would wait for 3200 s
    // of virtual time that nothing advances.
    Daq().Stop();
    reader.Join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(ready);
}
