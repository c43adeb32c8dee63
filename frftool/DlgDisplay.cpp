/*
 * Runs the FRF measurement page. It takes the acquisition engine's messages, feeds data blocks to
 * the measurement under a lock, and shows the outcome (status, graphs, questions) only after the
 * lock is released. It also answers soft keys, digit keys and the fire key. Status texts all go
 * through SetStatus, which keeps an error text on screen for k_nErrorHoldMs. Save, restart and
 * leave stop or restart acquisition and hand this page over to the saver or the main menu page.
 */
#include "DlgDisplay.h"

#include <iterator>

#include "DlgViewOption.h"
#include "FRFDoc.h"
#include "FRFStringIds.h"
#include "FRFPages.h"
#include "FRFParams.h"
#include "FRFText.h"
#include "PageHandOver.h"
#include "QXFileMgr.h"
#include "QXLibClock.h"
#include "QXLibFlags.h"
#include "QXLibLog.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"
#include "ToolView.h"

namespace FRFTool {

using namespace FRFIds;
using namespace ToolIds;

namespace {

constexpr std::uint64_t k_nErrorHoldMs = 1500;

// The six-key and four-key layouts map the same five actions to different positions. Save and
// Restart start with both flags false, the hidden and disabled state that RestartMeasurement puts
// them back into.
const QXDialog::KeyInfo kKeys[] = {
    {0, DlgDisplay::eHelp, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_HELP},
    {1, DlgDisplay::eViewOptions, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_VIEW},
    {3, DlgDisplay::eSave, QXDialog::KEYMAP_SIX_KEYS, false, false, IDS_KEY_SAVE},
    {4, DlgDisplay::eRestart, QXDialog::KEYMAP_SIX_KEYS, false, false, IDS_KEY_RESTART},
    {5, DlgDisplay::eExit, QXDialog::KEYMAP_SIX_KEYS, true, true, IDS_KEY_BACK},
    {0, DlgDisplay::eHelp, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_HELP},
    {100, DlgDisplay::eViewOptions, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_VIEW},
    {1, DlgDisplay::eRestart, QXDialog::KEYMAP_FOUR_KEYS, false, false, IDS_KEY_RESTART},
    {2, DlgDisplay::eSave, QXDialog::KEYMAP_FOUR_KEYS, false, false, IDS_KEY_SAVE},
    {3, DlgDisplay::eExit, QXDialog::KEYMAP_FOUR_KEYS, true, true, IDS_KEY_BACK},
};

// Over-range on any of four channels and a double hit are the texts SetStatus holds on screen.
// Other texts, such as an ICP fault or clipping, can be replaced at once.
bool IsErrorStatus(int id)
{
    return id == IDS_CH1_OVER_RANGE || id == IDS_CH2_OVER_RANGE || id == IDS_DOUBLE_HIT || id == IDS_CH3_OVER_RANGE ||
           id == IDS_CH4_OVER_RANGE;
}

} // namespace

namespace FRFPages {
ToolDialog* CreateDisplayPage(CWnd* parent, unsigned titleId) { return new DlgDisplay(titleId, parent); }
} // namespace FRFPages

DlgDisplay::DlgDisplay(UINT titleId, CWnd* parent)
    : QXDlgDataAcq(k_nTemplate, 1, parent, DLG_PAGE), m_pDoc(ToolView::GetDoc<FRFDoc>()), m_nTitleId(titleId),
      m_measurement(GetParams(), m_pDoc)
{
    // Both layouts are registered, five entries each.
    SetKeyInfoMap(static_cast<int>(std::size(kKeys)), kKeys);
    DisableAudioControl();
}

DlgDisplay::~DlgDisplay() = default;

void DlgDisplay::DoDataExchange(CDataExchange* dx) { ToolDialog::DoDataExchange(dx); }

bool DlgDisplay::ToolOnInitDialog()
{
    if (!IsHeadphoneUiSuppressed())
        GetParams().TranslateUnits();
    ToolDialog::ToolOnInitDialog();
    SetWindowText(FRFText::Load(m_nTitleId));
    SetDlgItemText(k_nStatusControlId, L"");
    // Acquisition is stopped before the line count and channels change, and a new run starts only
    // once the display is built.
    StopAcquisition();
    m_pDoc->SetNumLines(m_measurement.GetNumResponses(), GetParams().m_nNumLines);
    SetupChannels();

    // The graphs share the area of the two placeholder controls.
    QXLOG(0, "Calculate placeholder rectangle");
    RECT area{0, 0, 0, 0};
    // The first control found sets the rectangle, so the empty starting rectangle never enters the
    // union. If neither control exists, the area stays empty.
    bool first = true;
    for (int id : {k_nPlaceholderA, k_nPlaceholderB}) {
        CWnd* item = GetDlgItem(id);
        if (!item)
            continue;
        RECT r;
        item->GetWindowRect(&r);
        item->ShowWindow(SW_HIDE);
        if (first) {
            area = r;
            first = false;
        } else {
            area.left = std::min(area.left, r.left);
            area.top = std::min(area.top, r.top);
            area.right = std::max(area.right, r.right);
            area.bottom = std::max(area.bottom, r.bottom);
        }
    }
    // The window rectangles are in screen coordinates, and the graphs are placed in client
    // coordinates.
    ScreenToClient(&area);
    m_rcPlaceholder = area;

    // The traces take the parameters before InitDisplay lays out the graphs.
    m_traces.Init(GetParams());
    InitDisplay();
    StartAcquisitionRun();
    return false;
}

std::uint32_t DlgDisplay::HandleDataAcqMsg(DAQ_MSG message)
{
    QXLOG(0, "Handle DataAcqMsg %d", static_cast<int>(message));
    FRFBlockOutcome outcome;
    // The mutex is held only inside HandleMessageLocked. Drawing and opening questions then run
    // without it.
    const std::uint32_t sleep = HandleMessageLocked(message, outcome);
    // Status, graphs and questions only once the lock is released.
    ShowBlockOutcome(outcome);
    QXLOG(0, "Acq msg handled, now sleep %dms", static_cast<int>(sleep));
    return sleep;
}

// Returns how long the acquisition loop should sleep: 500 ms while autoranging, otherwise 0.
std::uint32_t DlgDisplay::HandleMessageLocked(DAQ_MSG message, FRFBlockOutcome& outcome)
{
    QXLib::Lock lock(m_mutex);
    std::uint32_t sleep = 0;
    switch (message) {
    case eDAQ_MSG_AUTORANGING:
        QXLOG(0, "Autoranging");
        SetStatus(IDS_AUTORANGING);
        sleep = 500;
        break;
    case eDAQ_MSG_ICP_ERROR:
        QXLOG(0, "ICP error");
        SetStatus(IDS_ICP_FAULT);
        break;
    case eDAQ_MSG_DSP_ERROR:
        QXLOG(0, "DSP error");
        SetStatus(IDS_ACQ_NOT_RUNNING);
        m_measurement.AbandonPendingHit();
        break;
    case eDAQ_MSG_START:
        QXLOG(0, "Start");
        SetStatus(IDS_STARTING);
        break;
    case eDAQ_MSG_START_DAQ:
        QXLOG(0, "Start DAQ");
        SetStatus(IDS_STARTING_ACQUISITION);
        break;
    case eDAQ_MSG_ACQUIRING:
        QXLOG(0, "Acquiring");
        break;
    case eDAQ_MSG_DATA_READY: {
        QXLOG(0, "Data Ready");
        // Blocks are processed only while the engine is locked to the measurement and no query or
        // view-options window is open.
        if (m_measurement.IsEngineLocked() && !m_bQueryOpen && !m_bViewOptionsOpen) {
            outcome = ProcessData();
        } else {
            // A block that goes by unprocessed breaks a hit that waits for its later blocks.
            m_measurement.AbandonPendingHit();
            QXLOG(0, "Acq not order locked (or popup displayed...");
        }
        break;
    }
    case eDAQ_MSG_CLIPPING:
        QXLOG(0, "Clipping");
        SetStatus(IDS_INPUT_CLIPPING);
        m_measurement.AbandonPendingHit();
        break;
    default:
        QXLOG(2, "Unknown message %d", static_cast<int>(message));
        break;
    }
    return sleep;
}

// A positive id loads its text, 0 shows the current status again, and -1 shows the alternate
// status. Filled texts add counts such as averages done against the set number.
void DlgDisplay::SetStatus(int id)
{
    const FRFParams& p = GetParams();
    QXLib::Str line;
    const QXLib::Str base = id > 0 ? FRFText::Load(static_cast<unsigned>(id)) : QXLib::Str();
    switch (id) {
    case IDS_PREVIEW_HIT:
        line = FRFText::Fill(IDS_PREVIEW_HIT, QXLib::FmtStr(L"%d", GetPreviewHits()), L"3");
        break;
    case IDS_AVERAGES_DONE:
    case IDS_CONTINUOUS_DONE:
        line = FRFText::Fill(static_cast<unsigned>(id), QXLib::FmtStr(L"%d", GetAveragesDone()));
        break;
    case IDS_AVERAGE_HIT:
    case IDS_CONTINUOUS_AVERAGE:
        line = FRFText::Fill(static_cast<unsigned>(id), QXLib::FmtStr(L"%d", GetAveragesDone()),
                             QXLib::FmtStr(L"%d", static_cast<int>(p.m_nNumAverages)));
        break;
    case IDS_HIT_FOUND: {
        const double span = m_measurement.GetFrequencySpan();
        // A span of zero or less gives 0, so there is no division by zero.
        line = FRFText::Fill(IDS_HIT_FOUND, QXLib::Str::SIFormat(span > 0.0 ? GetFRFLines() / span : 0.0, -1));
        break;
    }
    case IDS_ICP_FAULT: {
        QXLib::Str inputs = FRFText::Load(IDS_CHANNEL_SHORT);
        bool engine = false;
        const std::uint32_t bits = m_measurement.GetIcpErrorInputs(engine);
        if (!engine)
            QXLOG_VERIFY();
        // Bit i names input i + 1, so bits 0b101 add " 1 3".
        for (int i = 0; i < 4; ++i) {
            if (bits & (1u << i))
                inputs += QXLib::FmtStr(L" %d", i + 1);
        }
        if (bits == 0) {
            QXLOG(2, "ICP error msg recvd but no ICP error chan bits set");
            inputs = L"?";
        }
        line = FRFText::Fill(IDS_ICP_FAULT, inputs);
        break;
    }
    case 0:
        line = m_strStatus;
        break;
    case -1:
        line = m_strAlternateStatus;
        break;
    default:
        line = base;
        break;
    }
    // The stored line has no hints, so re-showing with id 0 does not repeat them.
    m_strStatus = line;
    // Hints are added when a status is re-shown, when the measurement is complete, or in
    // auto-accept preview.
    const bool hints = id == 0 || id == -1 || m_bMeasurementComplete || p.m_ePreview == FRFParams::eAutoAccept;
    QXLib::Str shown = line;
    shown += L" \r\n";
    if (hints) {
        shown += FRFText::Load(IDS_HINT_ZOOM);
        shown += L" \r\n";
        shown += FRFText::Load(IDS_HINT_CURSOR);
    }
    // An error text stays readable for a while; texts set meanwhile show at the next refresh.
    const std::uint64_t now = QXLib::Clock::GetTickCount64();
    CWnd* status = GetDlgItem(k_nStatusControlId);
    // For example, after an error shown at tick 1000, a text set at 2000 is not drawn (1000 ≤
    // 1500), but one set at 2600 is. Drawing a text that is not an error clears the hold.
    if (status && (!m_bErrorShown || now - m_nLastErrorTick > k_nErrorHoldMs)) {
        status->SetWindowText(shown);
        status->UpdateWindow();
        m_bErrorShown = IsErrorStatus(id);
        if (m_bErrorShown)
            m_nLastErrorTick = now;
    }
}

// After help closes, the traces are redrawn.
void DlgDisplay::OnSkey(KeyID key)
{
    switch (key) {
    case eHelp:
        ShowHelp(L"FRF_Display");
        UpdateTraces();
        break;
    case eExit:
        LeaveDialog(false);
        break;
    case eSave:
        SaveMeasurement();
        break;
    case eRestart:
        RestartMeasurement();
        break;
    case eViewOptions:
        ShowViewOptions();
        break;
    default:
        QXLOG(2, "Unknown soft keys = %d", key);
        break;
    }
}

// The fire key saves only when acquisition is stopped.
void DlgDisplay::OnFire()
{
    if (!IsAcquiring())
        SaveMeasurement();
}

void DlgDisplay::OnDigitButton(int digit)
{
    // Digit 4 cycles the cursor mode. Digit 7 moves the first graph's cursor to its next peak and
    // sets the other graphs' cursors to the same position. Other digits go to the base class.
    if (IsDataShown() && digit == 4) {
        CycleCursorMode();
        SetStatus(0);
        return;
    }
    if (IsDataShown() && digit == 7) {
        SendraDisplayPort& first = m_aGraphs[0].port;
        if (TraceCursor* cursor = first.GetCursor(0)) {
            cursor->SeekToNextPeak();
            for (int g = 1; g < k_nNumGraphs; ++g) {
                if (TraceCursor* other = m_aGraphs[g].port.GetCursor(0))
                    other->SetCursorPosition(cursor->GetCursorPosition());
            }
            UpdateTraces();
        }
        SetStatus(0);
        return;
    }
    QXDlgDataAcq::OnDigitButton(digit);
    if (IsDataShown())
        SetStatus(0);
}

void DlgDisplay::SaveMeasurement()
{
    // Saves nothing while no data is shown or the chosen storage lacks space. Otherwise it stops
    // acquisition and keeps the exponential coefficient before handing over to the saver.
    if (!IsDataShown())
        return;
    FRFParams& p = GetParams();
    const int storage = p.GetSaveStorage();
    if (!QXFileMgr::CheckDiskSpaceOnMemory(storage, QXFileMgr::eReportAndStop, 0))
        return;
    StopAcquisition();
    m_measurement.KeepExpCoefficient();
    // With auto-increment on, the name is the number padded to four digits, so 7 gives "0007".
    const QXLib::Str name = p.m_eAutoIncrementMode == FRFParams::eAutoIncOff
                                ? m_pDoc->GetFileName()
                                : QXLib::FmtStr(L"%04d", static_cast<int>(p.m_nAutoIncrementNumber));
    m_pDoc->GetDataFolder().Set(QXFileMgr::GetPath(QXFileMgr::eFileOnStorage, storage));
    ToolDialog* page = FRFPages::CreateMeasurementSaver(GetParent(), name);
    if (!page)
        return;
    QXFileMgr::SetDefaultName(name);
    HandOverPage(this, page, "FRF::ChangePage is not done");
}

void DlgDisplay::RestartMeasurement()
{
    // A new run starts only once the set number of averages has been reached. The measurement,
    // status and keys are reset in every case.
    if (GetAveragesDone() >= GetParams().m_nNumAverages)
        StartAcquisitionRun();
    m_measurement.Restart();
    SetStatus(GetParams().m_eAcqMode == FRFParams::eContinuous ? IDS_CONTINUOUS_AVERAGE : IDS_AVERAGE_HIT);
    ChangeKeyInfoMap(eRestart, BUTTON_HIDDEN, BUTTON_DISABLED, IDS_KEY_RESTART);
    ChangeKeyInfoMap(eSave, BUTTON_HIDDEN, BUTTON_DISABLED, IDS_KEY_SAVE);
    m_bMeasurementComplete = false;
}

void DlgDisplay::LeaveDialog(bool forced)
{
    const bool running = IsAcquiring();
    if (running)
        StopAcquisition();
    ToolDialog* next = nullptr;
    // A forced leave, or one with no data shown, goes straight to the main menu. Otherwise the
    // user chooses: answer 2 saves, 3 discards the results, and anything else cancels.
    if (forced || !IsDataShown()) {
        next = FRFPages::CreateMainMenu(GetParent());
    } else {
        QueryDlg query(this);
        const int answer =
            query.DoCustomQuery(this, IDS_QUERY_TITLE, IDS_SAVE_BEFORE_LEAVING, QXDialog::k_nEmptyKeyText,
                                IDS_KEY_SAVE_MEASUREMENT, IDS_KEY_DISCARD, IDS_KEY_CANCEL, 2);
        if (answer == 2) {
            SaveMeasurement();
            return;
        }
        if (answer == 3) {
            m_pDoc->ClearResults();
            next = FRFPages::CreateMainMenu(GetParent());
        } else {
            UpdateTraces();
            // Resume the run as it was: the results and what is shown stay.
            if (running)
                QXDlgDataAcq::StartAcquisition();
            return;
        }
    }
    if (next)
        HandOverPage(this, next, "FRF::ChangePage is not done");
}

void DlgDisplay::ShowViewOptions()
{
    // The saver restores the flag when the dialog closes. While the flag is true, data blocks go
    // unprocessed and a pending hit is abandoned.
    QXLib::VarSaver<bool> saver(m_bViewOptionsOpen);
    m_bViewOptionsOpen = true;
    DlgViewOption options(this);
    // The display is rebuilt only when the options are confirmed.
    if (options.DoModal() == IDOK)
        InitDisplay();
}

} // namespace FRFTool
