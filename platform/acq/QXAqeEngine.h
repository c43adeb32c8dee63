#pragma once
// QXAqe::Engine: the simulated acquisition engine. A page gives it its parameter list, then
// its streamer, then starts it; the engine renders the simulated machine for each entry
// (QXAqeMachine.h), makes the block's spectra (QXAqeBlockAnalyser.h) and hands them to the
// streamer on the streamer's thread. Time passes on the one clock: each block sleeps the
// signal time it took, so under the virtual clock a whole measurement runs in milliseconds.
//
// States (GetState(0)): 2 idle, 11 starting, 9 settling, 15 acquiring, 10 processing,
// 20 fault (the codes say which). LED hooks: start -> OnAcquiring per block after
// OnSettling, OnBlockDone after each, OnOverload / OnFault on those events, OnEngineIdle when
// the run ends or the engine stops. A channel on a fixed range (range mode 0) overloads when
// its accelerometer's output reaches the range's full scale.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "QXAqeLedStrategy.h"
#include "QXAqeMachine.h"
#include "QXAqeParams.h"
#include "QXAqeStreamer.h"
#include "QXAqeTypes.h"
#include "QXLibBuf.h"
#include "QXLibFlags.h"
#include "QXLibSmartPtr.h"

namespace QXAqe {

class Engine : private BlockSource {
public:
    static Engine* Instance();

    // The program's LED strategy; the engine keeps its own reference.
    bool SetLedStrategy(const QXLib::SmartPtr<LedStrategy>& sp);
    // The acquisitions of the next run, in order (copied; the objects are shared).
    bool SetParams(const QXLib::Array<QXLib::SmartPtr<Params>>& params);
    bool SetStreamer(const QXLib::SmartPtr<Streamer>& sp);
    // mode 1 starts the run; false when nothing is set, a run is going, or the start fails.
    bool Start(int mode);
    int GetState(int which);
    bool HasCodes();
    // Moves the raised codes into flags (set there) and clears them here.
    bool GetCodes(QXLib::Flags<Code>& flags);
    // Ends the run and waits for it.
    bool Stop();
    // Lets go of the streamer and the parameter list.
    bool Release();
    // Back to idle without a run, codes cleared: called when a program's job starts.
    void Reset();

    // The simulated instrument (test and scenario seams).
    void SetMachine(const Machine& m);
    Machine GetMachine();
    struct Faults {
        bool bRefuseStart = false;
        int nEmptySpectrumBlock = -1; // this block gets no channel-0 spectrum
        int nSensorFaultInput = -1;   // this input reads nothing and raises code 3
        int nStopAfterBlocks = -1;    // the run ends (aborted) after this many blocks
        std::uint32_t nExtraBlockMs = 0; // each block takes this much longer
    };
    void SetFaults(const Faults& f);
    // Stop, release, default machine, no faults.
    void ResetSimulation();

private:
    Engine();
    // A run still going at program end is stopped before the engine's members go.
    ~Engine() override;
    bool AcquireBlock(const QXLib::SmartPtr<Params>& params, int index, int count, Data& out) override;
    void OnRunEnded(bool aborted) override;
    static bool IsOverloaded(const Params& p, int ch, double peakSI);
    void SetState(int state);
    void RaiseCode(Code code);
    template <class Hook> void CallLed(Hook hook);

    std::mutex m_mutex; // guards everything below
    QXLib::SmartPtr<LedStrategy> m_spLeds;
    QXLib::Array<QXLib::SmartPtr<Params>> m_arrParams;
    QXLib::SmartPtr<Streamer> m_spStreamer;
    Machine m_stMachine;
    Faults m_stFaults;
    int m_nState = eStateIdle;
    std::uint32_t m_dwCodes = 0; // bit n: code n raised
    double m_dSignalTime = 0.0;  // seconds of machine time already rendered
    std::atomic<bool> m_bStopRequested{false};
};

} // namespace QXAqe
