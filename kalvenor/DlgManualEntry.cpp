// DlgManualEntry: typing the running speed or a process value.

#include "DlgManualEntry.h"

#include <cmath>
#include <cwchar>
#include <iterator>

#include "AutoPatienceDlg.h"
#include "CeDataExchange.h"
#include "KlvApp.h"
#include "KlvIds.h"
#include "KlvPages.h"
#include "KlvSpeedReader.h"
#include "PageHandOver.h"
#include "QXLibException.h"
#include "QXLibLog.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace Kalvenor {

using namespace KlvIds;
using namespace ToolIds;

namespace {

// This registered message number serves only as an offset that makes the timer id differ from
// other timers.
const UINT g_nDisplayUpdateMsg = ::RegisterWindowMessage(L"DLG_DISPLAY_UPDATE_TIMER");

// Delay before the busy dialog appears while the speed reader starts.
constexpr DWORD k_nBusyDelayMs = 1000;
constexpr BYTE k_nLeftScan = 0x0E;
// Extra-info value passed with the synthesised key events.
constexpr DWORD k_nSynthesisedKeyInfo = 4;

using D = DlgManualEntry;
constexpr int S = QXDialog::KEYMAP_SIX_KEYS;
constexpr int F = QXDialog::KEYMAP_FOUR_KEYS;
const QXDialog::KeyInfo kKeys[] = {
    {2, D::eKeyAccept, S, true, true, IDS_KEY_OK},
    {3, D::eKeyCancel, S, true, true, IDS_KEY_CANCEL},
    {5, D::eKeyBackspace, S, true, true, IDS_KEY_BACKSPACE},
    {1, D::eKeyAccept, F, true, true, IDS_KEY_OK},
    {2, D::eKeyCancel, F, true, true, IDS_KEY_CANCEL},
    {3, D::eKeyBackspace, F, true, true, IDS_KEY_BACKSPACE},
};

// Fallback results object that lives for the whole run, so m_pResults is never null even when the
// app has no results.
QXKlv::Results& EmptyResults()
{
    static QXKlv::Results empty(KlvApp::k_szInternalResultsFolder);
    return empty;
}

} // namespace

DlgManualEntry::DlgManualEntry(int nMeasIdx, int nReturnID, CWnd* pParent, int eKind, int eAlarmRegion,
                               const QXLib::Str& strUnits)
    : ToolDialog(k_nTemplateId, pParent, DLG_PAGE), m_nReturnID(nReturnID), m_nMeasIdx(nMeasIdx),
      m_eKind(eKind), m_strUnits(strUnits), m_eAlarmRegion(eAlarmRegion), m_pResults(GetKlvResults())
{
    if (m_pResults == nullptr)
        m_pResults = &EmptyResults();
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
}

DlgManualEntry::~DlgManualEntry() = default;

void DlgManualEntry::DoDataExchange(CDataExchange* dx)
{
    ToolDialog::DoDataExchange(dx);
    DDX_Control(dx, k_nEditId, m_editValue);
    DDX_Control(dx, k_nUnitsId, m_stcUnits);
    DDX_Control(dx, k_nLabelId, m_stcLabel);
}

QXLib::Str DlgManualEntry::GetStatusText()
{
    QXLib::Str text;
    // Values typed by the user get the value prompt, while tacho-based process values and running
    // speeds get the speed prompt.
    text.LoadStringW(m_eKind == eKindProcessUser ? IDS_ENTRY_VALUE : IDS_ENTRY_SPEED);
    return text;
}

QXLib::Str DlgManualEntry::GetCaption() const { return KlvApp::GetJobPageCaption(ToolDialog::GetCaption()); }

bool DlgManualEntry::ToolOnInitDialog()
{
    // A running speed has no label, and an empty label hides its control.
    const QXLib::Str label = m_eKind == eKindRunningSpeed
                                 ? QXLib::Str()
                                 : m_pResults->GetProcessMeasLabel(m_pResults->MeasToProcessMeas(m_nMeasIdx));
    m_stcLabel.SetWindowText(label);
    m_stcLabel.ShowWindow(label.IsEmpty() ? SW_HIDE : SW_SHOW);
    // Clears the re-entry flag before the timer starts firing.
    m_bInTimer = false;
    // The timer id is the window handle plus the registered message number; OnTimer handles only
    // this id.
    m_nTimerID = SetTimer(reinterpret_cast<UINT_PTR>(m_hWnd) + g_nDisplayUpdateMsg, k_nTimerMs);

    RECT rect{};
    m_editValue.GetClientRect(&rect);
    LOGFONTW logFont{};
    if (CFont* font = m_editValue.GetFont(); font != nullptr && font->GetLogFont(&logFont)) {
        // The font height is set to the edit's client height so the digits fill the box, and a
        // width of 0 lets the font mapper keep the aspect ratio.
        logFont.lfHeight = rect.bottom - rect.top;
        logFont.lfWidth = 0;
        if (m_fntValue.CreateFontIndirect(&logFont))
            m_editValue.SetFont(&m_fntValue);
    }
    m_stcUnits.SetWindowText(m_strUnits);

    // The tachometer reader starts only for kinds that show a live speed. A failure is logged and
    // counted, and the page still opens for typed entry.
    if (ShowsLiveSpeed()) {
        try {
            AutoPatienceDlg busy(nullptr, 0, k_nBusyDelayMs);
            KlvSpeedReader::Start();
        } catch (...) {
            QXLib::Exception::Log(::GetLastError(), __FILE__, __LINE__);
            QXLib::Exception::CheckExceptionCount();
        }
    }
    SetDfltControl(&m_editValue);
    GotoDlgCtrl(&m_editValue);
    // Returns false because focus has already been set on the edit.
    return false;
}

void DlgManualEntry::OnTimer(UINT_PTR nID)
{
    // Other timers, and any tick after StopTimer has cleared the id, go to the base class.
    if (nID != m_nTimerID || m_nTimerID == 0) {
        ToolDialog::OnTimer(nID);
        return;
    }
    // Skips a tick that arrives while a read is still running.
    if (m_bInTimer)
        return;
    m_bInTimer = true;
    double rpm = 0.0;
    // The edit is overwritten only while the user is not typing and a reading succeeded.
    if (ShowsLiveSpeed() && !m_editValue.IsTyping() && KlvSpeedReader::Read(rpm))
        m_editValue.SetWindowText(QXLib::Str::SIFormat(rpm, -1, 2));
    m_bInTimer = false;
}

void DlgManualEntry::StopTimer()
{
    // Safe to call twice, because an id of zero marks that there is no timer.
    if (m_nTimerID != 0) {
        KillTimer(m_nTimerID);
        m_nTimerID = 0;
    }
}

bool DlgManualEntry::ParseValue(const QXLib::Str& text, double& value)
{
    QXLib::Str trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return false;
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(trimmed.c_str(), &end);
    // The whole trimmed text must be consumed: "12abc" stops at 'a' and is rejected, and
    // infinities and NaN are rejected too.
    if (end == trimmed.c_str() || *end != L'\0' || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// Only running speeds must be positive; process values may be zero or negative.
bool DlgManualEntry::IsAcceptable(int eKind, double value) { return eKind != eKindRunningSpeed || value > 0.0; }

int DlgManualEntry::GradeProcessValue(const QXKlv::Results& results, int nMeasIdx, int eAlarmRegion, double value)
{
    switch (eAlarmRegion) {
    case eRegionLow:
        return results.CalcGradeAroundCentre(nMeasIdx, 0, value);
    case eRegionLowReversed: {
        const int grade = results.CalcGradeAroundCentre(nMeasIdx, 0, value);
        // The grade is mirrored: with 3 grades, grade 0 becomes 2 and grade 2 becomes 0.
        return grade < 0 ? grade : results.GetNumGrades() - grade - 1; // no grade stays none
    }
    default:
        // An unknown region is logged and graded as ordinary.
        if (eAlarmRegion != eRegionOrdinary)
            QXLOG(2, "Invalid m_eAlarmRegion: %d", eAlarmRegion);
        return results.CalcGrade(nMeasIdx, 0, value);
    }
}

void DlgManualEntry::OnFire()
{
    double value = 0.0;
    // Input that cannot be parsed or accepted leaves the page open without a message.
    if (!ParseValue(m_editValue.GetText(), value) || !IsAcceptable(m_eKind, value))
        return;
    m_fValue = value;
    // Process values are graded and stored here, while a running speed is stored in DoReturn.
    if (m_eKind != eKindRunningSpeed)
        m_pResults->SetResult(m_nMeasIdx, 0, value, GradeProcessValue(*m_pResults, m_nMeasIdx, m_eAlarmRegion, value));
    DoReturn(true);
}

void DlgManualEntry::OnSkey(KeyID key)
{
    switch (key) {
    case eKeyCancel:
        DoReturn(false);
        break;
    case eKeyAccept:
        OnFire();
        break;
    case eKeyBackspace:
        // Focus goes to the edit first so that the synthesised left-arrow press and release reach
        // it.
        GotoDlgCtrl(&m_editValue);
        ::keybd_event(VK_LEFT, k_nLeftScan, 0, k_nSynthesisedKeyInfo);
        ::keybd_event(VK_LEFT, k_nLeftScan, KEYEVENTF_KEYUP, k_nSynthesisedKeyInfo);
        break;
    default:
        break;
    }
}

void DlgManualEntry::DoReturn(bool bAccepted)
{
    QXLOG_BLOCK("DlgManualEntry::DoReturn");
    // The timer stops first so that no tick writes into the edit during the hand-over.
    StopTimer();
    ToolView* view = ToolView::GetToolView();
    // The page does not change once the view window is gone.
    if (!::IsWindow(view->GetSafeHwnd()))
        return;
    // The results page is the only supported return target; any other id leaves this page showing.
    if (m_nReturnID != k_nReturnResults) {
        QXLOG(2, "Invalid m_nReturnID: %d", m_nReturnID);
        return;
    }
    ToolDialog* next = nullptr;
    // An accepted running speed is stored both globally and for the location, and then the
    // measurement of that row starts. A cancelled speed or any process entry goes back to the
    // results.
    if (m_eKind == eKindRunningSpeed && bAccepted) {
        QXLOG(0, "Running speed m_fValue: %g", m_fValue);
        m_pResults->SetRunningSpeed(m_fValue);
        m_pResults->SetLocationRunningSpeed(m_nMeasIdx, m_fValue);
        next = KlvPages::CreateMeasurement(view, m_nMeasIdx, k_nReturnResults);
    } else {
        next = KlvPages::CreateResults(view);
    }
    HandOverPage(this, next);
}

namespace KlvPages {

ToolDialog* CreateRunningSpeedEntry(CWnd* parent, int measIdx, int returnId)
{
    // Running speeds use the ordinary alarm region and the fixed RPM units.
    return new DlgManualEntry(measIdx, returnId, parent, DlgManualEntry::eKindRunningSpeed, 0, L"RPM");
}

ToolDialog* CreateProcessEntry(CWnd* parent, int measIdx, int returnId, bool fromTacho, int alarmRegion,
                               const QXLib::Str& units)
{
    // fromTacho chooses the kind that shows the live tachometer reading.
    return new DlgManualEntry(measIdx, returnId, parent,
                              fromTacho ? DlgManualEntry::eKindProcessTacho : DlgManualEntry::eKindProcessUser,
                              alarmRegion, units);
}

} // namespace KlvPages

} // namespace Kalvenor
