#include "DlgDataAcq.h"

#include <cmath>
#include <iterator>

#include "CeDataExchange.h"
#include "KlvAcqParams.h"
#include "KlvApp.h"
#include "KlvBandProc.h"
#include "KlvIds.h"
#include "KlvPages.h"
#include "KlvStreamer.h"
#include "PageHandOver.h"
#include "QXAqeEngine.h"
#include "QXAqeScaling.h"
#include "QXLibFileSys.h"
#include "QXLibFlags.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "QXMtCsv.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace Kalvenor {

using namespace KlvIds;
using namespace ToolIds;

namespace {

const QXDialog::KeyInfo kKeys[] = {
    {5, 0, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_CANCEL},
    {3, 0, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_CANCEL},
};

// Registered once at program start; the display timer's id is based on it.
const UINT g_nDisplayUpdateMsg = ::RegisterWindowMessage(L"DLG_DISPLAY_UPDATE_TIMER");
int g_nActivityPhase = 0;

constexpr int k_nSpectrumDetection = 2;
constexpr int k_nEnvelopeDisplayUnits = 29;

QXLib::Str Text(unsigned id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

QXKlv::Results& CurrentResults()
{
    if (QXKlv::Results* results = GetKlvResults())
        return *results;
    static QXKlv::Results empty(KlvApp::k_szInternalResultsFolder);
    return empty;
}

// Pumps one waiting message of the UI thread, if any, so the display timer keeps ticking.
void PumpOneMessage()
{
    MSG msg;
    if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

} // namespace

DlgDataAcq::DlgDataAcq(int nMeasIdx, int nReturnID, CWnd* pParent)
    : ToolDialog(IDD_DATA_ACQ, pParent, DLG_PAGE), m_pParent(pParent), m_nReturnID(nReturnID)
{
    if (!CreateAcqParams(nMeasIdx))
        QXLOG_VERIFY();
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

DlgDataAcq::~DlgDataAcq() = default;

void DlgDataAcq::DoDataExchange(CDataExchange* dx)
{
    ToolDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ACQ_TITLE, m_stcTitle);
    DDX_Control(dx, IDC_ACQ_SUBTITLE, m_stcSubtitle);
    DDX_Control(dx, IDC_ACQ_PROGRESS, m_stcProgress);
}

void DlgDataAcq::OnSkey(KeyID command)
{
    if (command == 0)
        DoReturn();
}

void DlgDataAcq::OnPowerCycled() { OnSkey(0); }

BOOL DlgDataAcq::StretchChildControls(CWnd* pChild, int flags)
{
    if (pChild && pChild->GetDlgCtrlID() == IDC_ACQ_PROGRESS)
        return TRUE;
    return ToolDialog::StretchChildControls(pChild, flags);
}

void DlgDataAcq::LayoutControls()
{
    // The progress line sits just above the soft keys, the subtitle above it and the title
    // takes the rest.
    RECT page{}, progress{}, subtitle{}, title{};
    GetClientRect(&page);
    const int keysTop = page.bottom - GetSoftKeyBarHeight();
    m_stcProgress.GetWindowRect(&progress);
    ScreenToClient(&progress);
    m_stcSubtitle.GetWindowRect(&subtitle);
    ScreenToClient(&subtitle);
    m_stcTitle.GetWindowRect(&title);
    ScreenToClient(&title);
    const int height = progress.bottom - progress.top;
    progress.bottom = keysTop - 10;
    progress.top = progress.bottom - height;
    subtitle.bottom = progress.top - 10;
    title.bottom = subtitle.top;
    m_stcProgress.MoveWindow(&progress, TRUE);
    m_stcSubtitle.MoveWindow(&subtitle, TRUE);
    m_stcTitle.MoveWindow(&title, TRUE);
}

bool DlgDataAcq::ToolOnInitDialog()
{
    SetWindowText(Text(IDS_APP_NAME));
    m_stcTitle.SetWindowText(Text(IDS_ACQ_TITLE));
    m_stcSubtitle.SetWindowText(Text(IDS_ACQ_SUBTITLE));
    m_stcProgress.SetWindowText(L"");
    CreateDataCollFont(m_fntTitle, 36, 1, 0, 0);
    CreateDataCollFont(m_fntSubtitle, 24, 1, 0, 0);
    CreateDataCollFont(m_fntProgress, 16, 0, 0, 0);
    m_stcTitle.SetFont(&m_fntTitle);
    m_stcSubtitle.SetFont(&m_fntSubtitle);
    if (GetScreenMode() == 2) {
        m_stcProgress.SetFont(GetFont());
        m_stcProgress.MoveWindow(5, 400, 620, 30, TRUE);
    } else {
        m_stcProgress.SetFont(&m_fntProgress);
    }
    LayoutControls();
    m_nCurrentAcqChn = -1;

    if (m_arrParams.GetNumElements() == 0) {
        QXLOG(2, "Error creating acq parameters");
        Leave(IDS_NO_ACQ_PARAMS);
    } else if (!StartEngine()) {
        Leave(IDS_ACQ_FAILED);
    }
    SetProgressText(IDS_STARTING);
    return false;
}

bool DlgDataAcq::StartEngine()
{
    m_spStreamer = new KlvStreamer;
    if (!m_spStreamer)
        return false; // no streamer ever reaches the engine
    QXAqe::Engine* engine = QXAqe::Engine::Instance();
    engine->SetParams(m_arrParams);
    engine->SetStreamer(m_spStreamer);
    if (!engine->Start(1))
        return false;
    m_bInTimer = false;
    m_nTimerID = SetTimer(reinterpret_cast<UINT_PTR>(m_hWnd) + g_nDisplayUpdateMsg, k_nTimerPeriodMs);
    return true;
}

void DlgDataAcq::Leave(UINT nMessageId)
{
    QueryDlg::MsgBoxId(nMessageId, MB_OK);
    DispatchFunctionKey(0);
}

void DlgDataAcq::OnTimer(UINT_PTR nID)
{
    if (nID != m_nTimerID || m_nTimerID == 0) {
        ToolDialog::OnTimer(nID);
        return;
    }
    UpdateAcqState();
    if (m_bInTimer)
        return;
    m_bInTimer = true;
    auto* streamer = dynamic_cast<KlvStreamer*>(m_spStreamer.Get());
    if (streamer && streamer->IsDone()) {
        UpdateResults();
        DispatchFunctionKey(0);
        if (m_nTimerID) {
            KillTimer(m_nTimerID);
            m_nTimerID = 0;
        }
    }
    m_bInTimer = false;
}

void DlgDataAcq::UpdateAcqState()
{
    QXAqe::Engine* engine = QXAqe::Engine::Instance();
    switch (engine->GetState(0)) {
    case QXAqe::eStateIdle:
        SetProgressText(IDS_ACQ_NOT_RUNNING);
        break;
    case QXAqe::eStateSettling:
        SetProgressText(IDS_SETTLING);
        break;
    case QXAqe::eStateProcessing:
        break;
    case QXAqe::eStateStarting:
        SetProgressText(IDS_STARTING);
        break;
    case QXAqe::eStateAcquiring:
        SetProgressText(IDS_ACQUIRING);
        break;
    default:
        if (engine->HasCodes()) {
            QXLib::Flags<QXAqe::Code> codes;
            engine->GetCodes(codes);
            if (!codes.IsNoneSet() && codes.IsSet(QXAqe::eCodeSensorFault))
                SetProgressText(IDS_SENSOR_FAULT);
        } else {
            SetProgressText(0);
        }
        break;
    }
}

const wchar_t* DlgDataAcq::CurrentAxisLetter()
{
    // The axis of the acquisition in progress, not a block count.
    static const wchar_t* const letters[] = {L"X", L"Y", L"Z"};
    const int entry = m_nCurrentAcqChn;
    if (entry < 0 || entry >= m_arrParams.GetNumElements()) {
        QXLOG(2, "Invalid m_nCurrentAcqChn = %d", entry);
        return letters[0];
    }
    auto* params = dynamic_cast<KlvAcqParams*>(m_arrParams[entry].Get());
    const int axis = params && CurrentResults().IsTriaxial() ? params->GetLocationIndex() % 3 : 0;
    return letters[axis >= 0 && axis < 3 ? axis : 0];
}

void DlgDataAcq::SetProgressText(UINT nStringID)
{
    if (nStringID != 0) {
        m_strProgress = Text(nStringID);
        auto* streamer = dynamic_cast<KlvStreamer*>(m_spStreamer.Get());
        if (nStringID == IDS_ACQUIRING && streamer) {
            const int received = streamer->GetNumBlocks();
            QXLib::Str count;
            count.Format(L" %d/%d", std::min(received + 1, m_arrParams.GetNumElements()), m_arrParams.GetNumElements());
            m_strProgress += count;
            m_nCurrentAcqChn = received;
        } else if (nStringID == IDS_SENSOR_FAULT) {
            QXLib::Str formatted;
            formatted.Format(static_cast<const wchar_t*>(m_strProgress), CurrentAxisLetter());
            m_strProgress = formatted;
        }
    }
    const wchar_t* mark = g_nActivityPhase < 10 ? L" -" : g_nActivityPhase < 20 ? L" \\" : g_nActivityPhase < 30 ? L" |" : L" /";
    g_nActivityPhase = (g_nActivityPhase + 10) % 40;
    if (m_stcProgress.m_hWnd)
        m_stcProgress.SetWindowText(m_strProgress + mark);
}

void DlgDataAcq::UpdateResults()
{
    QXLib::LogBlock block("DlgDataAcq::UpdateResults");
    SetProgressText(IDS_EVALUATING);
    PumpOneMessage();
    auto* streamer = dynamic_cast<KlvStreamer*>(m_spStreamer.Get());
    if (!streamer)
        return;
    for (int i = 0; i < streamer->GetNumBlocks() && !m_bLeaving; ++i) {
        QXAqe::Data& data = streamer->GetBlock(i);
        if (!data.GetParams() || !data.Spectrum(0).IsValid()) {
            QXLOG(2, data.GetParams() ? "No spectrum!" : "No data attached!");
            QueryDlg::MsgBoxId(IDS_ACQ_FAILED, MB_OK);
            return;
        }
        EvaluateBlock(data);
    }
}

void DlgDataAcq::EvaluateBlock(QXAqe::Data& data)
{
    QXKlv::Results& results = CurrentResults();
    auto* params = dynamic_cast<KlvAcqParams*>(data.GetParams().Get());
    if (!params) {
        QXLOG(2, "No data attached!");
        return;
    }
    const int ch = QXLib::Plat::Instance()->GetPlatformType() == 5 &&
                           params->GetInput(params->GetNumChannels() - 1) == 1 ? 1 : 0;
    const int meas = params->GetLocationIndex();
    if (!results.HasOrderBands()) {
        QXLOG(0, "pstcDat->m_fRPM: %g", data.m_fRPM);
        results.SetRunningSpeed(data.m_fRPM);
        results.SetLocationRunningSpeed(meas, data.m_fRPM);
    }
    KlvBandProc proc(&results);
    proc.AddSpectrum(data.Spectrum(ch), data.SpectrumScaling(ch), params->GetFMax(), params->GetDetection(ch));

    const int saveGrade = results.GetSpectrumStoreGrade();
    bool save = false;
    for (int b = 0; b < results.GetNumBands(); ++b) {
        PumpOneMessage();
        if (params->GetEnvelopeBand() != results.GetBandEnvBand(b))
            continue;
        const double value = proc.Calc(b);
        const int grade = results.CalcGrade(meas, b, value);
        results.SetResult(meas, b, value, grade);
        QXLOG(0, "Measurement %d band %d: %g grade %d", meas, b, value, grade);
        if ((saveGrade >= 0 && grade >= saveGrade) || (saveGrade == 0 && grade == -1))
            save = true;
    }
    if (!save)
        return;

    const int env = params->GetEnvelopeBand();
    const int units = env == 0 ? results.GetSpectrumUnits() : params->GetMeasUnits(0);
    QXLib::Array<double> spectrum;
    double overall = 0.0;
    proc.GetSpectrumOverall(static_cast<QXAqe::MeasUnits>(units), spectrum, overall);
    KlvAcqParams copy(*params);
    copy.SetMeasUnits(0, units);
    copy.SetDisplayUnits(0, units);
    copy.SetRpm(results.GetLocationRunningSpeed(meas));
    const QXLib::Str file = results.GetTempFileName(env, meas);
    QXLib::FileSys::DeleteFile(file, 0, 0);
    if (env != 0) {
        const double factor = QXAqe::DetectionScaling(params->GetDetection(ch), k_nSpectrumDetection);
        for (int i = 0; i < spectrum.GetNumElements(); ++i)
            spectrum[i] *= factor;
        overall *= factor;
        copy.SetDetection(0, k_nSpectrumDetection);
        copy.SetDisplayUnits(0, k_nEnvelopeDisplayUnits);
    }
    ExportSpectrumCsv(copy, 0, file, spectrum, overall);
}

void DlgDataAcq::ExportSpectrumCsv(KlvAcqParams& params, int nChan, const wchar_t* pszFile,
                                   const QXLib::Array<double>& arrSpectrum, double fOverall)
{
    QXMtCsv csv;
    params.WriteCsvParams(csv, nChan);
    if (!AddXAxisTrace(csv, params.GetNumLines() + 1, 0.0, params.GetFMax()))
        QXLOG_VERIFY();
    if (!AddYAxisTrace(csv, fOverall, arrSpectrum))
        QXLOG_VERIFY();
    if (!csv.Write(pszFile))
        QXLOG_VERIFY();
}

bool DlgDataAcq::AddXAxisTrace(QXMtCsv& csv, int n, double fMin, double fMax)
{
    // Two points at least: the step divides by n - 1.
    if (n < 2 || !(fMin < fMax))
        return false;
    QXMtCsv::Trace* trace = nullptr;
    if (!csv.GetTrace(0, &trace)) {
        if (!csv.AddTrace(QXMtCsv::Param("X-Axis", QXLib::Str(L"Overall")), &trace))
            return false;
    } else if (!(trace->GetHeader() == QXMtCsv::Param("X-Axis", QXLib::Str(L"")))) {
        return false;
    }
    trace->Clear();
    for (int i = 0; i < n; ++i)
        if (!trace->AddSample(i * (fMax - fMin) / (n - 1)))
            return false;
    return true;
}

bool DlgDataAcq::AddYAxisTrace(QXMtCsv& csv, double fOverall, const QXLib::Array<double>& arrSpectrum)
{
    QXMtCsv::Trace* trace = nullptr;
    return csv.AddTrace(QXMtCsv::Param("Y-Axis", fOverall), &trace) && trace->SetSamples(arrSpectrum);
}

void DlgDataAcq::DoReturn()
{
    m_bLeaving = true;
    if (m_nTimerID) {
        KillTimer(m_nTimerID);
        m_nTimerID = 0;
    }
    QXAqe::Engine* engine = QXAqe::Engine::Instance();
    engine->Stop();
    engine->Release();
    for (int led = 1; led <= 3; ++led)
        QXLib::Plat::Instance()->SetLed(led, 0);

    ToolView* view = ToolView::GetToolView();
    if (!view->GetSafeHwnd())
        return;
    if (m_nReturnID != k_nReturnToResults) {
        QXLOG(2, "Invalid m_nReturnID: %d", m_nReturnID);
        return;
    }
    HandOverPage(this, KlvPages::CreateResults(view));
}

namespace KlvPages {

ToolDialog* CreateMeasurement(CWnd* parent, int measIdx, int returnId) { return new DlgDataAcq(measIdx, returnId, parent); }

} // namespace KlvPages

} // namespace Kalvenor
