/*
 * Simulates the acquisition interface: it logs each call by name, keeps an editable and an applied
 * set-up per channel, and holds input ranges and autorange modes. Start builds a DaqRun from the
 * current set-up, whose blocks fall due by the clock tick. Each public method takes the recursive
 * engine mutex; IsDataReady drops it only while a worker waits for the next block, a wait that a
 * stop, a new Start (generation counter) or InterruptWaits (interrupt counter) ends early. Ranges
 * move through one-shot autoranging, which renders probe blocks on each poll, and through
 * continuous autoranging after each delivered block. The simulation's faults make chosen calls
 * fail or stall.
 */
#include "DataAcquisition.h"

#include "DaqRun.h"
#include "QXLibClock.h"
#include "QXLibLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {


// Input ranges in mV; FittingRange picks the first with peak * 1.25 below it: 75 mV gives 100, 90
// mV gives 200, and anything from 16000 mV up gives 20000.
constexpr int k_anLadderMv[] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
constexpr double k_dRpmReadingMs = 500.0; // one speed reading per half second
constexpr int k_nMaxBacklog = 8;          // blocks a reader may fall behind before some are dropped
// One-shot ranging needs at least this many polls, so at least one block after the first is
// compared.
constexpr int k_nOneShotMinPolls = 2;

// The smallest ladder range that holds peak with some headroom; the largest when none does.
int FittingRange(double peakMv)
{
    for (int r : k_anLadderMv)
        if (peakMv * 1.25 < r)
            return r;
    return k_anLadderMv[std::size(k_anLadderMv) - 1];
}

} // namespace

using Lock = std::lock_guard<std::recursive_mutex>;

// Both scale by 2.56: 400 lines give 1024 samples, and fmax 1000 Hz gives 2560 samples per second;
// BlockSamples truncates.
int DataAcquisition::ChannelSetup::BlockSamples() const { return static_cast<int>(nLines * 2.56); }
double DataAcquisition::ChannelSetup::SampleRate() const { return dFmax * 2.56; }

bool DataAcquisition::Calibration::LoadCalibValues()
{
    // Counts every load attempt; it fails while SetSimulation has set the calibration fault.
    ++m_nLoads;
    return !m_bFails.load();
}

DataAcquisition& DataAcquisition::Simulated()
{
    static DataAcquisition daq;
    return daq;
}

DataAcquisition::DataAcquisition() { ResetForTests(); }

DataAcquisition::~DataAcquisition() = default;

// Stopping before dropping the run wakes any reader waiting on it. The call log and calibration
// load count are cleared, but the generation counter keeps counting.
void DataAcquisition::ResetForTests()
{
    Lock lock(m_mutex);
    StopLocked();
    m_pRun.reset();
    SetSimulation(DaqSimulation::Default());
    for (int ch = 0; ch < k_nNumInputs; ++ch) {
        m_current[ch] = m_applied[ch] = ChannelSetup{};
        m_anRangeMv[ch] = k_nDefaultRangeMv;
        m_anAutorange[ch] = eAutorangeFixed;
        m_anChannelTimeMs[ch] = 0;
        m_anEqCount[ch] = 0;
        m_anHeadphoneGain[ch] = 0;
        m_anHeadphoneState[ch] = eHeadphoneMute;
    }
    m_nHeadphoneChannel = -1;
    m_bContinuousAutorange = false;
    m_nOneShotPolls = -1;
    m_bRpmMode = false;
    m_bCheckMode = true;
    m_bClosed = false;
    m_idle = IdleSetting{};
    m_trigger = TriggerSetting{};
    m_asCalls.clear();
    m_calibration.m_nLoads = 0;
}

// Trigger limits and the calibration fault are copied into their own objects, and the DSP fault
// poll count is re-armed. A run already started keeps the simulation DaqRun was given, while
// faults read from m_sim act at once.
void DataAcquisition::SetSimulation(const DaqSimulation& sim)
{
    Lock lock(m_mutex);
    m_sim = sim;
    m_triggerInput.m_dUpper = sim.stTrigger.dUpperV;
    m_triggerInput.m_dLower = sim.stTrigger.dLowerV;
    m_triggerInput.m_nChannel = sim.stTrigger.nChannel;
    m_calibration.m_bFails = sim.stFaults.bCalibrationFails;
    m_nDspFaultPollsLeft = sim.stFaults.nDspFaultPolls;
}

DaqSimulation DataAcquisition::GetSimulation() const
{
    Lock lock(m_mutex);
    return m_sim;
}

void DataAcquisition::Record(const char* call) { m_asCalls.emplace_back(call); }

std::vector<std::string> DataAcquisition::GetCalls() const
{
    Lock lock(m_mutex);
    return m_asCalls;
}

// --- set-up ---

void DataAcquisition::ResetAcquisition()
{
    Lock lock(m_mutex);
    // Only the current set-ups are cleared; the applied copies stay, so RestoreSetup can bring
    // them back.
    Record("ResetAcquisition");
    StopLocked();
    for (ChannelSetup& s : m_current)
        s = ChannelSetup{};
    m_bRpmMode = false;
}

bool DataAcquisition::SetupChannel(int ch, int xducer, double sensitivity, double offset, int display,
                                   double highPassHz, int coupling, int input, double fmax, int freqType,
                                   int averages, int avgType, int overlap, int detection, std::uint32_t modeWord,
                                   int lines, int window)
{
    Lock lock(m_mutex);
    Record("SetupChannel");
    const bool ok = !m_sim.stFaults.bSetupFails && ValidChannel(ch) && xducer >= 0 && xducer <= eXducerAccelms2 &&
                    std::isfinite(sensitivity) && sensitivity > 0.0 && std::isfinite(offset) && display >= 0 &&
                    display <= eDisplayMM && std::isfinite(highPassHz) && highPassHz >= 0.0 && coupling >= 0 &&
                    coupling <= eCouplingBias && input >= 0 && input <= eInputT && fmax >= 2.0 && fmax <= 80000.0 &&
                    (freqType == eFreqHz || freqType == eFreqOrders) && averages >= 1 && avgType >= 0 &&
                    avgType <= eAvgNegative && overlap >= 0 && overlap < 100 && detection >= 0 &&
                    detection <= eDetTruePkPk && lines >= 100 && lines <= 6400 && window >= 0 && window <= eWindowRect;
    if (!ok) {
        QXLOG(2, "SetupChannel refused (channel %d)", ch);
        return false;
    }
    m_current[ch] = ChannelSetup{true, xducer, sensitivity, offset, display, highPassHz, coupling, input, fmax,
                                 freqType, averages, avgType, overlap, detection, modeWord, lines, window};
    return true;
}

void DataAcquisition::RestoreSetup()
{
    Lock lock(m_mutex);
    Record("RestoreSetup");
    // Drops every edit made since the last ApplySetup.
    std::copy(std::begin(m_applied), std::end(m_applied), std::begin(m_current));
}

void DataAcquisition::ApplySetup()
{
    Lock lock(m_mutex);
    Record("ApplySetup");
    std::copy(std::begin(m_current), std::end(m_current), std::begin(m_applied));
}

DataAcquisition::ChannelSetup DataAcquisition::GetCurrentSetup(int ch) const
{
    Lock lock(m_mutex);
    return ValidChannel(ch) ? m_current[ch] : ChannelSetup{};
}

DataAcquisition::ChannelSetup DataAcquisition::GetAppliedSetup(int ch) const
{
    Lock lock(m_mutex);
    return ValidChannel(ch) ? m_applied[ch] : ChannelSetup{};
}

double DataAcquisition::GetFrequencySpan()
{
    Lock lock(m_mutex);
    // The span of the first valid channel in order 0 .. 3; the others are ignored, and 0 is
    // returned when none is valid.
    for (const ChannelSetup& s : m_current)
        if (s.bValid)
            return s.dFmax;
    return 0.0;
}

bool DataAcquisition::InitialiseWithoutDSPReboot()
{
    Lock lock(m_mutex);
    Record("InitialiseWithoutDSPReboot");
    return !m_sim.stFaults.bInitFails && !m_bClosed;
}

void DataAcquisition::SetAcquisitionOption(int) { Record("SetAcquisitionOption"); }

void DataAcquisition::SetCheckMode(bool check)
{
    Lock lock(m_mutex);
    m_bCheckMode = check;
}

bool DataAcquisition::GetCheckMode() const
{
    Lock lock(m_mutex);
    return m_bCheckMode;
}

void DataAcquisition::SetChannelTime(int ch, std::uint32_t ms)
{
    Lock lock(m_mutex);
    if (ValidChannel(ch))
        m_anChannelTimeMs[ch] = ms;
}

std::uint32_t DataAcquisition::GetChannelTime(int ch) const
{
    Lock lock(m_mutex);
    return ValidChannel(ch) ? m_anChannelTimeMs[ch] : 0;
}

void DataAcquisition::SetEqualisationFilter(int ch, const void* block)
{
    Lock lock(m_mutex);
    if (!ValidChannel(ch))
        return;
    // Cleared first, so a null or invalid block leaves the filter off.
    m_anEqCount[ch] = 0;
    if (block == nullptr)
        return;
    std::int32_t count = 0;
    // The block holds an int32 count at byte 0 and the coefficients from byte 8; memcpy reads them
    // without needing aligned input.
    std::memcpy(&count, block, sizeof count);
    if (count < 1 || count > 6)
        return;
    std::memcpy(m_adEq[ch], static_cast<const unsigned char*>(block) + 8, sizeof m_adEq[ch]);
    m_anEqCount[ch] = count;
}

int DataAcquisition::GetEqualisationFilter(int ch, double coefficients[6]) const
{
    Lock lock(m_mutex);
    if (!ValidChannel(ch))
        return 0;
    // All six coefficients are copied whatever the count; the return value says how many apply.
    for (int i = 0; i < 6; ++i)
        coefficients[i] = m_adEq[ch][i];
    return m_anEqCount[ch];
}

// --- ranges ---

bool DataAcquisition::SetInputRange(int ch, int rangeMv)
{
    Lock lock(m_mutex);
    if (!ValidChannel(ch))
        return false;
    // Clamped to the limits, not snapped to the ladder.
    m_anRangeMv[ch] = std::clamp(rangeMv, k_nMinRangeMv, k_nMaxRangeMv);
    return true;
}

int DataAcquisition::GetInputRange(int ch)
{
    Lock lock(m_mutex);
    return ValidChannel(ch) ? m_anRangeMv[ch] : 0;
}

void DataAcquisition::SetAutorangeMode(int ch, int mode)
{
    Lock lock(m_mutex);
    if (ValidChannel(ch) && mode >= eAutorangeContinuous && mode <= eAutorangeFixed)
        m_anAutorange[ch] = mode;
}

int DataAcquisition::GetAutorangeMode(int ch) const
{
    Lock lock(m_mutex);
    return ValidChannel(ch) ? m_anAutorange[ch] : -1;
}

void DataAcquisition::ResetChannel(int ch)
{
    Lock lock(m_mutex);
    if (!ValidChannel(ch))
        return;
    m_anRangeMv[ch] = k_nDefaultRangeMv;
    m_anAutorange[ch] = eAutorangeFixed;
    // Continuous autoranging stops for every channel, though only this channel's mode becomes
    // fixed.
    m_bContinuousAutorange = false;
}

void DataAcquisition::SetContinuousAutoRange()
{
    Lock lock(m_mutex);
    m_bContinuousAutorange = true;
    // Invalid channels are set too; DeliverBlock skips them.
    for (int& mode : m_anAutorange)
        mode = eAutorangeContinuous;
}

void DataAcquisition::StartOneShotAutoRange()
{
    Lock lock(m_mutex);
    Record("StartOneShotAutoRange");
    // 0 starts a one-shot ranging; -1 means none is in progress.
    m_nOneShotPolls = 0;
    for (double& peak : m_adOneShotPeakMv)
        peak = 0.0;
}

bool DataAcquisition::IsOneShotAutoRangeDone()
{
    Lock lock(m_mutex);
    if (m_nOneShotPolls < 0)
        return true;
    if (m_sim.stFaults.bOneShotNeverDone)
        return false;
    // Each poll measures one more block of the current set-up and fits every range to the
    // largest peak so far; the ranging is done when a block after the first moves no range.
    DaqRun probe(m_sim, m_current, 0, 0.0);
    if (!probe.HasChannels()) {
        m_nOneShotPolls = -1;
        return true;
    }
    probe.Render(m_nOneShotPolls, m_anRangeMv);
    bool moved = false;
    for (int ch = 0; ch < k_nNumInputs; ++ch) {
        if (!m_current[ch].bValid)
            continue;
        m_adOneShotPeakMv[ch] = std::max(m_adOneShotPeakMv[ch], probe.GetBlock(ch).dPeakMv);
        const int fit = FittingRange(m_adOneShotPeakMv[ch]);
        moved = moved || fit != m_anRangeMv[ch];
        m_anRangeMv[ch] = fit;
    }
    ++m_nOneShotPolls;
    if (moved || m_nOneShotPolls < k_nOneShotMinPolls)
        return false;
    m_nOneShotPolls = -1;
    return true;
}

void DataAcquisition::AbortOneShotAutoRange()
{
    Lock lock(m_mutex);
    Record("AbortOneShotAutoRange");
    // Ranges reached so far are kept.
    m_nOneShotPolls = -1;
}

// --- runs ---

bool DataAcquisition::Start()
{
    Lock lock(m_mutex);
    Record("Start");
    // A refused Start leaves any previous run and its state as they were.
    if (m_bClosed || m_sim.stFaults.bStartFails)
        return false;
    StopLocked();
    double settleMs = 0.0;
    // The first block waits for the longest channel time among valid bias-coupled channels.
    for (int ch = 0; ch < k_nNumInputs; ++ch)
        if (m_current[ch].bValid && m_current[ch].nCoupling == eCouplingBias)
            settleMs = std::max(settleMs, static_cast<double>(m_anChannelTimeMs[ch]));
    const std::uint64_t now = QXLib::Clock::GetTickCount64();
    m_pRun = std::make_unique<DaqRun>(m_sim, m_current, now, settleMs);
    // A new generation ends any wait started under the previous run.
    ++m_nGeneration;
    m_bRunning = true;
    m_nDspFaultPollsLeft = m_sim.stFaults.nDspFaultPolls;
    const double blockMs = m_bRpmMode ? k_dRpmReadingMs : m_pRun->GetBlockMs();
    // Start tick, end of settling, first block due, then block period, each truncated to 32 bits.
    const std::uint32_t times[6] = {static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now + settleMs),
                                    static_cast<std::uint32_t>(now + settleMs + blockMs),
                                    static_cast<std::uint32_t>(blockMs), 0, 0};
    m_notifier.SetTimes(times);
    return true;
}

void DataAcquisition::StopLocked()
{
    // exchange makes only a real running-to-stopped change clear speed mode and wake readers; the
    // run object itself is kept.
    if (m_bRunning.exchange(false)) {
        m_bRpmMode = false;
        QXLib::Clock::Notify(); // a reader waiting for a block wakes and sees the stop
    }
}

void DataAcquisition::Stop()
{
    Lock lock(m_mutex);
    Record("Stop");
    StopLocked();
}

int DataAcquisition::GetDataAcqState()
{
    Lock lock(m_mutex);
    if (!m_bRunning)
        return eStateStopped;
    // With nDspFaultPolls 3, the first three polls of a run report the fault state and later ones
    // report running.
    if (m_sim.stFaults.nDspFaultState != 0 && m_nDspFaultPollsLeft > 0) {
        --m_nDspFaultPollsLeft;
        return m_sim.stFaults.nDspFaultState;
    }
    return eStateRunning;
}

bool DataAcquisition::IsDataReady()
{
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    // At most two checks: if the block is not due, a worker waits with the lock released and then
    // checks once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_bRunning || !m_pRun || m_sim.stFaults.bNeverReady || (m_bRpmMode && m_sim.stFaults.bNoTacho))
            return false;
        DaqRun& run = *m_pRun;
        if (!m_bRpmMode && !run.HasChannels())
            return false;
        // In speed mode a "block" is one speed reading.
        const double blockMs = m_bRpmMode ? k_dRpmReadingMs : run.GetBlockMs();
        const double origin = run.DueTick(-1);
        const double now = static_cast<double>(QXLib::Clock::GetTickCount64());
        // With origin 1000, blockMs 400 and nothing delivered, the next block is due at tick 1400;
        // at tick 2250 three blocks are complete and block 0 is rendered.
        const double nextDue = origin + (run.nDelivered + 1) * blockMs;
        if (now >= nextDue) {
            if (!m_bRpmMode)
                DeliverBlock(run, static_cast<int>((now - origin) / blockMs));
            ++run.nDelivered;
            return true;
        }
        // The driver thread never waits.
        if (attempt > 0 || QXLib::Clock::IsDriverThread())
            return false;
        // A worker waits for the block (or a stop) instead of spinning through its page.
        const std::uint32_t generation = m_nGeneration.load();
        const std::uint32_t interrupts = m_nInterrupts.load();
        // The wait is rounded up to whole milliseconds and capped at one second; after a timeout
        // the second check may still return false.
        const auto waitMs = static_cast<std::uint32_t>(std::min(std::ceil(nextDue - now), 1000.0));
        lock.unlock();
        QXLib::Clock::WaitUntil([&] {
            return !m_bRunning.load() || m_nGeneration.load() != generation || m_nInterrupts.load() != interrupts;
        }, waitMs);
        lock.lock();
        // A new Start or InterruptWaits ends the call; after a plain stop the loop's first check
        // returns false.
        if (m_nGeneration.load() != generation || m_nInterrupts.load() != interrupts)
            return false;
    }
    return false;
}

void DataAcquisition::InterruptWaits()
{
    ++m_nInterrupts;
    QXLib::Clock::Notify();
}

void DataAcquisition::DeliverBlock(DaqRun& run, int complete)
{
    // A reader that fell far behind loses the oldest blocks, as a real buffer would.
    if (complete - run.nDelivered > k_nMaxBacklog) {
        // With nDelivered 2 and complete 15, twelve blocks count as overruns and block 14, the
        // newest complete one, is rendered next.
        run.nOverruns += complete - run.nDelivered - 1;
        run.nDelivered = complete - 1;
    }
    run.Render(run.nDelivered, m_anRangeMv);
    if (!m_bContinuousAutorange)
        return;
    bool moved = false;
    for (int ch = 0; ch < k_nNumInputs; ++ch) {
        if (!m_current[ch].bValid || m_anAutorange[ch] != eAutorangeContinuous)
            continue;
        const DaqRun::Block& b = run.GetBlock(ch);
        const int fit = FittingRange(b.dPeakMv);
        // Up on clipping, down only when the block would fit two steps lower.
        if ((b.bClipped || fit * 4 < m_anRangeMv[ch]) && fit != m_anRangeMv[ch]) {
            moved = true;
            m_anRangeMv[ch] = fit;
        }
    }
    // True only when this block moved some range.
    m_bAutoRanging = moved;
}
