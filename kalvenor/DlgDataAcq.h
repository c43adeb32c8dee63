#pragma once
// The page that measures one location. The measurement (KlvLocationMeasurement) plans the
// location's acquisitions, runs them on the acquisition engine and grades every spectrum into
// the current results, keeping spectra at or above the setup's save grade; the page drives it
// from its display timer, shows its progress and returns to the results page.

#include "AfxGdi.h"
#include "CStatic.h"
#include "KlvLocationMeasurement.h"
#include "KlvTachoTriggerSetup.h"
#include "QXLibBuf.h"
#include "QXLibStr.h"
#include "ToolDialog.h"

class KlvAcqParams;
class QXMtCsv;

namespace Kalvenor {

class DlgDataAcq : public ToolDialog, private KlvLocationMeasurement::Listener {
public:
    using ParamsArray = KlvLocationMeasurement::ParamsArray;
    static constexpr int k_nReturnToResults = 2026;
    static constexpr UINT k_nTimerPeriodMs = 100;
    static constexpr double k_dMaxAcqTimeS = KlvAcqPlan::k_dMaxAcqTimeS;
    static constexpr double k_dTachoHysteresisV = KlvAcqPlan::k_dTachoHysteresisV;

    DlgDataAcq(int nMeasIdx, int nReturnID, CWnd* pParent);
    ~DlgDataAcq() override;

    void DoDataExchange(CDataExchange* dx) override;
    void OnSkey(KeyID command) override;
    BOOL StretchChildControls(CWnd* pChild, int flags) override;
    void OnPowerCycled() override;
    bool ToolOnInitDialog() override;
    void OnTimer(UINT_PTR nID) override;

    virtual void LayoutControls();
    virtual void SetProgressText(UINT nStringID);
    // The engine's stage on the progress line.
    virtual void UpdateAcqState();
    // Evaluates every received block into the results.
    virtual void UpdateResults();
    // The measurement's spectrum file (KlvSpectrumCsv).
    virtual void ExportSpectrumCsv(KlvAcqParams& params, int nChan, const wchar_t* pszFile,
                                   const QXLib::Array<double>& arrSpectrum, double fOverall);
    virtual bool AddXAxisTrace(QXMtCsv& csv, int n, double fMin, double fMax);
    virtual bool AddYAxisTrace(QXMtCsv& csv, double fOverall, const QXLib::Array<double>& arrSpectrum);
    // The measurement's plan (KlvAcqPlan).
    virtual int GetTriaxMeasIndex(int nIdx, int nSequence);
    virtual bool SetupAcqParams(int nMeasIdx, ParamsArray& arrParams);
    virtual bool CreateAcqParams(int nMeasIdx);

    const ParamsArray& GetParams() const { return m_measurement.GetParams(); }
    QXLib::Str GetProgressText() const { return m_strProgress; }
    // The display timer runs: the engine is measuring for this page.
    bool IsMeasuring() const { return m_nTimerID != 0; }

    static int ChooseHighPassFilter(double fFltMin, int nEnvBand) { return KlvAcqPlan::ChooseHighPassFilter(fFltMin, nEnvBand); }

private:
    void OnMeasurementStage(KlvLocationMeasurement::Stage stage) override;
    void OnMeasurementDone() override;

    void DoReturn();
    bool StartEngine();
    void Leave(UINT nMessageId);
    // The axis letter of the acquisition in progress ("X", "Y" or "Z").
    const wchar_t* CurrentAxisLetter();

    CWnd* m_pParent;
    CStatic m_stcTitle;
    CStatic m_stcSubtitle;
    CStatic m_stcProgress;
    CFont m_fntTitle;
    CFont m_fntSubtitle;
    CFont m_fntProgress;
    KlvTachoTriggerSetup m_tachoTrigger;
    KlvLocationMeasurement m_measurement;
    UINT_PTR m_nTimerID = 0;
    int m_nReturnID;
    QXLib::Str m_strProgress;
    int m_nCurrentAcqChn = -1;
};

} // namespace Kalvenor
