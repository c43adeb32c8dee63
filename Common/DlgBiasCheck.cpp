/*
 * Runs the bias check as a modal message box. The constructor turns the inputs into one check
 * each, with a measuring time taken from the settling delay. ToolOnInitDialog leaves check mode,
 * builds the list, marks every channel free and posts WM_START_BIAS_CHECK, so measuring starts
 * only after the box is up. OnStartBiasCheck repeats InitialiseBiasCheck and MeasureBiasCheck,
 * which share m_arrChannelFree: setup claims a channel, and measuring reads its level, marks the
 * check done and frees the channel again. Rows are filled once the passes end, and the destructor
 * turns check mode back on.
 */
#include "DlgBiasCheck.h"

#include "AcqTimeUI.h"
#include "CeWinApi.h"
#include "DataAcquisition.h"
#include "PatienceDlg.h"
#include "QXAfeHw.h"
#include "QXCommonSetup.h"
#include "QXLibClock.h"
#include "QXLibLog.h"
#include "ToolStringIds.h"

#include <cmath>
#include <memory>

using namespace ToolIds;

namespace {

constexpr UINT k_nIconsBitmapId = 10118;
constexpr int k_nIconWidth = 12;
constexpr COLORREF k_crIconMask = RGB(255, 255, 255);
// Upper bound for a check's measuring time; the constructor clamps the settling delay to it.
constexpr std::uint32_t k_nMaxMeasuringMs = 20000;
// The progress box appears only once a measurement has taken longer than this.
constexpr std::uint64_t k_nProgressDelayMs = 500;
// Time allowed past the expected end before a measurement is abandoned.
constexpr std::uint64_t k_nDeadlineMarginMs = 10000;
constexpr std::uint32_t k_nPollMs = 10;

// The page keeps painting and its timers keep running while the check measures; keys wait in
// the queue until the check is done.
void PumpAllButKeys()
{
    MSG msg;
    // Two ranges skip the keyboard messages: 1 up to WM_KEYFIRST-1, then WM_KEYLAST+1 to the top.
    // The loop ends only when neither range has anything left.
    while (::PeekMessage(&msg, nullptr, 1, WM_KEYFIRST - 1, PM_REMOVE) ||
           ::PeekMessage(&msg, nullptr, WM_KEYLAST + 1, 0xFFFFFFFFu, PM_REMOVE)) {
        // Peeking has already removed the quit message, so it is posted again and pumping stops at
        // once.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop that ends on it
            return;
        }
        ::DispatchMessage(&msg);
    }
}

QXLib::Str Text(UINT id)
{
    QXLib::Str text;
    text.LoadStringW(id);
    return text;
}

} // namespace

DlgBiasCheck::DlgBiasCheck(QXLib::Array<InputCfg>& inputs) : QueryDlg(nullptr)
{
    if (!m_arrChannelFree.SetNumElements(QXAfe::Hw::Instance()->GetNumChannels()))
        QXLOG_VERIFY();
    // Example: a delay of 1.2345 s gives 1234.5 ms, which is rounded to 1235. A negative delay
    // gives 0, and anything over 20 s gives 20000.
    const double delayMs = QXCommonSetup::Instance()->GetSettlingDelay() * 1000.0;
    const auto measuringMs = static_cast<std::uint32_t>(
        std::min(std::floor(std::max(delayMs, 0.0) + 0.5), static_cast<double>(k_nMaxMeasuringMs)));
    // An input is skipped when its channel or its input code is already among the kept checks. For
    // (ch 0, in 2), (ch 1, in 2), (ch 1, in 3), only the first and third are kept.
    for (int i = 0; i < inputs.GetNumElements(); ++i) {
        bool duplicate = false;
        for (int k = 0; k < m_arrChecks.GetNumElements(); ++k)
            duplicate = duplicate || m_arrChecks[k].nChannel == inputs[i].nChannel || m_arrChecks[k].nInput == inputs[i].nInput;
        if (duplicate)
            continue;
        BiasChkInfo check;
        check.nChannel = inputs[i].nChannel;
        check.nInput = inputs[i].nInput;
        check.nMeasuringTimeMs = measuringMs;
        m_arrChecks.Append(check);
    }
}

DlgBiasCheck::~DlgBiasCheck()
{
    m_arrChecks.SetNumElements(0);
    // Undoes the SetCheckMode(false) made in ToolOnInitDialog.
    if (DataAcquisition* daq = DataAcquisitionIfc::Instance())
        daq->SetCheckMode(true);
}

int DlgBiasCheck::Run(CWnd*, UINT promptId)
{
    // The parent is not used; the box type comes from SetMsgBoxType and is 0 unless set.
    m_strPrompt = Text(promptId);
    return DoAfxMsgBox(m_strPrompt, m_nMsgBoxType, 0);
}

bool DlgBiasCheck::ToolOnInitDialog()
{
    if (DataAcquisition* daq = DataAcquisitionIfc::Instance())
        daq->SetCheckMode(false);
    const bool result = QueryDlg::ToolOnInitDialog();
    StretchToScreenHeight();
    SetFont(GetFont());

    RECT rect{};
    GetClientRect(&rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // The list sits a tenth of the client size in from the left, top and right, and 30% up from
    // the bottom. A 320 x 240 client gives 32,24 to 288,168.
    const RECT listRect{rect.left + width / 10, rect.top + height / 10, rect.right - width / 10,
                        rect.bottom - height * 3 / 10};
    if (m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LVS_REPORT, listRect, this, k_nListId)) {
        m_list.SetExtendedStyle(LVS_EX_SUBITEMIMAGES);
        CBitmap bitmap;
        BITMAP info{};
        // The bitmap is cut into 12-pixel-wide icons as tall as the bitmap, with white as the
        // mask. Image 0 is the OK icon and image 1 the fault icon. If any step fails, the list has
        // no images but still gets its rows.
        if (bitmap.LoadBitmap(k_nIconsBitmapId) && bitmap.GetBitmap(&info) &&
            m_icons.Create(k_nIconWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 2, 0)) {
            m_icons.Add(&bitmap, k_crIconMask);
            m_list.SetImageList(&m_icons, LVSIL_SMALL);
        }
        const int listWidth = listRect.right - listRect.left;
        m_list.InsertColumn(0, Text(IDS_BIAS_COLUMN_INPUT), LVCFMT_CENTER, listWidth / 2 - 2);
        // The second column takes what the first leaves, so no pixel is lost to rounding: a width
        // of 201 gives 98 and 99.
        m_list.InsertColumn(1, Text(IDS_BIAS_COLUMN_BIAS), LVCFMT_CENTER, listWidth - listWidth / 2 - 2);
        m_list.SetFocus();
        SetDfltControl(&m_list);
    }
    // Looks for the OK key in the current keymap. If none is found, m_nOkCommand stays 0 and
    // OnStartBiasCheck moves no focus.
    const auto& keys = QXDialog::GetKeyInfoMap();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].nKeyMap == GetKeymapType() && keys[i].nTextID == IDS_KEY_OK) {
            m_nOkCommand = static_cast<int>(keys[i].nPosition) + 1001;
            break;
        }
    }
    for (int ch = 0; ch < m_arrChannelFree.GetNumElements(); ++ch)
        m_arrChannelFree[ch] = true;
    // Posted, not called: the measuring blocks, so it runs from the message handler after the box
    // has been shown.
    PostMessage(WM_START_BIAS_CHECK, 0, 0);
    return result;
}

LRESULT DlgBiasCheck::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_START_BIAS_CHECK)
        return OnStartBiasCheck();
    return QueryDlg::WindowProc(message, wParam, lParam);
}

LRESULT DlgBiasCheck::OnStartBiasCheck()
{
    UpdateWindow();
    // The engine may keep failing: the check gives up after a few passes.
    for (int pass = 0; pass < k_nMaxPasses && !IsBiasCheckComplete(); ++pass) {
        // Neither result is looked at. Measuring runs even after a failed setup, and only bDone
        // decides whether another pass follows.
        InitialiseBiasCheck();
        MeasureBiasCheck();
    }
    for (int i = 0; i < m_arrChecks.GetNumElements(); ++i) {
        const BiasChkInfo& check = m_arrChecks[i];
        // A check counts as OK only when it is done and its voltage is healthy; a done check at
        // 1.5 V gets the fault icon.
        const bool ok = check.bDone && IsHealthy(check.dVoltage);
        m_list.InsertItem(i, GetStatusText(check), ok ? 0 : 1);
        m_list.SetItemText(i, 1, GetVoltageText(check));
    }
    if (m_nOkCommand != 0)
        if (CWnd* ok = GetDlgItem(m_nOkCommand))
            ok->SetFocus();
    return 0;
}

bool DlgBiasCheck::InitialiseBiasCheck()
{
    // Sets up each open check whose channel is in range and free, and claims that channel. The
    // channel stays claimed until MeasureBiasCheck reads it.
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    if (!daq)
        return false;
    daq->SetTrigger(DataAcquisition::eTriggerFreeRun, 1.0, 1, 1.25, 1);
    for (int i = 0; i < m_arrChecks.GetNumElements(); ++i) {
        BiasChkInfo& check = m_arrChecks[i];
        const int ch = check.nChannel;
        if (check.bDone || ch < 0 || ch >= m_arrChannelFree.GetNumElements() || !m_arrChannelFree[ch])
            continue;
        QXLOG(0, "Setting up bias check #%d", i + 1);
        if (!daq->SetupChannel(ch, DataAcquisition::eXducerVolts, 1000.0, 0.0, DataAcquisition::eDisplayVolts, 0.0,
                               DataAcquisition::eCouplingBias, check.nInput, 6400.0, DataAcquisition::eFreqHz, 1,
                               DataAcquisition::eAvgRMS, 0, DataAcquisition::eDetTruePkPk, 0x200000, 100,
                               DataAcquisition::eWindowHanning)) {
            // On a failed setup, channels claimed earlier in this pass stay claimed and
            // acquisition is not stopped.
            QXLOG(2, "Failed to initialise ICP check handler");
            QueryDlg::MsgBoxId(IDS_BIAS_SETUP_FAILED, MB_OK);
            return false;
        }
        daq->SetChannelTime(ch, check.nMeasuringTimeMs);
        m_arrChannelFree[ch] = false;
        daq->SetInputRange(ch, 40000);
    }
    // Leaves acquisition stopped, the state from which MeasureBiasCheck calls Start.
    if (daq->GetDataAcqState() != DataAcquisition::eStateStopped)
        daq->Stop();
    return true;
}

bool DlgBiasCheck::MeasureBiasCheck()
{
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    if (!daq)
        return false;
    AcqTimeUI timing;
    if (!daq->Start()) {
        QXLOG(2, "Failed to start DataAcq DLL");
        QXLib::Str text;
        text.Format(L"%s (0x%08X)", Text(IDS_ACQ_NOT_RUNNING).c_str(), static_cast<unsigned>(::GetLastError()));
        QueryDlg::MsgBox(text, MB_OK);
        return false;
    }
    const std::uint64_t t0 = QXLib::Clock::GetTickCount64();
    timing.Refresh();
    // Example: t0 = 1000 and a duration of 3000 make the bar run toward 4000, and the wait is
    // abandoned after 14000.
    const std::uint64_t expectedEnd = t0 + timing.GetDuration();
    const std::uint64_t deadline = expectedEnd + k_nDeadlineMarginMs;
    std::unique_ptr<PatienceDlg> progress;
    while (!daq->IsDataReady()) {
        const std::uint64_t now = QXLib::Clock::GetTickCount64();
        // At now = 2500 in that example, the progress is 1500 * 100 / 3000 = 50%. SetProgress caps
        // anything beyond 100.
        if (now - t0 > k_nProgressDelayMs) {
            if (!progress) {
                progress = std::make_unique<PatienceDlg>();
                // On the first tick past the delay the box is only created, at 0%. A box that
                // fails to create is dropped and tried again on the next tick.
                if (!progress->Create(this, Text(IDS_BIAS_CAPTION), Text(IDS_BIAS_MEASURING), 0))
                    progress.reset();
            } else if (expectedEnd > t0) {
                // Without an expected duration the bar stays where it is.
                progress->SetProgress(static_cast<DWORD>((now - t0) * 100 / (expectedEnd - t0)));
            }
        }
        // On a timeout, the channels claimed in this pass are not freed here, so later passes skip
        // their checks.
        if (now > deadline) {
            if (progress)
                progress->DestroyWindow();
            daq->Stop();
            QXLOG(2, "Bias check Data acquisition timeout...");
            return false;
        }
        // Between polls the page keeps painting and its timers keep running.
        PumpAllButKeys();
        QXLib::Clock::Sleep(k_nPollMs);
    }
    if (progress)
        progress->DestroyWindow();
    for (int i = 0; i < m_arrChecks.GetNumElements(); ++i) {
        BiasChkInfo& check = m_arrChecks[i];
        // Reads only the checks whose channel this pass claimed. The channel's maximum level
        // becomes the voltage, the check is marked done and the channel is free again.
        if (check.bDone || check.nChannel < 0 || check.nChannel >= m_arrChannelFree.GetNumElements() ||
            m_arrChannelFree[check.nChannel])
            continue;
        check.dVoltage = daq->GetMaxLevel(check.nChannel);
        QXLOG(0, "Bias Voltage = %f", check.dVoltage);
        check.bDone = true;
        m_arrChannelFree[check.nChannel] = true;
    }
    QXLOG(0, "Stop Acquiring data for Bias check");
    daq->Stop();
    return true;
}

bool DlgBiasCheck::IsBiasCheckComplete() const
{
    const int n = m_arrChecks.GetNumElements();
    for (int i = 0; i < n; ++i) {
        // Logs each check up to the first open one and stops there.
        if (!m_arrChecks[i].bDone) {
            QXLOG(0, "Bias check %d of %d is NOT done", i + 1, n);
            return false;
        }
        QXLOG(0, "Bias check %d of %d is done", i + 1, n);
    }
    return true;
}

QXLib::Str DlgBiasCheck::GetStatusText(const BiasChkInfo& check) const
{
    // Input codes 1 .. 3 pick their own string, offset from IDS_BIAS_INPUT_X. Any other code, for
    // example 7, uses IDS_BIAS_INPUT_X itself.
    const int code = check.nInput >= 1 && check.nInput <= 3 ? check.nInput : 0;
    return Text(IDS_BIAS_INPUT_X + static_cast<UINT>(code));
}

QXLib::Str DlgBiasCheck::GetVoltageText(const BiasChkInfo& check) const
{
    if (!check.bDone)
        return L"---";
    QXLib::Str text;
    // A done check at 12.345 V reads "12.35 " followed by the unit text.
    text.Format(L"%0.2f ", check.dVoltage);
    return text + Text(IDS_UNIT_V);
}
