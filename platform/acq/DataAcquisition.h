#pragma once
// DataAcquisition: the acquisition interface of the simulated instrument, reached through
// DataAcquisitionIfc::Instance(). Four inputs, each set up as a channel (units, sensitivity,
// coupling, span, lines, ...); a run delivers blocks of 24-bit counts against each input's
// range, one block per IsDataReady() that answers true. What the inputs see comes from the
// scenario (DaqSimulation.h, QXAqeScenario.h). All time is the one clock's: under the virtual
// clock a block is ready as soon as the clock has passed its end.
//
// Geometry: fs = 2.56 x span, a block has int(2.56 x lines) samples; block n of a run covers
// [start + settle + n B/fs, start + settle + (n + 1) B/fs). The run's pace is the first set-up
// channel's; every channel renders the same interval at its own rate.
// Counts: +-8388607 at the range's full scale (mV at the sensor output); a sample at or past
// full scale saturates and marks the block as clipping. EU = count x scale,
// scale = range / (sensitivity x 8388607).
// Ranges: any value 1 .. 50000 mV is taken as set; autorange uses the 1-2-5 ladder 10 .. 20000.
// Coupling 4 reads the input's DC bias in volts and waits the channel time before its block.
// ICP errors: coupling ICP and a bias outside 2 .. 18 V (open sensor: 24 V, shorted: 0 V).
//
// Every operation takes one engine lock; the page's worker and the UI thread both call it.
// Waits (IsDataReady on a worker thread) also wake on Stop.

#include "AcquisitionTimeInfoUI.h"
#include "DaqSimulation.h"
#include "QXLibBuf.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DaqRun;

class DataAcquisition {
public:
    static constexpr int k_nNumInputs = 4;
    static constexpr int k_nDefaultRangeMv = 2000;
    static constexpr int k_nMinRangeMv = 1;
    static constexpr int k_nMaxRangeMv = 50000;
    static constexpr std::int32_t k_nFullScaleCount = 8388607;

    enum AutorangeMode { eAutorangeContinuous = 0, eAutorangeOneShot = 1, eAutorangeFixed = 2 };
    enum XducerUnits { eXducerAcc = 0, eXducerVel = 1, eXducerDisp = 2, eXducerVolts = 3, eXducerAccelms2 = 4 };
    enum DisplayUnits {
        eDisplayG = 0, eDisplayMMS2 = 1, eDisplayINS2 = 2, eDisplayMMS = 3, eDisplayINS = 4, eDisplayUM = 5,
        eDisplayMILS = 6, eDisplayVolts = 7, eDisplayEU = 8, eDisplayMS2 = 9, eDisplayMM = 10
    };
    enum Coupling { eCouplingICP = 0, eCouplingAC = 1, eCouplingDC = 2, eCouplingDCOnly = 3, eCouplingBias = 4 };
    enum Input { eInputX = 0, eInputY = 1, eInputZ = 2, eInputR = 3, eInputT = 4 };
    enum FreqType { eFreqHz = 0, eFreqOrders = 1 };
    enum AvgType { eAvgRMS = 0, eAvgTimeSync = 1, eAvgPeakHold = 2, eAvgExponential = 3, eAvgNegative = 4 };
    enum Detection { eDetRMS = 0, eDetPeak = 1, eDetPkPk = 2, eDetTruePeak = 3, eDetTruePkPk = 4 };
    enum Window { eWindowHanning = 0, eWindowHamming = 1, eWindowFlatTop = 2, eWindowRect = 3 };
    enum HeadphoneState { eHeadphoneMute = 1, eHeadphoneOn = 2 };
    enum State { eStateRunning = 1, eStateStopped = 2 };
    enum TriggerSource { eTriggerTacho = 1, eTriggerExternal = 2, eTriggerFreeRun = 7 };

    struct ChannelSetup {
        bool bValid = false;
        int nXducer = eXducerAcc;
        double dSensitivity = 100.0; // mV per engineering unit
        double dOffset = 0.0;
        int nDisplay = eDisplayG;
        double dHighPassHz = 2.0;
        int nCoupling = eCouplingAC;
        int nInput = eInputX;
        double dFmax = 1000.0;
        int nFreqType = eFreqHz;
        int nAverages = 1;
        int nAvgType = eAvgRMS;
        int nOverlap = 0;
        int nDetection = eDetPeak;
        std::uint32_t nModeWord = 0;
        int nLines = 400;
        int nWindow = eWindowHanning;

        int BlockSamples() const;
        double SampleRate() const;
    };

    struct IdleSetting {
        std::int32_t nMode = 0;
        double dLevel = 0.0;
        std::int32_t nFlag = 0;
    };

    class Calibration {
    public:
        bool LoadCalibValues();
        int GetLoadCount() const { return m_nLoads.load(); }

    private:
        friend class DataAcquisition;
        std::atomic<int> m_nLoads{0};
        std::atomic<bool> m_bFails{false};
    };

    class TriggerInput {
    public:
        double GetUpperLevelLimit() const { return m_dUpper; }
        double GetLowerLevelLimit() const { return m_dLower; }
        int GetTriggerChannel() const { return m_nChannel; }

    private:
        friend class DataAcquisition;
        double m_dUpper = 24.0, m_dLower = -24.0;
        int m_nChannel = 3;
    };

    // The one object behind DataAcquisitionIfc::Instance(), also while the interface is
    // switched off (tests and the simulator's set-up reach it here).
    static DataAcquisition& Simulated();

    // --- the interface's operations ---
    void ResetAcquisition();
    bool IsClipping();
    std::uint32_t GetIcpErrorChanBits();
    int GetDataAcqState();
    double GetFrequencySpan();
    bool IsAutoRanging();
    void SetContinuousAutoRange();
    void StartOneShotAutoRange();
    bool IsOneShotAutoRangeDone();
    void AbortOneShotAutoRange();
    void SetRpmMode();
    double GetRpm();
    void SetAcquisitionOption(int option);
    TriggerInput* GetTriggerInput();
    void StartDsp();
    void SetIdle(std::int32_t mode, double level, std::int32_t flag);
    // The last block's samples of the channel; false (empty) when it has none.
    bool ReadTimeData(int ch, double& scale, QXLib::Array<long>& samples, int format);
    bool SetTrigger(int source, double levelV, int edge, double hysteresisV, int flag);
    void Stop();
    bool Start();
    bool IsDataReady();
    // A reader waiting in IsDataReady returns (false) at once: a page stopping its worker.
    void InterruptWaits();
    bool IsICPErrorDetected();
    void RestoreSetup();
    void ApplySetup();
    bool SetupChannel(int ch, int xducer, double sensitivity, double offset, int display, double highPassHz,
                      int coupling, int input, double fmax, int freqType, int averages, int avgType, int overlap,
                      int detection, std::uint32_t modeWord, int lines, int window);
    bool InitialiseWithoutDSPReboot();
    void Close();
    void SetAutorangeMode(int ch, int mode);
    void ResetChannel(int ch);
    double GetMinLevel(int ch);
    double GetMaxLevel(int ch);
    bool SetInputRange(int ch, int rangeMv);
    int GetInputRange(int ch);
    Calibration* GetCalibration() { return &m_calibration; }
    AcqTimeNotifier* GetAcqTimeNotifier() { return &m_notifier; }
    bool IsOrderLocked();
    void SetCheckMode(bool check);
    void SetChannelTime(int ch, std::uint32_t ms);
    // Gain is clamped to 0 .. 10; false for an input outside 0 .. 3 or an unknown state.
    bool SetHeadphoneOutput(int input, int gain, int state);
    int GetNumChannels() const { return k_nNumInputs; }
    // A 56-byte coefficient block (count, unused, six doubles) or null for none.
    void SetEqualisationFilter(int ch, const void* block);
    bool IsOrderTracking();
    double GetMaxOrder();

    // --- what the simulated instrument shows tests and the front end ---
    bool GetHeadphoneOutput(int input, int& gain, int& state) const;
    int GetHeadphoneChannel() const; // the input last switched on; -1 when none is on
    IdleSetting GetIdle() const;
    bool IsClosed() const;
    bool GetCheckMode() const;
    std::uint32_t GetChannelTime(int ch) const;
    // Coefficient count of the channel's equaliser (0: none) and the coefficients.
    int GetEqualisationFilter(int ch, double coefficients[6]) const;
    ChannelSetup GetCurrentSetup(int ch) const;
    ChannelSetup GetAppliedSetup(int ch) const;
    int GetAutorangeMode(int ch) const;
    struct TriggerSetting { int nSource = eTriggerFreeRun; double dLevelV = 0, dHysteresisV = 0; int nEdge = 1; };
    TriggerSetting GetTrigger() const;
    // Blocks delivered in this run, blocks dropped because the reader fell behind, the run's
    // generation (one more at every start).
    int GetBlocksDelivered() const;
    int GetOverruns() const;
    std::uint32_t GetRunGeneration() const { return m_nGeneration.load(); }
    // Names of the control calls in order ("Start", "Stop", "SetupChannel", ...).
    std::vector<std::string> GetCalls() const;

    void SetSimulation(const DaqSimulation& sim);
    DaqSimulation GetSimulation() const;
    // Back to the default scenario, stopped, nothing set up, no calls recorded.
    void ResetForTests();

    ~DataAcquisition();

private:
    DataAcquisition();
    DataAcquisition(const DataAcquisition&) = delete;
    DataAcquisition& operator=(const DataAcquisition&) = delete;
    friend class DaqRun;

    void Record(const char* call);
    bool ValidChannel(int ch) const { return ch >= 0 && ch < k_nNumInputs; }
    void StopLocked();
    void DeliverBlock(DaqRun& run, int complete);

    mutable std::recursive_mutex m_mutex; // the engine lock: guards everything below
    DaqSimulation m_sim;
    ChannelSetup m_current[k_nNumInputs];
    ChannelSetup m_applied[k_nNumInputs];
    int m_anRangeMv[k_nNumInputs];
    int m_anAutorange[k_nNumInputs];
    std::uint32_t m_anChannelTimeMs[k_nNumInputs] = {};
    int m_anEqCount[k_nNumInputs] = {};
    double m_adEq[k_nNumInputs][6] = {};
    bool m_bContinuousAutorange = false;
    bool m_bAutoRanging = false; // the last block moved a range
    int m_nOneShotPolls = -1; // polls of a one-shot autorange so far; -1 none going
    double m_adOneShotPeakMv[k_nNumInputs] = {};
    bool m_bRpmMode = false;
    bool m_bCheckMode = true;
    bool m_bClosed = false;
    int m_nDspFaultPollsLeft = 0;
    IdleSetting m_idle;
    TriggerSetting m_trigger;
    TriggerInput m_triggerInput;
    int m_anHeadphoneGain[k_nNumInputs] = {};
    int m_anHeadphoneState[k_nNumInputs] = {eHeadphoneMute, eHeadphoneMute, eHeadphoneMute, eHeadphoneMute};
    int m_nHeadphoneChannel = -1;
    std::unique_ptr<DaqRun> m_pRun; // the run going, or the last one (its last block stays readable)
    std::vector<std::string> m_asCalls;
    Calibration m_calibration;
    AcqTimeNotifier m_notifier;
    std::atomic<std::uint32_t> m_nGeneration{0};
    std::atomic<bool> m_bRunning{false};
    std::atomic<std::uint32_t> m_nInterrupts{0};
};

class DataAcquisitionIfc {
public:
    // The interface object; null while it is switched off (a failed start-up).
    static DataAcquisition* Instance();
    static void SetAvailable(bool bAvailable);
};
