#pragma once
// The page that measures one location: it plans the location's acquisitions (one per direction
// and per envelope class the bands use), runs them on the acquisition engine, shows the
// engine's progress, reduces every spectrum to graded band levels in the current results,
// keeps spectra at or above the setup's save grade as temporary files, and returns to the
// results page.

#include "AfxGdi.h"
#include "CStatic.h"
#include "QXAqeParams.h"
#include "QXAqeStreamer.h"
#include "QXLibBuf.h"
#include "QXLibSmartPtr.h"
#include "QXLibStr.h"
#include "ToolDialog.h"

class KlvAcqParams;
class QXMtCsv;

namespace Kalvenor {

class DlgDataAcq : public ToolDialog {
public:
    using ParamsArray = QXLib::Array<QXLib::SmartPtr<QXAqe::Params>>;
    static constexpr int k_nReturnToResults = 2026;
    static constexpr UINT k_nTimerPeriodMs = 100;
    static constexpr double k_dMaxAcqTimeS = 3600.0;
    static constexpr double k_dTachoHysteresisV = 1.25;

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
    virtual void UpdateAcqState();
    virtual void UpdateResults();
    virtual void ExportSpectrumCsv(KlvAcqParams& params, int nChan, const wchar_t* pszFile,
                                   const QXLib::Array<double>& arrSpectrum, double fOverall);
    virtual bool AddXAxisTrace(QXMtCsv& csv, int n, double fMin, double fMax);
    virtual bool AddYAxisTrace(QXMtCsv& csv, double fOverall, const QXLib::Array<double>& arrSpectrum);
    virtual int GetTriaxMeasIndex(int nIdx, int nSequence);
    virtual bool SetupAcqParams(int nMeasIdx, ParamsArray& arrParams);
    virtual bool CreateAcqParams(int nMeasIdx);

    const ParamsArray& GetParams() const { return m_arrParams; }
    QXLib::Str GetProgressText() const { return m_strProgress; }
    // The display timer runs: the engine is measuring for this page.
    bool IsMeasuring() const { return m_nTimerID != 0; }

    // The high-pass filter code for the lowest band frequency of an envelope class.
    static int ChooseHighPassFilter(double fFltMin, int nEnvBand);

private:
    void DoReturn();
    bool StartEngine();
    void Leave(UINT nMessageId);
    void EvaluateBlock(QXAqe::Data& data);
    // The axis letter of the acquisition in progress ("X", "Y" or "Z").
    const wchar_t* CurrentAxisLetter();

    CWnd* m_pParent;
    CStatic m_stcTitle;
    CStatic m_stcSubtitle;
    CStatic m_stcProgress;
    CFont m_fntTitle;
    CFont m_fntSubtitle;
    CFont m_fntProgress;
    ParamsArray m_arrParams;
    UINT_PTR m_nTimerID = 0;
    int m_nReturnID;
    QXLib::SmartPtr<QXAqe::Streamer> m_spStreamer;
    QXLib::Str m_strProgress;
    bool m_bInTimer = false;
    int m_nCurrentAcqChn = -1;
    bool m_bLeaving = false;
};

} // namespace Kalvenor
