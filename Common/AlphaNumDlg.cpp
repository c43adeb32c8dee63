/*
 * Runs the modal keypad text entry. The constructor registers the soft-key table, and the caller
 * sets the mode, the alternative text and the label text. DoModal then stores the prompt and the
 * text and, when every condition holds, swaps in the alternative-text key. On initialisation the
 * edit gets the text with the caret at its end, the dialog moves to the screen bottom and the
 * scrolling caption is built. Stretching sizes the edit across the client area and creates the
 * optional label above it once. Soft keys dispatch through OnSkey, and accepting trims the text
 * and closes only when something is left.
 */
#include "AlphaNumDlg.h"

#include <iterator>

#include "CeDataExchange.h"
#include "CeWindowDC.h"
#include "QXLibLog.h"
#include "QXWindowPainting.h"
#include "ToolStringIds.h"

using namespace ToolIds;

namespace {

// Short names for the table below: the layout each row belongs to and the label of a key with no
// text.
constexpr int k6 = QXDialog::KEYMAP_SIX_KEYS;
constexpr int k4 = QXDialog::KEYMAP_FOUR_KEYS;
constexpr UINT k_nEmpty = QXDialog::k_nEmptyKeyText;
// The dialog library's function that the alternative-text key takes the place of.
constexpr QXDialog::KeyID k_nReplacedFunction = 1;
constexpr int k_nLabelPadding = 2;
constexpr int k_nCaptionInset = 3;

using A = AlphaNumDlg::AlphaNumKey;

// Clear and the alternative text start hidden; the alternative shares position 0 with clear
// on the four-key layout.
const QXDialog::KeyInfo k_aKeys[] = {
    {0, A::eKeyClear, k6, false, false, IDS_KEY_CLEAR},     {2, A::eKeyAccept, k6, true, true, IDS_KEY_OK},
    {3, A::eKeyCancel, k6, true, true, IDS_KEY_CANCEL},     {4, A::eKeyAlternative, k6, false, false, k_nEmpty},
    {5, A::eKeyBackspace, k6, true, true, IDS_KEY_BACKSPACE}, {0, A::eKeyClear, k4, false, false, IDS_KEY_CLEAR},
    {0, A::eKeyAlternative, k4, false, false, k_nEmpty}, {1, A::eKeyAccept, k4, true, true, IDS_KEY_OK},
    {2, A::eKeyCancel, k4, true, true, IDS_KEY_CANCEL},     {3, A::eKeyBackspace, k4, true, true, IDS_KEY_BACKSPACE},
};

// GetWindowRect gives screen coordinates, so the rectangle is converted into the parent's client
// coordinates that MoveWindow on a child expects.
RECT ChildRect(const CWnd& parent, const CWnd& child)
{
    RECT r{};
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

} // namespace

AlphaNumDlg::AlphaNumDlg(CWnd* parent)
    : ToolDialog(k_nTemplateId, parent, DLG_MODAL), m_nAlternativeKeyLabel(k_nEmptyKeyText)
{
    QXLOG_BLOCK("AlphaNumDlg::AlphaNumDlg");
    // The key table is registered once here, before DoModal can change the alternative key's row.
    SetKeyInfoMap(static_cast<int>(std::size(k_aKeys)), k_aKeys);
}

AlphaNumDlg::~AlphaNumDlg() = default;

// Kept in the dialog and the edit control alike: DoModal reads the dialog's copy and the edit's
// multi-tap reads its own.
void AlphaNumDlg::SetEntryMode(int mode)
{
    m_nEntryMode = mode;
    m_edit.SetEntryMode(mode);
}

int AlphaNumDlg::DoModal(const QXLib::Str& prompt, const QXLib::Str& initialText, UINT alternativeKeyLabel, CWnd* owner)
{
    m_strPrompt = prompt;
    m_strText = initialText;
    m_nAlternativeKeyLabel = alternativeKeyLabel;
    m_hOwner = owner ? owner->m_hWnd : nullptr;
    // The alternative key appears only in mode 2 with a non-empty alternative text and a real
    // label id; in every other case it stays hidden, as the table starts it.
    if (m_nEntryMode == eEntryTextWithAlternative && !m_strAlternativeText.IsEmpty() &&
        alternativeKeyLabel != k_nEmptyKeyText) {
        SetFunctionVisible(k_nReplacedFunction, false);
        ChangeKeyInfoMap(eKeyAlternative, BUTTON_VISIBLE, BUTTON_ENABLED, static_cast<int>(alternativeKeyLabel));
    }
    return static_cast<int>(QXDialog::DoModal());
}

void AlphaNumDlg::DoDataExchange(CDataExchange* dx)
{
    ToolDialog::DoDataExchange(dx);
    DDX_Control(dx, k_nEditControlId, m_edit);
}

bool AlphaNumDlg::ToolOnInitDialog()
{
    // The base initialisation runs first, and its result is passed back unchanged after the
    // entry's own setup.
    const bool result = ToolDialog::ToolOnInitDialog();
    m_edit.SetFont(GetFont(), TRUE);
    SetCaption(m_strPrompt);
    m_edit.SetWindowText(m_strText);
    // Typing goes on after the offered text rather than in front of it.
    m_edit.SetSel(m_strText.GetLength(), m_strText.GetLength());
    PlaceDialog();
    SetDfltControl(&m_edit);
    m_edit.SetFocus();
    CreateScrollableCaption();
    return result;
}

void AlphaNumDlg::PlaceDialog()
{
    RECT dialog{};
    GetWindowRect(&dialog);
    // Example: a 120-pixel-high dialog on a 320-pixel screen goes to y = 200 and keeps its width.
    const int width = dialog.right - dialog.left;
    const int height = dialog.bottom - dialog.top;
    // On the bottom of the screen, owner or not: the entry's soft keys take the place of the
    // page's, so only one row of labels shows.
    MoveWindow(0, ::GetSystemMetrics(SM_CYSCREEN) - height, width, height, TRUE);
}

BOOL AlphaNumDlg::StretchChildControls(CWnd* control, int flags)
{
    // The label is never stretched, and a missing control or window reports FALSE; controls other
    // than the edit get the base behaviour.
    if (!control || !control->m_hWnd || control->m_hWnd == m_label.m_hWnd)
        return FALSE;
    if (control->m_hWnd != m_edit.m_hWnd)
        return ToolDialog::StretchChildControls(control, flags);

    // The edit's height before stretching is kept; only its left and top come from the base
    // stretch.
    const RECT original = ChildRect(*this, m_edit);
    ToolDialog::StretchChildControls(control, flags); // the screen mode's place
    const RECT stretched = ChildRect(*this, m_edit);
    RECT client{};
    GetClientRect(&client);
    int height = original.bottom - original.top;
    // Screen mode 2 makes the edit a third taller, for example 24 pixels become 32.
    if (GetScreenMode() == 2)
        height += height / 3;
    // Across the client area with equal margins.
    RECT rect{stretched.left, stretched.top, client.right - stretched.left, stretched.top + height};
    // The label is made once, on the first stretch while a label text is set; CreateLabel pushes
    // rect down by the label's height so the edit sits under it.
    if (!m_strLabelText.IsEmpty() && !m_label.m_hWnd)
        CreateLabel(rect);
    m_edit.MoveWindow(&rect, TRUE);
    return TRUE;
}

void AlphaNumDlg::CreateLabel(RECT& editRect)
{
    // A zero-height rectangle as wide as the edit lets DT_CALCRECT work out how tall the
    // word-wrapped label text becomes, without drawing it.
    RECT text{0, 0, editRect.right - editRect.left, 0};
    {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetFont());
        dc.DrawText(m_strLabelText, &text, DT_CALCRECT | DT_WORDBREAK);
        dc.SelectObject(old);
    }
    // Two pixels of padding on each side: text 18 pixels high gives a 22-pixel label.
    const int width = text.right - text.left + 2 * k_nLabelPadding;
    const int height = text.bottom - text.top + 2 * k_nLabelPadding;
    const RECT label{editRect.left, editRect.top, editRect.left + width, editRect.top + height};
    // When creation fails the edit rectangle is left where it was, so the edit takes the label's
    // place.
    if (!m_label.Create(m_strLabelText, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, label, this)) {
        QXLOG(2, "Label of the text entry not created");
        return;
    }
    m_label.SetFont(GetFont(), TRUE);
    ::OffsetRect(&editRect, 0, height);
}

void AlphaNumDlg::OnPaint()
{
    QXPaintWindow(*this, [this](CDC& dc, const RECT& client) {
        PaintSoftKeyBar(&dc);
        // The strip reaches the caption bar's height plus the 3-pixel inset the scrolling caption
        // sits in.
        const RECT strip{client.left, client.top, client.right, client.top + k_nCaptionInset + GetCaptionBarHeight()};
        dc.FillSolidRect(&strip, GetPartColour(1));
        CBrush frame(GetPartColour(1));
        // Two nested one-pixel rings give a frame two pixels wide.
        for (int inset = 0; inset < 2; ++inset) {
            const RECT ring{client.left + inset, client.top + inset, client.right - inset, client.bottom - inset};
            dc.FrameRect(&ring, &frame);
        }
    });
}

void AlphaNumDlg::CreateScrollableCaption()
{
    // Runs only after the window exists, and a later call returns while a caption is held.
    if (!m_hWnd || m_pCaption)
        return;
    int width = 0;
    int height = 0;
    GetScreenDimensions(width, height);
    // Inside the frame on both sides.
    const RECT rect{k_nCaptionInset, k_nCaptionInset, width - k_nCaptionInset, k_nCaptionInset + GetCaptionBarHeight()};
    auto caption = std::make_unique<QXDialogScroller>();
    if (!caption->Create(this, rect, WS_CHILD | WS_VISIBLE, GetCaption(), GetPartColour(0), GetPartColour(1),
                         GetCaptionFont())) {
        QXLOG(2, "Scrolling caption of the text entry not created");
        return;
    }
    // Ownership is taken only after Create succeeds; on failure the scroller is destroyed here and
    // m_pCaption stays null.
    m_pCaption = std::move(caption);
}

void AlphaNumDlg::OnFire()
{
    CString text;
    m_edit.GetWindowText(text);
    // Leading and trailing blanks are dropped before the text is stored.
    text.Trim();
    m_strText = text;
    // A text that is empty after trimming keeps the dialog open, though m_strText is still
    // overwritten with it.
    if (m_strText.IsEmpty()) {
        QXLOG(0, "Empty value has been inserted");
        return;
    }
    OnOK();
}

void AlphaNumDlg::OnSkey(KeyID key)
{
    switch (key) {
    case eKeyCancel: ToolDialog::OnCancel(); break;
    case eKeyClear: ClearText(); break;
    case eKeyBackspace: Backspace(); break;
    case eKeyAccept: OnFire(); break;
    case eKeyAlternative: InsertAlternativeText(); break;
    default: break;
    }
}

// The soft keys below end an open multi-tap character first: the next press of the same
// digit must start a new character, not replace one that is no longer the last typed.
void AlphaNumDlg::ClearText()
{
    m_edit.CloseCharacter();
    m_edit.SetWindowText(L"");
    m_edit.SetFocus();
}

void AlphaNumDlg::Backspace()
{
    m_edit.CloseCharacter();
    m_edit.SetFocus();
    // The full key-down, character, key-up sequence makes the edit delete the character before the
    // caret as a typed backspace would.
    m_edit.SendMessage(WM_KEYDOWN, VK_BACK);
    m_edit.SendMessage(WM_CHAR, VK_BACK);
    m_edit.SendMessage(WM_KEYUP, VK_BACK);
}

void AlphaNumDlg::InsertAlternativeText()
{
    m_edit.CloseCharacter();
    m_edit.SetWindowText(m_strAlternativeText);
    m_edit.SetFocus();
    const int end = m_strAlternativeText.GetLength();
    m_edit.SetSel(end, end);
}

// A power cycle closes the entry as cancel does.
void AlphaNumDlg::OnPowerCycled() { ToolDialog::OnCancel(); }
