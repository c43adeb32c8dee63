#pragma once
// DlgDisplay: the FRF measurement page. It sets up the engine's channels, runs the acquisition
// worker of its base, keeps a ring of the latest blocks, finds the hammer hits and cuts them
// into target blocks, checks, windows, transforms and averages them into the FRF of every
// response channel (FRFHitChain), writes the results into the document and shows time traces,
// magnitude coloured by coherence and phase on up to four graphs with cursors and zoom. With
// any automatic mode it first takes three preview hits to choose ranges, lines and window.

#include <cstdint>
#include <vector>

#include "DisplayPortWnd.h"
#include "FRFBlockRing.h"
#include "FRFGraphZoom.h"
#include "FRFHitChain.h"
#include "FRFTraceSelection.h"
#include "QXDlgDataAcq.h"
#include "QXLibBuf.h"
#include "QXLibMutex.h"
#include "QXLibStr.h"
#include "QXLibWavReader.h"
#include "SendraDisplayPort.h"

namespace FRFTool {

class FRFDoc;

class DlgDisplay : public QXDlgDataAcq {
public:
    enum Command { eHelp = 0, eExit = 1, eSave = 2, eRestart = 3, eViewOptions = 4 };
    static constexpr UINT k_nTemplate = 303;
    static constexpr int k_nPlaceholderA = 1504;
    static constexpr int k_nPlaceholderB = 1505;
    static constexpr int k_nNumGraphs = 4;

    DlgDisplay(UINT titleId, CWnd* parent);
    ~DlgDisplay() override;

    void DoDataExchange(CDataExchange* dx) override;
    void OnDigitButton(int digit) override;
    void OnFire() override;
    void OnDotButton() override;
    void OnPlusMinusButton() override;
    void OnSkey(KeyID key) override;
    void OnArrowLeft() override;
    void OnArrowRight() override;
    void OnArrowUp() override;
    void OnArrowDown() override;
    bool ToolOnInitDialog() override;
    void RefreshDisplay(int, int) override { UpdateTraces(); }
    std::uint32_t HandleDataAcqMsg(DAQ_MSG message) override;
    void LeaveDialog(bool forced) override;

    virtual void InitDisplay();
    virtual void CreateDisplayPort(int graph);
    virtual RECT GetGraphRect(int count, int index);
    virtual void DestroyDisplayPorts();
    virtual bool StartAcquisitionRun();
    virtual void DisplayTraces(int viewMode);
    virtual void UpdateTraces();
    virtual void MoveCursors(int direction);
    virtual void CalcExpandFactors();
    virtual void CycleCursorMode();
    virtual void SetStatus(int stringId);
    virtual void ShowViewOptions();
    virtual bool SetupChannels();

    void SaveMeasurement();
    void RestartMeasurement();
    void ExitDialog() { LeaveDialog(false); }

    // What the tests and the review page read.
    const FRFHitChain& GetChain() const { return m_chain; }
    bool IsPreview() const { return m_bPreview; }
    bool IsDataShown() const { return m_bDataShown; }
    bool IsMeasurementComplete() const { return m_bMeasurementComplete; }
    int GetAveragesDone() const { return m_chain.GetAverages(); }
    int GetPreviewHits() const { return m_nPreviewHits; }
    const QXLib::Str& GetStatusLine() const { return m_strStatus; }
    int GetFRFLines() const { return m_nFRFLines; }
    SendraDisplayPort& GetPort(int graph) { return m_aGraphs[graph].port; }
    FRFTraceSelection& GetTraceSelection() { return m_traces; }

protected:
    struct DisplayGraph {
        SendraDisplayPort port;
        DisplayPortWnd window;
        bool bFullScaleSet = false;
        double dFullScaleRange = 1.0;
        // What the graph showed last (trace type, input): a range is kept only for the same.
        int nShownType = -1;
        int nShownInput = -1;
    };

    // Block processing.
    void ProcessData();
    bool ReadBlock();
    // Replaces the engine's samples with the recording "\\frf.wav" (16-bit, one channel per
    // input, read on from where the last block ended and from its start again at its end).
    void ReadEmulationData(double scales[4]);
    void ProcessHammerBlock();
    bool ProcessHit();
    bool ProcessContinuousBlock();
    void ProcessPreviewHit();
    void ApplyAutoSetup();
    void CompleteUpdate();
    void StoreResults();
    bool QueryAcceptHit();
    int GetVirtualChannelIndex(int input) const;
    int RoleInput(int role) const;
    void SetupChain();
    void OverRangeStatus(int input);

    // Graphs.
    bool AddTimeTrace(int graph, int input, double& peak);
    bool AddMagTraces(int graph, int response, double& peak);
    bool AddPhaseTrace(int graph, int response, double& peak);
    void ApplyZoom();

    int m_nCursorMode = 0;
    FRFDoc* m_pDoc = nullptr;
    UINT m_nTitleId;
    DisplayGraph m_aGraphs[k_nNumGraphs];
    QXLib::Str m_strAlternateStatus;
    int m_nResponses = 1;
    FRFBlockRing m_ring;
    QXLib::Array<double> m_adHammerTarget;
    QXLib::Array<double> m_aadResponseTargets[4];
    QXLib::Array<long> m_aanGoodCoherence[3];
    QXLib::Array<long> m_aanTimeTrace[4];
    QXLib::Mutex m_mutex;
    std::uint64_t m_nLastErrorTick = 0;
    bool m_bErrorShown = false;
    bool m_bQueryOpen = false;
    int m_nPreviewHits = 0;
    int m_nBlocksProcessed = 0;
    double m_adPeakHold[4] = {1e-5, 1e-5, 1e-5, 1e-5};
    bool m_bPreview = false;
    double m_dLargestForcePeak = 0.0;
    double m_dLargestResponsePeak = 0.0;
    int m_nRequiredSamples = 0;
    double m_dExpCoefficient = 0.0;
    int m_nFRFLines = 400;
    int m_nBlockLines = 400;
    int m_nInitialBlockCount = 0;
    bool m_bPhaseInverted = true;
    FRFGraphZoom::Zoom m_zoom;
    bool m_bDataShown = false;
    bool m_bMeasurementComplete = false;
    bool m_bViewOptionsOpen = false;
    RECT m_rcPlaceholder{0, 0, 0, 0};
    QXLib::Str m_strStatus;
    FRFHitChain m_chain;
    FRFHitChain m_continuous;
    FRFTraceSelection m_traces;
    QXLib::Array<long> m_aanBlock[4];
    QXLib::WavReader m_wav;
    bool m_bEmulationOpen = false;
    std::int64_t m_nEmulationPosition = 0;
    std::vector<std::int16_t> m_anEmulation;
};

} // namespace FRFTool
