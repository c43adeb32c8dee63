#pragma once
// What the simulated instrument's inputs are connected to, and the faults it shows: the part
// of a scenario (QXAqeScenario.h) that the acquisition interface (DataAcquisition.h) renders.
//
// Sources give physical values in time: the hammer a force (in the hammer channel's own unit,
// N or lbf), the structure and the rotating machine an acceleration in m/s2 (the structure
// also velocity and displacement), the tachometer and WAV recordings volts or any unit the
// channel is set up in. The interface turns them into the channel's engineering unit, then
// into millivolts at the sensor output with the channel's sensitivity.

#include "QXAqeMachine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QXLib { class WavReader; }

struct DaqSimulation {
    static constexpr int k_nInputs = 4;

    enum Source { eSourceNone, eSourceHammer, eSourceStructure, eSourceNoise, eSourceMachine, eSourceTacho, eSourceWav };

    struct Input {
        Source eSource = eSourceNone;
        int nMachineAxis = 0;         // eSourceMachine: 0 x, 1 y, 2 z
        double dGain = 1.0;           // scales the source on this input (structure: mode shape)
        double dNoiseRms = 0.0;       // sensor noise added, in the channel's engineering unit
        double dBiasV = 12.0;         // DC bias at the sensor output (ICP: healthy 2 .. 18 V)
        double dSensitivity = 0.0;    // real sensor's mV per unit; 0: as the channel's set-up says
        std::wstring strWavPath;      // eSourceWav: device path
        int nWavChannel = 0;
        double dWavFullScale = 1.0;   // value of a full-scale 16-bit sample
    };

    struct Hammer {
        double dPeak = 200.0;      // force peak of a hit
        double dWidthMs = 1.0;     // half-sine duration
        double dPeriodS = 2.0;     // one hit every this many seconds ...
        double dFirstS = 0.3;      // ... the first this long after the start
        bool bDoubleHit = false;   // a second, smaller hit follows each hit
        double dDoubleDelayMs = 4.0;
        double dDoubleRatio = 0.4;
    };

    struct Mode {
        double dFreqHz;
        double dDamping;  // ratio of critical
        double dResidue;  // acceleration per force unit and (rad/s)^2 of stiffness: 1 / modal mass
    };

    struct Noise {
        double dLowHz = 10.0;
        double dHighHz = 1000.0;
        double dRms = 1.0;
    };

    struct Tacho {
        double dHighV = 5.0;
        double dLowV = 0.0;
        double dDuty = 0.1;        // fraction of a revolution the pulse is high
        double dJitter = 0.001;    // pulse time scatter, fraction of a revolution
    };

    struct TriggerInput {
        double dUpperV = 24.0;
        double dLowerV = -24.0;
        int nChannel = 3;
    };

    struct Faults {
        bool bStartFails = false;
        std::uint32_t nIcpOpenMask = 0;  // bit n: input n's sensor is disconnected
        std::uint32_t nIcpShortMask = 0; // bit n: input n's sensor is shorted
        std::uint32_t nClipMask = 0;     // bit n: input n is driven far past every range
        bool bNeverReady = false;
        bool bNoTacho = false;
        bool bSetupFails = false;
        bool bInitFails = false;
        bool bCalibrationFails = false;
        bool bTriggerFails = false;
        bool bOneShotNeverDone = false;
        int nDspFaultState = 0;          // 16, 17, 18 or 20: reported while running ...
        int nDspFaultPolls = 0;          // ... for this many state polls
    };

    std::array<Input, k_nInputs> astInputs;
    Hammer stHammer;
    std::vector<Mode> astModes;
    Noise stNoise;
    QXAqe::Machine stMachine = QXAqe::Machine::Default();
    Tacho stTacho;
    TriggerInput stTrigger;
    Faults stFaults;
    std::uint32_t nSeed = 1;

    // Hammer on input 0, the structure (three modes) on inputs 1 .. 3 with different mode
    // shapes, the rotating machine's tachometer on the T input.
    static DaqSimulation Default();
};
