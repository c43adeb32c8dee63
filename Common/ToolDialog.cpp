/*
 * Serves as the common base of the tool's pages on top of QXDialog. Initialisation kicks the reset
 * watchdog, registers the window for power events, applies the page colours from ToolApp's globals
 * and fills in a status line. WindowProc sends the two registered messages to handlers that catch
 * every exception. Key handling rewrites some keys during numeric entry, collects typed digit
 * codes and posts arrow releases back to the window. The rest serves pages directly: screen dumps,
 * brightness steps, help, control placement per screen mode and caption colours.
 */
#include "ToolDialog.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BmpCodec.h"
#include "CWinApp.h"
#include "CeWindowDC.h"
#include "CeWinApi.h"
#include "DataAcquisition.h"
#include "DlgHelp.h"
#include "Gdi.h"
#include "PowerDownEvent.h"
#include "QXCaptionItemBattery.h"
#include "QXCaptionItemCard.h"
#include "QXCaptionItemICP.h"
#include "QXCaptionItemTime.h"
#include "QXCommonSetup.h"
#include "QXLibDeviceFolders.h"
#include "QXLibException.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibMath.h"
#include "QXLibMem.h"
#include "QXLibPlat.h"
#include "QueryDlg.h"
#include "ResetWatchdog.h"
#include "ToolGlobals.h"
#include "ToolStringIds.h"
#include "ToolView.h"

using namespace ToolIds;

bool ToolDialog::c_bMemUsage = false;

namespace {

constexpr DWORD k_nSynthesisedKeyInfo = 4;
// Brightness moves in steps of 10 and stays within 0 to 100.
constexpr int k_nBrightnessStep = 10;

// Texts of the screen dump.

} // namespace

ToolDialog::ToolDialog(UINT templateId, CWnd* parent, DLG_MODE mode) : QXDialog(templateId, parent, mode) {}

ToolDialog::~ToolDialog() = default;

// Pages whose template lacks the status control skip every status-line step.
bool ToolDialog::HasStatusControl() { return m_hWnd && ::GetDlgItem(m_hWnd, k_nStatusControlId); }

void ToolDialog::DoDataExchange(CDataExchange* dx)
{
    QXDialog::DoDataExchange(dx);
    // Data exchange can run more than once, so the scroller is attached only while it has no
    // window.
    if (HasStatusControl() && !m_statusScroller.m_hWnd)
        m_statusScroller.AttachToControl(GetDlgItem(k_nStatusControlId), GetPartColour(0), GetPartColour(1), GetFont());
}

BOOL ToolDialog::QXOnInitDialog()
{
    ResetWatchdog::Instance()->Kick();
    // Registration lets the power-cycle message reach this window. The colours come from globals
    // that ToolApp set from the splash. The status line is filled only after the base has
    // initialised the dialog.
    CPowerDownEvent::Instance()->Register(m_hWnd);
    SetColours(g_crPartColour0, g_crPartColour1);
    QXDialog::QXOnInitDialog();
    InitStatus();
    return ToolOnInitDialog() ? TRUE : FALSE;
}

void ToolDialog::OnDestroy() { CPowerDownEvent::Instance()->UnRegister(m_hWnd); }

void ToolDialog::CreateCaptionItems()
{
    QXCaptionItemList& items = GetCapItems();
    items.Add(new QXCaptionItemTime);
    items.Add(new QXCaptionItemBattery);
    items.Add(new QXCaptionItemCard);
    items.Add(new QXCaptionItemICP);
    QXDialog::CreateCaptionItems();
}

int ToolDialog::CreateModeless() { return QXDialog::CreateModeless() != 0 ? 1 : 0; }

LRESULT ToolDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_nPowerCycledMsg)
        return _OnPowerCycled(wParam, lParam);
    if (message == g_nCursorKeyReleaseMsg)
        return _OnCursorKeyRelease(wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        // The page unregisters from power events, and the message still goes on to the base.
        OnDestroy();
        break;
    case WM_ERASEBKGND: {
        QXDialog::WindowProc(message, wParam, lParam);
        RECT rect{};
        ::GetClientRect(m_hWnd, &rect);
        CBrush brush;
        // The base erases first, then the whole client area is painted with the page background.
        // Returning TRUE tells Windows the background is done.
        brush.CreateSolidBrush(g_crPageBackground);
        ::FillRect(reinterpret_cast<HDC>(wParam), &rect, static_cast<HBRUSH>(brush));
        return TRUE;
    }
    case WM_SETCURSOR:
        // Returning TRUE without calling the base means the dialog never sets a cursor.
        return TRUE;
    default:
        break;
    }
    return QXDialog::WindowProc(message, wParam, lParam);
}

BOOL ToolDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        const UINT key = static_cast<UINT>(msg->wParam);
        // Outside numeric entry, the '0' key only triggers the shift and still goes on to the
        // base.
        if (!m_bNumericEntry && key == '0') {
            if (IsZeroKeyShift() && IsKeyShiftAllowed())
                OnShiftKeyPressed();
        } else if (m_bNumericEntry && IsBackspaceKey(key)) {
            // During numeric entry, keys that IsBackspaceKey or IsEnterKey accept are consumed and
            // replaced by standard VK_BACK and VK_RETURN presses.
            SynthesiseKey(static_cast<BYTE>(VK_BACK), 14);
            return TRUE;
        } else if (m_bNumericEntry && IsEnterKey(key)) {
            SynthesiseKey(static_cast<BYTE>(VK_RETURN), 13);
            return TRUE;
        } else if (key == '5' && IsShiftKeyPressed() && QXCommonSetup::Instance()->GetTranslationDebug()) {
            OnShiftKeyReleased(0, 0);
            QXLib::Str::GetStrFromIDStrategy(!QXLib::Str::IsStrFromIDStrategy());
            InfoMapToButtonText();
            UpdateButtons();
            return TRUE;
        }
    } else if (msg->message == WM_KEYUP && msg->wParam >= VK_LEFT && msg->wParam <= VK_DOWN) {
        ::PostMessage(m_hWnd, g_nCursorKeyReleaseMsg, msg->wParam, 0);
        // Arrow releases are posted back to this window, so their handlers run after the key
        // message has been dispatched. VK_LEFT to VK_DOWN covers left, up, right and down.
        return TRUE;
    }
    return QXDialog::PreTranslateMessage(msg);
}

// Through the input queue, so the key arrives as a fresh press and release.
void ToolDialog::SynthesiseKey(BYTE vk, BYTE scan)
{
    ::keybd_event(vk, scan, 0, k_nSynthesisedKeyInfo);
    ::keybd_event(vk, scan, KEYEVENTF_KEYUP, k_nSynthesisedKeyInfo);
}

void ToolDialog::OnDigitButton(int digit)
{
    QXDialog::OnDigitButton(digit);
    // A negative code takes no more digits until OnPlusMinusButton resets it to 0.
    if (m_nTypedCode < 0)
        return;
    // Unsigned arithmetic wraps without undefined behaviour; a code that wraps negative
    // takes no further digits.
    const std::uint32_t code = static_cast<std::uint32_t>(m_nTypedCode) * 10u + static_cast<std::uint32_t>(digit);
    // Digits build a decimal code: 12 then 3 gives 123, and a code that ProcessKeyCode accepts
    // turns to -1. From 214748364, a digit 8 gives 2147483648, which reads back as negative.
    m_nTypedCode = static_cast<std::int32_t>(code);
    if (ProcessKeyCode(m_nTypedCode))
        m_nTypedCode = -1;
}

void ToolDialog::OnPlusMinusButton()
{
    QXDialog::OnPlusMinusButton();
    m_nTypedCode = 0;
}

void ToolDialog::RestoreStatusLine()
{
    // ApplyStatusLine replaces the line only for a page with its own status text, so only then is
    // the saved text put back.
    if (HasStatusControl() && !m_strStatusText.IsEmpty())
        ::SetDlgItemText(m_hWnd, k_nStatusControlId, m_strSavedStatusLine);
}

void ToolDialog::ApplyStatusLine()
{
    if (!HasStatusControl())
        return;
    // Any text beyond the 511 characters the buffer holds is cut off in the saved copy.
    wchar_t text[512] = {};
    ::GetDlgItemText(m_hWnd, k_nStatusControlId, text, static_cast<int>(std::size(text)));
    m_strSavedStatusLine = text;
    if (!m_strStatusText.IsEmpty())
        ::SetDlgItemText(m_hWnd, k_nStatusControlId, m_strStatusText);
}

QXLib::Str ToolDialog::GetStatusText()
{
    QXLib::Str text;
    // The status string uses the id that GetnID returns. A missing or empty string gives a
    // placeholder.
    if (!text.LoadStringW(GetnID()) || text.IsEmpty())
        text = L"*** status info to go here ***";
    return text;
}

void ToolDialog::InitStatus()
{
    if (!HasStatusControl())
        return;
    const QXLib::Str status = GetStatusText();
    QXLOG(0, L"Set initial status text to '%s'\r\n", static_cast<const wchar_t*>(status));
    CFont* font = GetFont();
    LOGFONTW logFont{};
    if (font->GetSafeHandle() && font->GetLogFont(&logFont)) {
        QXLOG(0, "Reduce font size for status from %d...", static_cast<int>(logFont.lfHeight));
        // The status font is 90 percent of the dialog font's height, truncated toward zero: -20
        // becomes -18 and -13 becomes -11.
        logFont.lfHeight = logFont.lfHeight * 9 / 10;
        QXLOG(0, "to %d", static_cast<int>(logFont.lfHeight));
        // The old status font is deleted first so a second initialisation can create it again. If
        // creation fails, the dialog's own font is used.
        m_statusFont.DeleteObject();
        if (m_statusFont.CreateFontIndirect(&logFont))
            font = &m_statusFont;
        else
            QXLOG(2, "Error %#x creating status font, use basic instead", static_cast<unsigned>(::GetLastError()));
    }
    ::SendDlgItemMessage(m_hWnd, k_nStatusControlId, WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
    ::SetDlgItemText(m_hWnd, k_nStatusControlId, status);
}

void ToolDialog::StepBrightness(int step)
{
    QXLib::Plat* plat = QXLib::Plat::Instance();
    int level = plat->GetBrightness() + step;
    // Levels below 1 become 0 and levels above 100 become 100: 5 minus 10 gives 0, and 95 plus 10
    // gives 100.
    if (level < 1)
        level = 0;
    plat->SetBrightness(std::min(level, 100));
    KickShiftTimeout();
}

void ToolDialog::DecreaseBrightness() { StepBrightness(-k_nBrightnessStep); }

void ToolDialog::IncreaseBrightness() { StepBrightness(k_nBrightnessStep); }

void ToolDialog::ExitTool()
{
    ::PostQuitMessage(0);
    // The quit message is posted before the window is destroyed, so the message loop ends only
    // after destruction has been handled.
    DestroyWindow();
}

void ToolDialog::PrintScreen()
{
    CBitmap bitmap;
    // A dump of a window that could not be copied would be a wrong picture; refuse it.
    if (!CopyWindowToBitmap(bitmap)) {
        QueryDlg::MsgBoxId(IDS_DUMP_FAILED, MB_OK);
        return;
    }
    QXLOG(0, "Print screen to Bitmap file\r\n");

    const bool hasSdCard = QXLib::FileSys::IsFolder(QXLib::Device::k_szSdCard);
    const bool hasStorageCard = QXLib::FileSys::IsFolder(QXLib::Device::k_szStorageCard);
    // The default key prefers a storage card, then an SD card, then internal storage. A missing
    // card's button gets the empty text and so stays hidden in the custom key table.
    const int defaultKey = hasStorageCard ? eDumpStorageCard : hasSdCard ? eDumpSdCard : eDumpInternal;
    QueryDlg query;
    const int answer = query.DoCustomQuery(
        this, IDS_DUMP_TITLE, IDS_DUMP_QUESTION, hasSdCard ? IDS_SD_CARD : QXDialog::k_nEmptyKeyText,
        hasStorageCard ? IDS_STORAGE_CARD : QXDialog::k_nEmptyKeyText, IDS_INTERNAL, IDS_KEY_CANCEL, defaultKey);
    QXLib::Str folder;
    switch (answer) {
    case eDumpSdCard:
        QXLOG(0, "Selected SD Card for bitmap dump\n");
        folder = QXLib::Device::k_szSdCard;
        break;
    case eDumpStorageCard:
        QXLOG(0, "Selected Storage Card for bitmap dump\n");
        folder = QXLib::Device::k_szStorageCard;
        break;
    case eDumpInternal:
        QXLOG(0, "Selected Internal for bitmap dump\n");
        folder = QXLib::Device::k_szInternalDisk;
        break;
    // Cancel, or any other answer, ends the dump with nothing written.
    default:
        QXLOG(0, "Printing cancelled by user\n");
        return;
    }

    QXLib::Str fileName;
    if (!GetDumpFileName(folder, fileName) || !SaveBitmap(bitmap, fileName)) {
        QueryDlg::MsgBoxId(IDS_DUMP_FAILED, MB_OK);
        return;
    }
    QXLib::Str saved;
    saved.LoadStringW(IDS_DUMP_SAVED);
    saved.Replace(L"%s", fileName); // the name is not a format
    QueryDlg::MsgBox(saved, MB_OK);
}

void ToolDialog::ShowHelp(const QXLib::Str& topic)
{
    DlgHelp help(nullptr);
    help.Run(topic, QXLib::Str(), nullptr);
}

void ToolDialog::ShowHelpId(UINT topicId)
{
    QXLib::Str topic;
    topic.LoadStringW(topicId);
    ShowHelp(topic);
}

bool ToolDialog::SaveBitmap(CBitmap& bitmap, const QXLib::Str& fileName)
{
    if (!bitmap.GetSafeHandle()) {
        QXLOG(2, "Failed to set bitmap");
        return false;
    }
    QXGdi::Image image;
    std::vector<std::uint8_t> bytes;
    if (QXGdi::GetBitmapImage(static_cast<HBITMAP>(bitmap.GetSafeHandle()), image))
        bytes = QXGdi::EncodeBmp(image);
    // An image that could not be read or encoded leaves the bytes empty and counts as a failed
    // save.
    if (bytes.empty() || !QXLib::WriteFileAtomically(fileName, bytes.data(), bytes.size())) {
        QXLOG(2, L"Failed to save bitmap %s", static_cast<const wchar_t*>(fileName));
        return false;
    }
    QXLOG(0, L"Saved bitmap %s", static_cast<const wchar_t*>(fileName));
    return true;
}

bool ToolDialog::CopyWindowToBitmap(CBitmap& bitmap)
{
    // The whole screen as the user sees it: the caption bar belongs to the picture too.
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    // A client DC of no window covers the whole screen. Source and target have the same size, so
    // the copy is one to one.
    CClientDC windowDC(nullptr);
    CDC memDC;
    if (!memDC.CreateCompatibleDC(&windowDC) || !bitmap.CreateCompatibleBitmap(&windowDC, width, height)) {
        QXLOG_VERIFY();
        return false;
    }
    HGDIOBJ old = memDC.SelectObject(bitmap.GetSafeHandle());
    const bool copied = memDC.StretchBlt(0, 0, width, height, &windowDC, 0, 0, width, height, SRCCOPY) != FALSE;
    // The old object is selected back before returning, because a bitmap selected into a DC cannot
    // be used elsewhere.
    memDC.SelectObject(old);
    if (!copied)
        QXLOG_VERIFY();
    return copied;
}

bool ToolDialog::GetDumpFileName(const QXLib::Str& folder, QXLib::Str& fileName)
{
    for (int n = 1; n <= k_nMaxDumpFiles; ++n) {
        QXLib::Str name = folder;
        // A backslash is added only when the folder lacks one, and an empty folder gives a bare
        // file name.
        if (!name.IsEmpty() && name[name.GetLength() - 1] != L'\\')
            name += L"\\";
        name += QXLib::FmtStr(L"dump%d.bmp", n);
        // Names run dump1.bmp, dump2.bmp and on, and the first free one wins, so no dump
        // overwrites another. The method returns false once all k_nMaxDumpFiles names exist.
        if (!QXLib::FileSys::Exists(name)) {
            fileName = name;
            return true;
        }
        QXLOG(0, L"Bitmap '%s' already exists\n", static_cast<const wchar_t*>(name));
    }
    return false;
}

bool ToolDialog::PlaceControlAt(CWnd* control, const RECT& mode1, const RECT& mode2)
{
    const int mode = GetScreenMode();
    const RECT* rect = mode == 1 ? &mode1 : mode == 2 ? &mode2 : nullptr;
    if (!rect) {
        // Modes 0 and 3 are known but unsupported, and any other mode is unknown. Either way
        // nothing moves and false is returned.
        if (mode == 0 || mode == 3)
            QXLOG(2, "Unsupported screen mode");
        else
            QXLOG(2, "Unknown screen mode");
        return false;
    }
    // A null control, or one without a window, is skipped, but the call still returns true.
    if (control && control->m_hWnd)
        control->MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    return true;
}

void ToolDialog::PlaceControl(CWnd* control)
{
    // Mode 1 gives a 231 by 151 area at (2, 3), and mode 2 a 620 by 216 area at (7, 7).
    PlaceControlAt(control, RECT{2, 3, 2 + 231, 3 + 151}, RECT{7, 7, 7 + 620, 7 + 216});
}

void ToolDialog::SetColours(COLORREF colour0, COLORREF colour1)
{
    SetPartColour(0, colour0);
    SetPartColour(1, colour1);
    // Active and inactive captions take colour1, and inactive caption text takes colour0. These
    // are system colours, so they change every window's captions.
    const int indexes[3] = {COLOR_ACTIVECAPTION | SYS_COLOR_INDEX_FLAG, COLOR_INACTIVECAPTION | SYS_COLOR_INDEX_FLAG,
                            COLOR_INACTIVECAPTIONTEXT | SYS_COLOR_INDEX_FLAG};
    const COLORREF colours[3] = {colour1, colour1, colour0};
    if (!::SetSysColors(3, indexes, colours))
        QXLOG(2, "Error SetSysColors: 0x%X", static_cast<unsigned>(::GetLastError()));
}

void ToolDialog::GetColours(COLORREF& colour0, COLORREF& colour1)
{
    colour0 = GetPartColour(0);
    colour1 = GetPartColour(1);
}

bool ToolDialog::IsWindowValid() { return m_hWnd && ::IsWindow(m_hWnd); }

void ToolDialog::GetPrevScaleValue(double& value) { value = QXLib::GetPrev125Value(value * 0.99); }

void ToolDialog::OnArrowLeftReleased() { QXLOG(0, "Arrow <= Rel\n"); }
void ToolDialog::OnArrowRightReleased() { QXLOG(0, "Arrow => Rel\n"); }
void ToolDialog::OnArrowDownReleased() { QXLOG(0, "Arrow v Rel\n"); }
void ToolDialog::OnArrowUpReleased() { QXLOG(0, "Arrow ^ Rel\n"); }

LRESULT ToolDialog::_OnCursorKeyRelease(WPARAM key, LPARAM)
{
    // Every exception is caught, logged and counted, so none leaves the window procedure.
    try {
        QXLOG_BLOCK("ToolDialog::_OnCursorKeyRelease");
        switch (key) {
        case VK_LEFT: OnArrowLeftReleased(); break;
        case VK_UP: OnArrowUpReleased(); break;
        case VK_RIGHT: OnArrowRightReleased(); break;
        case VK_DOWN: OnArrowDownReleased(); break;
        default: break;
        }
    } catch (...) {
        QXLib::Exception::Log(::GetLastError(), __FILE__, __LINE__);
        QXLib::Exception::CheckExceptionCount();
    }
    return 0;
}

LRESULT ToolDialog::_OnPowerCycled(WPARAM sequence, LPARAM)
{
    try {
        QXLOG_BLOCK("ToolDialog::_OnPowerCycled");
        CPowerDownEvent::PreOnPowerCycled(static_cast<int>(sequence), this);
        // After the page's own hook, the display and backlight come back, then the acquisition
        // setup is restored and applied. All of this runs between the Pre and Post calls, which
        // get the same sequence.
        OnPowerCycled();
        ToolView* view = ToolView::GetToolView();
        view->SwitchDisplay(true);
        view->RestoreBacklight();
        if (QXLib::_IsValidPtr(DataAcquisitionIfc::Instance())) {
            DataAcquisitionIfc::Instance()->RestoreSetup();
            DataAcquisitionIfc::Instance()->ApplySetup();
        } else {
            QXLOG_VERIFY();
        }
        CPowerDownEvent::PostOnPowerCycled(static_cast<int>(sequence), this);
    } catch (...) {
        QXLib::Exception::Log(::GetLastError(), __FILE__, __LINE__);
        QXLib::Exception::CheckExceptionCount();
    }
    return 0;
}
