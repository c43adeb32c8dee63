#pragma once
// DlgDisplay: the FRF measurement page. It drives its measurement (FRFMeasurement: the engine,
// the ring of blocks, the hit chains, the preview and the results) from the acquisition
// worker's messages of its base, shows what each block did on the status line, asks whether
// to keep a hit or tells the chosen automatic set-up once its lock is released, and draws time
// traces, magnitude coloured by coherence and phase on up to four graphs with cursors and zoom.

#include <cstdint>

#include "DisplayPortWnd.h"
#include "FRFGraphZoom.h"
#include "FRFMeasurement.h"
#include "FRFTraceSelection.h"
#include "QXDlgDataAcq.h"
#include "QXLibBuf.h"
#include "QXLibMutex.h"
#include "QXLibStr.h"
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
    const FRFHitChain& GetChain() const { return m_measurement.GetChain(); }
    bool IsPreview() const { return m_measurement.IsPreview(); }
    bool IsDataShown() const { return m_measurement.IsDataShown(); }
    bool IsMeasurementComplete() const { return m_bMeasurementComplete; }
    int GetAveragesDone() const { return m_measurement.GetAveragesDone(); }
    int GetPreviewHits() const { return m_measurement.GetPreviewHits(); }
    const QXLib::Str& GetStatusLine() const { return m_strStatus; }
    int GetFRFLines() const { return m_measurement.GetFRFLines(); }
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

    // Block processing: the measurement processes under the page's lock; what it reports is
    // shown (and asked) after the lock is released.
    // The worker's message under the page's lock; a processed block's outcome is handed back.
    std::uint32_t HandleMessageLocked(DAQ_MSG message, FRFBlockOutcome& outcome);
    FRFBlockOutcome ProcessData();
    void ShowBlockOutcome(const FRFBlockOutcome& outcome);
    void ShowPreviewHit(const FRFBlockOutcome& outcome);
    // Asks whether to keep the hit the measurement prepared; true when the FRF should be shown.
    bool ProcessHit();
    void ApplyAutoSetup();
    void CompleteUpdate();
    void StoreResults();
    bool QueryAcceptHit();
    int GetVirtualChannelIndex(int input) const;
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
    QXLib::Array<long> m_aanGoodCoherence[3];
    QXLib::Array<long> m_aanTimeTrace[4];
    QXLib::Mutex m_mutex;
    std::uint64_t m_nLastErrorTick = 0;
    bool m_bErrorShown = false;
    bool m_bQueryOpen = false;
    double m_adPeakHold[4] = {1e-5, 1e-5, 1e-5, 1e-5};
    FRFGraphZoom::Zoom m_zoom;
    bool m_bMeasurementComplete = false;
    bool m_bViewOptionsOpen = false;
    RECT m_rcPlaceholder{0, 0, 0, 0};
    QXLib::Str m_strStatus;
    FRFTraceSelection m_traces;
    FRFMeasurement m_measurement;
};

} // namespace FRFTool
