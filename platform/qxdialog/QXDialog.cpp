/*
 * Base dialog for full-screen pages and modal boxes. It fits windows to one of two screen layouts
 * and maps keypad keys onto six soft-key positions through a table of KeyInfo rows. Those keys are
 * labelled on template buttons or on a bar it paints, and a caption bar is painted from its item
 * list. Screen mode and keymap type are process-wide atomics shared by every dialog. Every change
 * to the key table or the shift state reruns InfoMapToButtonText and then UpdateButtons, so labels
 * and buttons stay in step; shift ends after one soft key or when its timer fires.
 */
#include "QXDialog.h"

#include <atomic>

#include "CeHost.h"
#include "QXCaptionBar.h"
#include "QXCaptionItemText.h"
#include "QXCaptionItemTitle.h"
#include "QXDialogScroller.h"
#include "QXKeypad.h"
#include "QXWindowPainting.h"
#include "QXLibLog.h"
#include "ResourceLibrary.h"

// Process-wide, set through EnableMemoryDebug.
bool QXDialog::c_bShowMemoryDebug = false;

namespace {

// Shared by all dialogs of the process; atomics let them be read and set from any thread. Layout
// treats any screen mode but 2 as mode 1.
std::atomic<int> g_screenMode{2};
std::atomic<int> g_keymapType{QXDialog::KEYMAP_SIX_KEYS};

// Templates are laid out for the page area of screen mode 1; other modes stretch them.
constexpr int kDesignWidth = 240;
// Example: in mode 2 the page area is 640 by 456 (480 less the 24-pixel caption bar), so a
// template x of 120 becomes 120*640/240 = 320.
constexpr int kDesignHeight = 302;

// Timer id of the shift mode; when it fires, shift is released. SetTimer with the same id restarts
// the count, which KickShiftTimeout relies on.
constexpr UINT_PTR kShiftTimer = 0x51F7;
constexpr UINT kShiftTimeoutMs = 5000;
// Arrow keys repeating faster than this count as held.
constexpr std::uint64_t kCursorRepeatMs = 300;

// fontLeast: no text of the screen is drawn smaller.
struct ScreenLayout {
    // Pixel sizes per screen mode: screen width and height, caption and soft-key bar heights, then
    // the first, second and caption font heights.
    int width, height, captionBar, softKeyBar, fontFirst, fontSecond, fontCaption, fontLeast;
};
const ScreenLayout kMode1{240, 320, 18, 20, 15, 13, 13, 11};
const ScreenLayout kMode2{640, 480, 24, 28, 22, 18, 18, 14};

// Mode 2 picks the large layout; every other value, mode 1 included, uses the small one.
const ScreenLayout& Layout() { return QXDialog::GetScreenMode() == 2 ? kMode2 : kMode1; }

// Default colours of parts 0 to 3; the painting code below uses part 0 for text and frames and
// part 1 for bar and key backgrounds.
constexpr COLORREF kDefaultParts[4] = {RGB(255, 255, 255), RGB(0, 32, 128), RGB(0, 0, 0), RGB(255, 255, 225)};

// Deletes any font the object already holds before creating a new one, so the same CFont can be
// made again; returns the creation result.
BOOL MakeFont(CFont& font, int height, int weight)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    font.DeleteObject();
    return font.CreateFontIndirect(&lf);
}

} // namespace

// Each dialog starts from the default colours; SetPartColour changes them for that dialog only.
QXDialog::QXDialog(UINT templateId, CWnd* parent, DLG_MODE mode) : CDialog(templateId, parent), m_eMode(mode)
{
    for (int i = 0; i < 4; ++i)
        m_partColour[i] = kDefaultParts[i];
}

QXDialog::~QXDialog() { DestroyCaptionBar(); }

// ---------------------------------------------------------------------------------------------
// Life

INT_PTR QXDialog::DoModal() { return CDialog::DoModal(); }

int QXDialog::CreateModeless()
{
    if (!Create(m_nIDTemplate, m_pParentWnd))
        return 0;
    return m_hWnd != nullptr ? 1 : 0;
}

BOOL QXDialog::DestroyWindow()
{
    DestroyCaptionBar();
    return CDialog::DestroyWindow();
}

void QXDialog::PostNcDestroy()
{
    // The base call comes first, because after delete this the object must not be touched again.
    CDialog::PostNcDestroy();
    // Pages are heap objects that go with their window; modal boxes live on their caller's stack.
    if (m_eMode == DLG_PAGE)
        delete this;
}

void QXDialog::OnOK() { EndDialog(IDOK); }

void QXDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL QXDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A caption written in the page's template is its window text from the start: the caption too.
    if (m_strCaption.IsEmpty()) {
        CString text;
        GetWindowText(text);
        m_strCaption = static_cast<const wchar_t*>(text);
    }
    // Fonts are made from the current layout before every child control is given the first font;
    // FALSE asks the controls not to redraw yet.
    CreateFonts();
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_fontFirst)), FALSE);
    // Stretching precedes the title and caption bar steps, so those see the window at its final
    // size.
    StretchDialog();
    if (HasBoxTitle())
        QXMakeRoomForTitle(*this);
    // Items get their owner before the bar is created. A bar that fails is logged and dropped,
    // leaving the dialog without one, but the items are still configured.
    if (HasOwnCaptionBar()) {
        CreateCaptionItems();
        m_pCaptionBar = std::make_unique<QXCaptionBar>(this);
        if (!m_pCaptionBar->CreateBar()) {
            QXLOG(2, "Caption bar of dialog %u not created", m_nIDTemplate);
            m_pCaptionBar.reset();
        }
        ConfigureActiveCaptionItems();
    }
    // Labels are loaded before UpdateButtons reads them.
    InfoMapToButtonText();
    UpdateButtons();
    // A default control overrides what QXOnInitDialog returns: focus goes to that control, and
    // FALSE tells the dialog manager not to set focus itself.
    const BOOL focusDefault = QXOnInitDialog();
    if (CWnd* control = GetDfltControl()) {
        control->SetFocus();
        return FALSE;
    }
    return focusDefault;
}

BOOL QXDialog::QXOnInitDialog() { return TRUE; }

// Only three fonts are kept; PaintKeyLabel shrinks labels through a temporary font instead.
void QXDialog::CreateFonts()
{
    const ScreenLayout& l = Layout();
    MakeFont(m_fontFirst, l.fontFirst, FW_NORMAL);
    MakeFont(m_fontSecond, l.fontSecond, FW_NORMAL);
    MakeFont(m_fontCaption, l.fontCaption, FW_BOLD);
}

// Called from the destructor, DestroyWindow and WM_DESTROY. Each window is destroyed only if it
// still exists, and the resets make later calls do nothing.
void QXDialog::DestroyCaptionBar()
{
    if (m_pScrollableCaption && ::IsWindow(m_pScrollableCaption->m_hWnd))
        m_pScrollableCaption->DestroyWindow();
    m_pScrollableCaption.reset();
    if (m_pCaptionBar && ::IsWindow(m_pCaptionBar->m_hWnd))
        m_pCaptionBar->DestroyWindow();
    m_pCaptionBar.reset();
}

// ---------------------------------------------------------------------------------------------
// Keys

BOOL QXDialog::PreTranslateMessage(MSG* msg)
{
    // Only key-down messages for the dialog or one of its children go to HandleKeyDown. A true
    // answer swallows the key; false lets normal dialog processing go on.
    if (msg && msg->message == WM_KEYDOWN && m_hWnd &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) && HandleKeyDown(static_cast<UINT>(msg->wParam)))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// Keys that controls also need (digits, dot, arrows, enter) go on to the focus control.
bool QXDialog::HandleKeyDown(UINT vk)
{
    using Handler = void (QXDialog::*)();
    // Member-function tables indexed by soft-key position, built once.
    static const Handler skeys[] = {&QXDialog::OnSkey1, &QXDialog::OnSkey2, &QXDialog::OnSkey3,
                                    &QXDialog::OnSkey4, &QXDialog::OnSkey5, &QXDialog::OnSkey6};
    static const Handler shifted[] = {&QXDialog::OnShiftSkey1, &QXDialog::OnShiftSkey2, &QXDialog::OnShiftSkey3,
                                      &QXDialog::OnShiftSkey4, &QXDialog::OnShiftSkey5, &QXDialog::OnShiftSkey6};
    if (vk >= QXKeypad::kSoftKey1 && vk < QXKeypad::kSoftKey1 + QXKeypad::kMaxSoftKeys) {
        const int position = static_cast<int>(vk - QXKeypad::kSoftKey1);
        if (position >= GetNumSoftKeys())
            return true; // no such key in this layout
        // The shift ends first and then the shifted handler runs, so one shift covers exactly one
        // soft key.
        if (m_bShiftPressed) {
            OnShiftKeyReleased(0, 0);
            (this->*shifted[position])();
        } else {
            (this->*skeys[position])();
        }
        return true;
    }
    // Digits are reported and still passed on, so a focused edit control also receives them.
    if (vk >= QXKeypad::kDigit0 && vk <= QXKeypad::kDigit0 + 9) {
        OnDigitButton(static_cast<int>(vk - QXKeypad::kDigit0));
        return false;
    }
    switch (vk) {
    // Shift toggles: a second press cancels shift mode. Where shift is not allowed, the key is
    // still swallowed.
    case QXKeypad::kShift:
        if (IsKeyShiftAllowed()) {
            if (m_bShiftPressed)
                OnShiftKeyReleased(0, 0);
            else
                OnShiftKeyPressed();
        }
        return true;
    case VK_LEFT: OnArrowLeft(); return false;
    case VK_RIGHT: OnArrowRight(); return false;
    case VK_UP: OnArrowUp(); return false;
    case VK_DOWN: OnArrowDown(); return false;
    case QXKeypad::kEnter: OnEnterButton(); return false;
    case QXKeypad::kDot: OnDotButton(); return false;
    case QXKeypad::kFire: OnFire(); return true;
    case QXKeypad::kPlusMinus: OnPlusMinusButton(); return true;
    case QXKeypad::kEscape: OnEscButton(); return true;
    case QXKeypad::kPrintScreen: PrintScreen(); return true;
    default: return false;
    }
}

// Looks in the current keymap for a visible row at this position. An enabled row wins; otherwise
// the first visible disabled row is returned, so its label can still show on a disabled button.
// Null when nothing matches.
const QXDialog::KeyInfo* QXDialog::FindRow(int position) const
{
    const int layout = GetKeymapType();
    const KeyInfo* shown = nullptr;
    for (const KeyInfo& row : m_keyInfo) {
        if (row.nKeyMap != layout || row.nPosition != position || !row.bVisible)
            continue;
        if (row.bEnabled)
            return &row;
        if (!shown)
            shown = &row;
    }
    return shown;
}

// Only enabled rows reach OnSkey; a disabled or empty position is just logged.
void QXDialog::_OnSkey(int position)
{
    const KeyInfo* row = FindRow(position);
    if (row && row->bEnabled)
        OnSkey(row->nKeyID);
    else
        QXLOG(0, "No key at soft-key position %d", position);
}

// Relabelling happens at once, so the buttons show the shifted functions while shift is held.
void QXDialog::OnShiftKeyPressed()
{
    m_bShiftPressed = true;
    if (m_hWnd)
        SetTimer(kShiftTimer, kShiftTimeoutMs);
    InfoMapToButtonText();
    UpdateButtons();
}

void QXDialog::OnShiftKeyReleased(WPARAM, LPARAM)
{
    // When shift was already off, this only stops the timer; labels are redrawn only on a real
    // change.
    const bool was = m_bShiftPressed;
    m_bShiftPressed = false;
    if (m_hWnd)
        KillTimer(kShiftTimer);
    if (was) {
        InfoMapToButtonText();
        UpdateButtons();
    }
}

void QXDialog::KickShiftTimeout()
{
    if (m_bShiftPressed && m_hWnd)
        SetTimer(kShiftTimer, kShiftTimeoutMs);
}

// The step grows while one direction is held; a press of the same direction within 300 ms of the
// last counts as a repeat. Repeats 0–4 step 1, 5–9 step 2, 10–19 step 5, then 10, so the sixth
// quick press in a row steps 2.
int QXDialog::GetCursorAccelIncrement(int direction)
{
    const std::uint64_t now = ::GetTickCount();
    if (static_cast<UINT>(direction) == m_lastCursorKey && now - m_lastCursorTick <= kCursorRepeatMs)
        ++m_nCursorRepeat;
    else
        m_nCursorRepeat = 0;
    m_lastCursorKey = static_cast<UINT>(direction);
    m_lastCursorTick = now;
    if (m_nCursorRepeat < 5)
        return 1;
    if (m_nCursorRepeat < 10)
        return 2;
    if (m_nCursorRepeat < 20)
        return 5;
    return 10;
}

// ---------------------------------------------------------------------------------------------
// Key tables

int QXDialog::GetKeymapType() { return g_keymapType.load(); }

void QXDialog::SetKeymapType(int type)
{
    // Only the four- and six-key layouts are accepted; any other value is logged and the current
    // one kept. Open dialogs are not relabelled here.
    if (type == KEYMAP_FOUR_KEYS || type == KEYMAP_SIX_KEYS)
        g_keymapType = type;
    else
        QXLOG(2, "Unknown keymap type %d", type);
}

// Replaces the table with a copy of the rows; a null pointer or a non-positive count leaves it
// empty.
void QXDialog::SetKeyInfoMap(int count, const KeyInfo* rows)
{
    m_keyInfo.clear();
    if (rows && count > 0)
        m_keyInfo.assign(rows, rows + count);
    InfoMapToButtonText();
    UpdateButtons();
}

BOOL QXDialog::ChangeKeyInfoMap(KeyID key, ButtonVisible visible, ButtonEnabled enabled, int textId)
{
    // Updates every row with this key id, in any keymap and at any position. An unknown key is
    // logged and returns FALSE without relabelling.
    bool found = false;
    for (KeyInfo& row : m_keyInfo) {
        if (row.nKeyID == key) {
            row.bVisible = visible != BUTTON_HIDDEN;
            row.bEnabled = enabled != BUTTON_DISABLED;
            row.nTextID = static_cast<UINT>(textId);
            found = true;
        }
    }
    if (!found) {
        QXLOG(2, "ChangeKeyInfoMap: no key %d", key);
        return FALSE;
    }
    InfoMapToButtonText();
    UpdateButtons();
    return TRUE;
}

// Unlike ChangeKeyInfoMap, an unknown key is silently ignored, but the buttons are still
// refreshed.
void QXDialog::SetFunctionVisible(KeyID key, bool visible)
{
    for (KeyInfo& row : m_keyInfo)
        if (row.nKeyID == key)
            row.bVisible = visible;
    InfoMapToButtonText();
    UpdateButtons();
}

int QXDialog::GetKeyIndex(KeyID key) const
{
    // The answer indexes the whole table but matches only rows of the current keymap; -1 when
    // absent.
    const int layout = GetKeymapType();
    for (std::size_t i = 0; i < m_keyInfo.size(); ++i)
        if (m_keyInfo[i].nKeyID == key && m_keyInfo[i].nKeyMap == layout)
            return static_cast<int>(i);
    return -1;
}

BOOL QXDialog::SaveKeyInfoMap()
{
    // Saves form a stack: each restore pops the most recent save, so nested save and restore pairs
    // return to the right table.
    m_savedKeyInfo.push_back(m_keyInfo);
    return TRUE;
}

BOOL QXDialog::RestoreKeyInfoMap()
{
    // With nothing saved, the table is left as it is and FALSE is returned.
    if (m_savedKeyInfo.empty())
        return FALSE;
    m_keyInfo = std::move(m_savedKeyInfo.back());
    m_savedKeyInfo.pop_back();
    InfoMapToButtonText();
    UpdateButtons();
    return TRUE;
}

void QXDialog::InfoMapToButtonText()
{
    // Six label slots, one per position; in shift mode slot p takes the row at k_nShiftedPosition
    // + p. Each slot is cleared first, so a position with no row or with the empty-text marker
    // ends blank; a string that fails to load is logged.
    for (int p = 0; p < 6; ++p) {
        m_buttonText[p] = QXLib::Str();
        const KeyInfo* row = FindRow(m_bShiftPressed ? k_nShiftedPosition + p : p);
        if (row && row->nTextID != k_nEmptyKeyText && !m_buttonText[p].LoadStringW(row->nTextID))
            QXLOG(2, "Soft-key text %u missing", row->nTextID);
    }
}

QXLib::Str QXDialog::GetButtonText(int position) const
{
    // A position outside 0 to 5 gives an empty label.
    return position >= 0 && position < 6 ? m_buttonText[position] : QXLib::Str();
}

// Only the first button id is checked: a template with that control counts as having soft-key
// buttons.
bool QXDialog::HasSoftKeyButtons() const { return m_hWnd && ::GetDlgItem(m_hWnd, k_nFirstButtonId) != nullptr; }

void QXDialog::UpdateButtons()
{
    if (!m_hWnd)
        return;
    const int keys = GetNumSoftKeys();
    // A button is shown only when its position exists in this layout and has a row with real text,
    // and it is enabled only if that row is too. Ids missing from the template are skipped.
    for (int p = 0; p < 6; ++p) {
        HWND button = ::GetDlgItem(m_hWnd, k_nFirstButtonId + p);
        if (!button)
            continue;
        const KeyInfo* row = FindRow(m_bShiftPressed ? k_nShiftedPosition + p : p);
        const bool shown = p < keys && row && row->nTextID != k_nEmptyKeyText;
        ::SetWindowText(button, m_buttonText[p]);
        ::EnableWindow(button, shown && row->bEnabled);
        ::ShowWindow(button, shown ? SW_SHOW : SW_HIDE);
    }
    // Without template buttons, the painted bar is invalidated; otherwise the rect is empty and
    // this step is skipped.
    const RECT bar = GetSoftKeyBarRect();
    if (bar.right > bar.left)
        ::InvalidateRect(m_hWnd, &bar, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Caption bar

void QXDialog::CreateCaptionItems()
{
    // Sets this dialog as the owner of each item already in the list; title items read their
    // caption through that owner.
    for (int i = 0; i < m_captionItems.GetCount(); ++i)
        m_captionItems.GetAt(i)->SetOwner(this);
}

void QXDialog::EnableMemoryDebug(bool on) { c_bShowMemoryDebug = on; }

void QXDialog::SetCaption(const wchar_t* text)
{
    // Null counts as an empty caption. The window text is set first, so the WM_SETTEXT handler
    // finds it equal and does not call back here.
    m_strCaption = text ? text : L"";
    if (m_hWnd)
        ::SetWindowText(m_hWnd, m_strCaption);
    if (HasBoxTitle()) {
        // Only the title strip of a bordered box is repainted, with its height taken from
        // QXBoxTitleHeight.
        RECT strip{};
        ::GetClientRect(m_hWnd, &strip);
        strip.bottom = strip.top + QXBoxTitleHeight();
        ::InvalidateRect(m_hWnd, &strip, TRUE);
    }
    if (m_pCaptionBar && m_pCaptionBar->m_hWnd)
        m_pCaptionBar->Invalidate(FALSE);
    UpdateScrollableCaption();
}

void QXDialog::CreateScrollableCaption()
{
    // Does nothing before the window exists or once a scroller is there, so at most one is made.
    if (!m_hWnd || m_pScrollableCaption)
        return;
    int width = 0, height = 0;
    GetScreenDimensions(width, height);
    RECT window;
    GetWindowRect(&window);
    // Along the top edge of the dialog where it stands now, 3 pixels inside its frame.
    RECT rect{3, 3, width - 3 - window.left, 3 + GetCaptionBarHeight()};
    auto scroller = std::make_unique<QXDialogScroller>();
    if (!scroller->Create(this, rect, WS_CHILD | WS_VISIBLE, m_strCaption, GetPartColour(0), GetPartColour(1), &m_fontCaption)) {
        QXLOG(2, "Scrolling caption of dialog %u not created", m_nIDTemplate);
        // On failure nothing is kept, so a later call tries again.
        return;
    }
    m_pScrollableCaption = std::move(scroller);
}

void QXDialog::UpdateScrollableCaption()
{
    // Does nothing when there is no scroller.
    if (auto* scroller = dynamic_cast<QXDialogScroller*>(m_pScrollableCaption.get()))
        scroller->SetText(m_strCaption);
}

void QXDialog::TickCaptionItems()
{
    // DoPrePaint runs on every item, but once one has changed, later items are not asked
    // HasChanged; one repaint covers all changes.
    bool changed = false;
    for (int i = 0; i < m_captionItems.GetCount(); ++i) {
        QXCaptionItem* item = m_captionItems.GetAt(i);
        item->DoPrePaint();
        changed = changed || item->HasChanged();
    }
    if (changed && m_pCaptionBar && m_pCaptionBar->m_hWnd)
        m_pCaptionBar->Invalidate(FALSE);
}

void QXDialog::PaintCaptionBar(CDC* dc, const RECT& bar)
{
    dc->FillSolidRect(&bar, GetPartColour(1));
    // Items from the right edge leftwards, in list order; the caption text takes what is left
    // on the left. A title item stands for that caption text: hidden, it hides the caption.
    int right = bar.right;
    bool captionShown = true;
    for (int i = 0; i < m_captionItems.GetCount(); ++i) {
        QXCaptionItem* item = m_captionItems.GetAt(i);
        if (!item)
            continue;
        if (dynamic_cast<QXCaptionItemTitle*>(item)) {
            captionShown = item->IsVisible();
            // Hidden items and title items are still passed to Paint, with no DC and an empty
            // area.
            item->Paint(nullptr, RECT{});
            continue;
        }
        if (!item->IsVisible()) {
            item->Paint(nullptr, RECT{});
            continue;
        }
        if (auto* text = dynamic_cast<QXCaptionItemText*>(item))
            text->MeasureWidth(dc, bar.right - bar.left);
        // Example: bar 0..240, item offset 40, spacing 2 gives area 202..240, and the next item's
        // right edge is 200.
        const RECT area{right - item->GetXOffset() + item->GetSpacing(), bar.top, right, bar.bottom};
        // An item that would cross the bar's left edge ends the loop, so neither it nor any later
        // item is painted.
        if (area.left < bar.left)
            break;
        item->Paint(dc, area);
        right = area.left - item->GetSpacing();
    }
    if (!captionShown)
        return;
    CFont* old = dc->SelectObject(&m_fontCaption);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetPartColour(0));
    // The caption gets the space left of the last item drawn, starting 3 pixels in, and ends in an
    // ellipsis when too long.
    RECT text{bar.left + 3, bar.top, right, bar.bottom};
    dc->DrawText(GetCaption(), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SelectObject(old);
}

// ---------------------------------------------------------------------------------------------
// Screen, layout, fonts, colours

int QXDialog::GetScreenMode() { return g_screenMode.load(); }

void QXDialog::SetScreenMode(int mode)
{
    // Changes the mode for every dialog at once; dialogs already open are not restretched here.
    g_screenMode = mode;
    const ScreenLayout& l = Layout();
    Ce::SetScreenSize(l.width, l.height); // the framebuffer follows
}

void QXDialog::GetScreenDimensions(int& width, int& height)
{
    width = Layout().width;
    height = Layout().height;
}

int QXDialog::GetCaptionBarHeight() { return Layout().captionBar; }

int QXDialog::GetSoftKeyBarHeight() { return Layout().softKeyBar; }

int QXDialog::GetTextFontHeight() { return Layout().fontSecond; }

// The page area is the screen below the caption bar, for example 0,18 to 240,320 in mode 1.
RECT QXDialog::GetPageRect() { return RECT{0, Layout().captionBar, Layout().width, Layout().height}; }

void QXDialog::StretchDialog()
{
    if (!m_hWnd)
        return;
    RECT window;
    GetWindowRect(&window);
    const RECT page = GetPageRect();
    RECT target = window;
    // Pages fill the page area. Boxes keep their rect in mode 1; in mode 2 x is scaled by 640/240,
    // and y is measured from the small caption bar, scaled by 456/302 and placed below the large
    // bar. A top of 50 becomes 24 + 32*456/302 = 72.
    if (m_eMode == DLG_PAGE) {
        target = page;
    } else if (GetScreenMode() == 2) {
        const int w = page.right - page.left, h = page.bottom - page.top;
        target = RECT{window.left * w / kDesignWidth, page.top + (window.top - kMode1.captionBar) * h / kDesignHeight,
                      window.right * w / kDesignWidth, page.top + (window.bottom - kMode1.captionBar) * h / kDesignHeight};
    }
    // The target is in screen coordinates; for a child dialog it is mapped into the parent's
    // client coordinates before moving.
    if (HWND parent = ::GetParent(m_hWnd)) {
        POINT corners[2] = {{target.left, target.top}, {target.right, target.bottom}};
        ::MapWindowPoints(nullptr, parent, corners, 2);
        target = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    MoveWindow(target.left, target.top, target.right - target.left, target.bottom - target.top, TRUE);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        StretchChildControls(CWnd::FromHandle(child), 0);
}

BOOL QXDialog::StretchChildControls(CWnd* control, int)
{
    // Works only in mode 2; in other modes the control is left as it is and FALSE is returned.
    // Positions are taken in this dialog's client coordinates.
    if (!control || !control->m_hWnd || GetScreenMode() != 2)
        return FALSE;
    const RECT page = GetPageRect();
    const int w = page.right - page.left, h = page.bottom - page.top;
    RECT r;
    control->GetWindowRect(&r);
    ScreenToClient(&r);
    control->MoveWindow(r.left * w / kDesignWidth, r.top * h / kDesignHeight, (r.right - r.left) * w / kDesignWidth,
                        (r.bottom - r.top) * h / kDesignHeight, TRUE);
    return TRUE;
}

// Like MakeFont, with italic and underline; a non-zero flag turns each on.
BOOL QXDialog::CreateDataCollFont(CFont& font, int height, int bold, int italic, int underline)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    font.DeleteObject();
    return font.CreateFontIndirect(&lf);
}

void QXDialog::SetPartColour(int part, COLORREF colour)
{
    // Only parts 0 to 3 exist; others are logged and ignored. Only the caption bar is repainted
    // here.
    if (part < 0 || part > 3) {
        QXLOG(2, "Unknown part colour %d", part);
        return;
    }
    m_partColour[part] = colour;
    if (m_pCaptionBar && m_pCaptionBar->m_hWnd)
        m_pCaptionBar->Invalidate(FALSE);
}

// A part out of range reads as 0, which is black.
COLORREF QXDialog::GetDefaultPartColour(int part) { return part >= 0 && part <= 3 ? kDefaultParts[part] : 0; }

COLORREF QXDialog::GetPartColour(int part) const { return part >= 0 && part <= 3 ? m_partColour[part] : 0; }

// Stored as a handle, so GetDfltControl can check with IsWindow that the control still exists
// before using it.
void QXDialog::SetDfltControl(CWnd* control) { m_hDefaultControl = control ? control->m_hWnd : nullptr; }

CWnd* QXDialog::GetDfltControl() const
{
    return m_hDefaultControl && ::IsWindow(m_hDefaultControl) ? CWnd::FromHandle(m_hDefaultControl) : nullptr;
}

void QXDialog::SetFocus()
{
    // Falls back to the dialog itself when no live default control is set.
    if (CWnd* control = GetDfltControl())
        control->SetFocus();
    else if (m_hWnd)
        CWnd::SetFocus();
}

// ---------------------------------------------------------------------------------------------
// Painting, timers, messages

RECT QXDialog::GetSoftKeyBarRect() const
{
    // Dialogs whose template has the soft-key buttons show the labels there instead.
    if (!m_hWnd || m_keyInfo.empty() || HasSoftKeyButtons())
        return RECT{};
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Example: in mode 1 with a client 302 tall, the bar spans 282 to 302.
    return RECT{client.left, client.bottom - GetSoftKeyBarHeight(), client.right, client.bottom};
}

int QXDialog::GetLeastFontHeight() { return Layout().fontLeast; }

// A label wider than its key is drawn smaller, but never below the least text height; what
// still does not fit ends in an ellipsis rather than being cut mid-letter.
void QXDialog::PaintKeyLabel(CDC& dc, const RECT& key, const wchar_t* label)
{
    CFont* old = dc.SelectObject(&m_fontSecond);
    RECT text{key.left + 1, key.top, key.right - 1, key.bottom};
    CFont smaller;
    // Steps down one pixel at a time from just below the second font's height, and each step
    // replaces the font in smaller. In mode 1, only heights 12 and 11 are tried.
    for (int height = Layout().fontSecond - 1;
         height >= Layout().fontLeast && dc.GetTextExtent(label).cx > text.right - text.left; --height) {
        MakeFont(smaller, height, FW_NORMAL);
        dc.SelectObject(&smaller);
    }
    dc.DrawText(label, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The old font goes back before smaller is destroyed at scope end, so the DC is not left
    // holding it.
    dc.SelectObject(old);
}

// The buttons of a box that answer to the soft keys look like the soft keys; the focused one,
// which the fire key presses, has a second frame inside.
void QXDialog::PaintKeyButton(const DRAWITEMSTRUCT& item)
{
    CDC dc;
    // The DC belongs to the drawing message; it is attached only for painting and detached so the
    // CDC does not release it.
    dc.Attach(item.hDC);
    const RECT key = item.rcItem;
    dc.FillSolidRect(&key, GetPartColour(1));
    CBrush frame(GetPartColour(0));
    dc.FrameRect(&key, &frame);
    if (item.itemState & ODS_FOCUS) {
        // The two frames at insets 2 and 3 make a 2-pixel ring, one pixel inside the outer frame.
        for (int inset = 2; inset <= 3; ++inset) {
            const RECT ring{key.left + inset, key.top + inset, key.right - inset, key.bottom - inset};
            dc.FrameRect(&ring, &frame);
        }
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetPartColour(0));
    // GetWindowText cuts labels longer than 63 characters.
    wchar_t label[64] = {};
    ::GetWindowText(item.hwndItem, label, 64);
    PaintKeyLabel(dc, key, label);
    dc.Detach();
}

void QXDialog::PaintSoftKeyBar(CDC* dc)
{
    const RECT bar = GetSoftKeyBarRect();
    if (bar.right <= bar.left)
        return;
    const int keys = GetNumSoftKeys();
    CFont* old = dc->SelectObject(&m_fontSecond);
    dc->SetBkMode(TRANSPARENT);
    for (int p = 0; p < keys; ++p) {
        // Integer division spreads the rounding over the cells: a bar 242 wide with 4 keys splits
        // at 60, 121 and 181.
        RECT cell{bar.left + (bar.right - bar.left) * p / keys, bar.top, bar.left + (bar.right - bar.left) * (p + 1) / keys,
                  bar.bottom};
        dc->FillSolidRect(&cell, GetPartColour(1));
        CBrush frame(GetPartColour(0));
        dc->FrameRect(&cell, &frame);
        dc->SetTextColor(GetPartColour(0));
        PaintKeyLabel(*dc, cell, m_buttonText[p]);
    }
    dc->SelectObject(old);
}

bool QXDialog::HasBoxTitle() const
{
    // A title is drawn only on a bordered modal box that has no caption bar of its own, and only
    // once its window exists.
    return m_eMode == DLG_MODAL && !HasOwnCaptionBar() && m_hWnd && (::GetWindowLong(m_hWnd, GWL_STYLE) & WS_BORDER) != 0;
}

void QXDialog::OnPaint()
{
    // The box frame and title are painted after the soft-key bar.
    QXPaintWindow(*this, [this](CDC& dc, const RECT& client) {
        PaintSoftKeyBar(&dc);
        if (HasBoxTitle())
            QXPaintBoxFrame(dc, client, GetCaption(), &m_fontCaption, GetPartColour(0), GetPartColour(1));
    });
}

void QXDialog::OnTimer(UINT_PTR id)
{
    // Other timer ids are ignored; WindowProc does not pass WM_TIMER on to the base.
    if (id == kShiftTimer)
        OnShiftKeyReleased(0, 0);
}

LRESULT QXDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Paint and timer messages are handled entirely here and never reach CDialog.
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Clicks on the six template buttons act like the soft keys, including ending shift before
        // a shifted key.
        if (id >= k_nFirstButtonId && id < k_nFirstButtonId + 6) {
            const int position = id - k_nFirstButtonId;
            if (m_bShiftPressed) {
                OnShiftKeyReleased(0, 0);
                _OnSkey(k_nShiftedPosition + position);
            } else {
                _OnSkey(position);
            }
            return 0;
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Only owner-drawn buttons in the soft-key id range are painted here; other items go on to
        // CDialog.
        if (item && item->CtlType == ODT_BUTTON && item->CtlID >= static_cast<UINT>(k_nFirstButtonId) &&
            item->CtlID < static_cast<UINT>(k_nFirstButtonId + 6)) {
            PaintKeyButton(*item);
            return TRUE;
        }
        break;
    }
    case WM_SETTEXT: {
        // The window text is the caption, however it is set.
        const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        if (QXLib::Str(text ? text : L"") != m_strCaption)
            SetCaption(text);
        return result;
    }
    case WM_DESTROY:
        // The caption bar windows are destroyed here; the message then continues to CDialog.
        DestroyCaptionBar();
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL QXDialog::LoadResources(const wchar_t* path, const wchar_t* toolTag, int language)
{
    // A null path or tag becomes an empty string; the result follows the resource library's Load.
    return QXRes::ResourceLibrary::Instance().Load(path ? path : L"", toolTag ? toolTag : L"", language) ? TRUE : FALSE;
}
