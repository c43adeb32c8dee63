#pragma once
// One run of the simulated acquisition interface: the set-up it started with, its pace, the
// state of the sources that have one (the structure, WAV readers) and the last block of every
// channel. DataAcquisition owns it and calls it under its engine lock.

#include "DataAcquisition.h"
#include "DaqSources.h"
#include "QXLibWavReader.h"

#include <cstdint>
#include <memory>
#include <vector>

class DaqRun {
public:
    struct Block {
        std::vector<std::int32_t> anCounts;
        double dScale = 0.0; // EU per count
        double dMinV = 0.0, dMaxV = 0.0;
        bool bClipped = false;
        double dPeakMv = 0.0; // largest sensor output, before saturation
    };

    // The run's signal time starts at 0 at startTick; the first block also waits settleMs.
    DaqRun(const DaqSimulation& sim, const DataAcquisition::ChannelSetup (&setups)[DataAcquisition::k_nNumInputs],
           std::uint64_t startTick, double settleMs);

    bool HasChannels() const { return m_nPaceChannel >= 0; }
    double GetBlockMs() const { return m_dBlockMs; }
    // Tick at which block index is complete.
    double DueTick(int index) const;
    // Renders block index on every set-up channel against the ranges.
    void Render(int index, const int (&rangesMv)[DataAcquisition::k_nNumInputs]);
    const Block& GetBlock(int ch) const { return m_blocks[ch]; }
    bool HasBlock() const { return m_nRendered >= 0; }

    int nDelivered = 0; // blocks handed out by IsDataReady
    int nOverruns = 0;  // blocks skipped because the reader fell behind

    // ICP bias of an input as the sensor shows it, volts (faults applied).
    static double BiasVolts(const DaqSimulation& sim, int ch);
    // Engineering units of the channel per SI unit of an acceleration source.
    static double EuPerSi(const DataAcquisition::ChannelSetup& s);

private:
    void RenderSignalMv(int ch, double t0, int n, std::int64_t firstSample, std::vector<double>& mv);

    DaqSimulation m_sim;
    DataAcquisition::ChannelSetup m_setups[DataAcquisition::k_nNumInputs];
    std::uint64_t m_nStartTick;
    double m_dSettleMs;
    int m_nPaceChannel = -1;
    double m_dBlockMs = 0.0;
    int m_nRendered = -1;
    Block m_blocks[DataAcquisition::k_nNumInputs];
    std::unique_ptr<DaqStructure> m_apStructure[DataAcquisition::k_nNumInputs];
    std::int64_t m_anStructureSample[DataAcquisition::k_nNumInputs] = {};
    std::unique_ptr<QXLib::WavReader> m_apWav[DataAcquisition::k_nNumInputs];
};
