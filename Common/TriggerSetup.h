#pragma once
// Sets the acquisition interface's trigger for a speed measurement from the tachometer input:
// a fixed level from the settings, or an automatic one half-way between the highest and lowest
// sample of three free-run tachometer blocks, kept inside the trigger input's limits. Built on
// the stack, used once, destroyed. Blocks the UI thread for up to 16 s while blocks are awaited;
// callers show a busy indicator.

#include <cstdint>

#include "QXLibBuf.h"

class TriggerSetup {
public:
    // What the trigger set-up uses of the acquisition interface.
    class Daq {
    public:
        virtual ~Daq() = default;
        virtual void ResetAcquisition() = 0;
        virtual bool SetTrigger(int source, double levelV, int edge, double hysteresisV, int flag) = 0;
        virtual bool SetupChannel(int ch, int xducer, double sensitivity, double offset, int display, double highPassHz,
                                  int coupling, int input, double fmax, int freqType, int averages, int avgType,
                                  int overlap, int detection, std::uint32_t modeWord, int lines, int window) = 0;
        virtual bool SetInputRange(int ch, int rangeMv) = 0;
        virtual int GetTriggerChannel() = 0;
        virtual bool Start() = 0;
        virtual void Stop() = 0;
        virtual bool IsDataReady() = 0;
        virtual bool ReadTimeData(int ch, QXLib::Array<long>& samples) = 0;
        virtual double GetMaxLevel(int ch) = 0;
        virtual double GetMinLevel(int ch) = 0;
    };

    static constexpr int k_nSourceFreeRun = 7;
    static constexpr int k_nSourceExternal = 1;
    static constexpr int k_nModeFixed = 0;
    static constexpr int k_nModeAutomatic = 1;
    static constexpr double k_dHysteresisV = 1.25;
    static constexpr int k_nNumSamples = 16384;
    static constexpr int k_nNumBlocks = 3;
    static constexpr std::uint32_t k_nPollMs = 320;
    static constexpr std::uint32_t k_nFirstBlockTimeoutMs = 12000;
    static constexpr std::uint32_t k_nNextBlockTimeoutMs = 2000;

    // On the program's acquisition interface.
    TriggerSetup();
    // On another interface (not owned).
    explicit TriggerSetup(Daq& daq);
    virtual ~TriggerSetup();
    TriggerSetup(const TriggerSetup&) = delete;
    TriggerSetup& operator=(const TriggerSetup&) = delete;

    // Sets the trigger; returns the level in volts that was set.
    double SetupTrigger(double fFixedLevel, int nSource, int nEdge, int nMode, double fUpperLimit, double fLowerLimit);
    // Prepares the tachometer channel for free-run blocks; false when it could not.
    bool SetupAutotriggerChannel(double fUpperLimit);
    // Takes the free-run blocks; false when none could be read (the levels are then 0.0).
    bool AcquireTachoSignal(double& fMax, double& fMin);

private:
    bool WaitForBlock(int block);

    Daq& m_daq;
    QXLib::Array<long> m_arrSamples;
};
