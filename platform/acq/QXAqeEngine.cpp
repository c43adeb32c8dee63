/*
 * Runs the simulated acquisition as a process-wide singleton. Start checks the setup under the
 * mutex, then hands the streamer the parameter list and this engine as its block source.
 * AcquireBlock and OnRunEnded are the BlockSource overrides that supply one block per entry and
 * close the run. m_mutex guards every member except the atomic stop flag. Shared pointers and
 * snapshots are copied under the lock, and streamer calls and LED hooks run after it is released.
 * Raised codes pile up as bits until GetCodes drains them.
 */
#include "QXAqeEngine.h"

#include <algorithm>
#include <cmath>

#include "QXAqeBlockAnalyser.h"
#include "QXDspUnits.h"
#include "QXLibClock.h"
#include "QXLibLog.h"

namespace QXAqe {

Engine* Engine::Instance()
{
    // A function-local static is built on the first call and destroyed at program exit, which is
    // when the destructor stops a run still going.
    static Engine engine;
    return &engine;
}

Engine::Engine() : m_stMachine(Machine::Default())
{
    m_arrParams.SetDebugLabel("QXAqe::Engine::m_arrParams");
}

Engine::~Engine()
{
    // The streamer is copied and stopped outside the lock: Stop waits for the run, and a thread
    // inside AcquireBlock needs m_mutex to finish.
    QXLib::SmartPtr<Streamer> streamer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        streamer = m_spStreamer;
    }
    if (streamer && streamer->IsRunning()) {
        // The flag and the clock notification make a WaitUntil in progress in AcquireBlock return
        // early.
        m_bStopRequested = true;
        QXLib::Clock::Notify();
        streamer->Stop();
    }
}

// Hook is a pointer to a LedStrategy member. The strategy is copied under the lock and called
// without it, so a hook may call back into the engine without deadlocking on the non-recursive
// mutex.
template <class Hook>
void Engine::CallLed(Hook hook)
{
    QXLib::SmartPtr<LedStrategy> leds;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        leds = m_spLeds;
    }
    if (leds && leds->IsLedControlWanted())
        ((*leds).*hook)();
}

void Engine::SetState(int state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nState = state;
}

void Engine::RaiseCode(Code code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each Code value is a bit index, so codes must stay below 32. Raising a code that is already
    // set changes nothing.
    m_dwCodes |= 1u << static_cast<unsigned>(code);
}

bool Engine::SetLedStrategy(const QXLib::SmartPtr<LedStrategy>& sp)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spLeds = sp;
    // Passing null clears the strategy and returns false.
    return sp.Get() != nullptr;
}

bool Engine::SetParams(const QXLib::Array<QXLib::SmartPtr<Params>>& params)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_spStreamer && m_spStreamer->IsRunning())
        return false;
    m_arrParams = params;
    // False when the copy ended with fewer elements than the source.
    return m_arrParams.GetNumElements() == params.GetNumElements();
}

bool Engine::SetStreamer(const QXLib::SmartPtr<Streamer>& sp)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_spStreamer && m_spStreamer->IsRunning())
        return false;
    m_spStreamer = sp;
    return sp.Get() != nullptr;
}

bool Engine::Start(int mode)
{
    QXLib::SmartPtr<Streamer> streamer;
    bool refuse = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        streamer = m_spStreamer;
        // Refused for any mode other than 1, for an injected refusal, with no streamer, with a run
        // already going, or with an empty parameter list.
        refuse = mode != 1 || m_stFaults.bRefuseStart || !streamer || streamer->IsRunning()
                 || m_arrParams.GetNumElements() < 1;
        // State, codes and the stop flag are reset only for an accepted start. A refusal keeps
        // codes raised earlier.
        if (!refuse) {
            m_bStopRequested = false;
            m_nState = eStateStarting;
            m_dwCodes = 0;
        }
    }
    if (refuse) {
        QXLOG(2, "QXAqe::Engine::Start refused (mode %d)", mode);
        RaiseCode(eCodeStartFailed);
        CallLed(&LedStrategy::OnFault);
        return false;
    }
    // Short-circuits: a failed AttachParams skips the fifo attach and the start, and any failure
    // puts the state back to idle.
    if (!streamer->AttachParams(m_arrParams) || !streamer->AttachFifo(this) || !streamer->Start()) {
        SetState(eStateIdle);
        RaiseCode(eCodeStartFailed);
        CallLed(&LedStrategy::OnFault);
        return false;
    }
    return true;
}

int Engine::GetState(int /*which*/)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nState;
}

bool Engine::HasCodes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dwCodes != 0;
}

// The codes are read and cleared in one locked step, so a code raised afterward is kept for the
// next call. Flags are only ever set here, so flags the caller already holds remain. Example:
// m_dwCodes 0b1010 sets codes 1 and 3 and returns true.
bool Engine::GetCodes(QXLib::Flags<Code>& flags)
{
    std::uint32_t codes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        codes = m_dwCodes;
        m_dwCodes = 0;
    }
    for (unsigned c = 0; c < 32; ++c)
        if (codes & (1u << c))
            flags.Set(static_cast<Code>(c));
    return codes != 0;
}

bool Engine::Stop()
{
    QXLib::SmartPtr<Streamer> streamer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        streamer = m_spStreamer;
    }
    // The flag is raised before the streamer is stopped so a block being taken gives up its wait.
    // It is lowered afterward so the next run does not inherit it.
    m_bStopRequested = true;
    QXLib::Clock::Notify();
    // Having no streamer counts as stopped. State goes idle and OnEngineIdle fires even when Stop
    // reports failure.
    const bool stopped = !streamer || streamer->Stop();
    m_bStopRequested = false;
    SetState(eStateIdle);
    CallLed(&LedStrategy::OnEngineIdle);
    return stopped;
}

bool Engine::Release()
{
    // Stop takes the lock itself, so it runs before this lock is taken.
    Stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spStreamer = nullptr;
    m_arrParams.RemoveAll();
    return true;
}

void Engine::Reset()
{
    Release();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dwCodes = 0;
    m_nState = eStateIdle;
}

void Engine::SetMachine(const Machine& m)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stMachine = m;
}

Machine Engine::GetMachine()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stMachine;
}

void Engine::SetFaults(const Faults& f)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stFaults = f;
}

void Engine::ResetSimulation()
{
    // Besides the reset, machine time is rewound to 0, so the next run renders from the first
    // instant again.
    Reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stMachine = Machine::Default();
    m_stFaults = Faults();
    m_dSignalTime = 0.0;
}

// Example: a peak of 19.6 m/s2 on a unit whose SiFactor is 9.8 is 2 units. With 100 mV per unit
// that gives 200 mV, against range code 18, whose full scale is 100 mV, so the channel overloads.
// Auto range and any non-acceleration unit never overload.
bool Engine::IsOverloaded(const Params& p, int ch, double peakSI)
{
    // A fixed range clips when the sensor's output exceeds its full scale. The machine is an
    // acceleration, so only an accelerometer's output follows from it directly.
    const int units = p.GetMeasUnits(ch);
    if (p.GetRangeMode(ch) != 0 || QXDsp::Units::Family(units) != QXDsp::eFamAcceleration)
        return false;
    const double outputMv = peakSI / QXDsp::Units::SiFactor(units) * p.GetSensitivity(ch);
    return outputMv >= Params::InputRangeToVal(p.GetInputRange(ch));
}

bool Engine::AcquireBlock(const QXLib::SmartPtr<Params>& params, int index, int /*count*/, Data& out)
{
    if (!params)
        return false;
    Machine machine;
    Faults faults;
    double t0;
    {
        // Machine, faults and start time are snapshotted together, so a SetMachine during the
        // block cannot change it halfway.
        std::lock_guard<std::mutex> lock(m_mutex);
        machine = m_stMachine;
        faults = m_stFaults;
        t0 = m_dSignalTime;
        m_nState = eStateSettling;
    }
    // Example: nStopAfterBlocks 2 lets blocks 0 and 1 through and aborts block 2. The state stays
    // at settling here.
    if (faults.nStopAfterBlocks >= 0 && index >= faults.nStopAfterBlocks) {
        RaiseCode(eCodeAborted);
        CallLed(&LedStrategy::OnFault);
        return false;
    }
    CallLed(&LedStrategy::OnSettling);
    Params& p = *params;
    const int channels = p.GetNumChannels();
    // Every channel is checked before any is rendered, so a bad channel fails the block before any
    // spectrum of out is written.
    for (int ch = 0; ch < channels; ++ch) {
        if (!p.SetChannel(ch)) {
            RaiseCode(eCodeStartFailed);
            CallLed(&LedStrategy::OnFault);
            return false;
        }
    }

    SetState(eStateAcquiring);
    CallLed(&LedStrategy::OnAcquiring);
    double duration = 0.0;
    for (int ch = 0; ch < channels; ++ch) {
        // Only channel 0 of that block is skipped, and its spectrum in out is left as it was.
        if (ch == 0 && index == faults.nEmptySpectrumBlock)
            continue;
        const int input = p.VirToPhyChn(ch);
        // The fault is matched on the physical input. That channel renders zeros but still gets a
        // spectrum, and the code is raised for each channel reading the input.
        const bool sensorFault = input == faults.nSensorFaultInput;
        if (sensorFault) {
            RaiseCode(eCodeSensorFault);
            CallLed(&LedStrategy::OnFault);
        }
        ChannelPlan plan;
        plan.dFMax = p.GetFMax();
        plan.nLines = p.GetNumLines();
        plan.nAverages = p.GetNumAverages();
        plan.nOverlap = p.GetOverlap();
        plan.nAvgType = p.GetAvgType();
        plan.nWindow = p.GetWindow(ch);
        plan.nMeasUnits = p.GetMeasUnits(ch);
        plan.nDetection = p.GetDetection(ch);
        plan.nHighPass = p.GetHighPassFilter(ch);
        plan.nMeasType = p.GetMeasType(ch);
        plan.nBinZeroing = p.GetBinZeroing();
        double peak = 0.0; // largest sample, m/s2
        // The analyser chooses the rate, count and time of each render. peak is captured by
        // reference, so it is the largest magnitude over every sample rendered for the channel.
        const auto render = [&](double fs, int n, double t) {
            auto x = sensorFault ? std::vector<double>(static_cast<std::size_t>(n), 0.0) : machine.Render(input, fs, n, t);
            for (double v : x)
                peak = std::max(peak, std::abs(v));
            return x;
        };
        std::vector<double> lines;
        double used = 0.0;
        if (!BlockAnalyser::Make(plan, render, t0, lines, used) || !out.SetSpectrum(ch, lines)) {
            QXLOG(2, "QXAqe::Engine: block %d channel %d cannot be made", index, ch);
            RaiseCode(eCodeStartFailed);
            CallLed(&LedStrategy::OnFault);
            return false;
        }
        // used is the signal time this channel consumed, and the block lasts as long as its
        // longest channel.
        duration = std::max(duration, used);
        if (IsOverloaded(p, ch, peak)) {
            RaiseCode(eCodeOverload);
            CallLed(&LedStrategy::OnOverload);
        }
    }

    // The block takes its signal time (plus any injected delay) on the one clock.
    const auto blockMs = static_cast<std::uint32_t>(std::ceil(duration * 1000.0)) + faults.nExtraBlockMs;
    if (QXLib::Clock::WaitUntil([this] { return m_bStopRequested.load(); }, blockMs, "a block's signal time"))
        return false; // stopped while the block was being taken
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The next block starts where this one ended, which keeps blocks contiguous in machine
        // time.
        m_dSignalTime = t0 + duration;
        m_nState = eStateProcessing;
    }
    // The shared Params object is attached, not a copy.
    out.AttachParams(params);
    out.m_fRPM = machine.dRpm;
    out.m_nBlockIndex = index;
    CallLed(&LedStrategy::OnBlockDone);
    return true;
}

void Engine::OnRunEnded(bool aborted)
{
    SetState(aborted ? eStateFault : eStateIdle);
    CallLed(&LedStrategy::OnEngineIdle);
}

} // namespace QXAqe
