// CNumEdit: the key filter of the manual-entry number field.

#include "CNumEdit.h"

namespace Kalvenor {

CNumEdit::~CNumEdit() = default;

QXLib::Str CNumEdit::GetText() const
{
    CString text;
    GetWindowText(text);
    return QXLib::Str(static_cast<const wchar_t*>(text));
}

void CNumEdit::SetTextAndCaretToEnd(const QXLib::Str& text)
{
    SetWindowText(text);
    SetSel(text.GetLength(), text.GetLength());
}

// The left arrow never reaches the control: each press drops the last character, and a press on an
// empty field ends typing, so the next character clears whatever the program writes meanwhile.
BOOL CNumEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_LEFT) {
        QXLib::Str text = GetText();
        if (text.IsEmpty())
            m_bTyping = false;
        else
            text = text.Left(text.GetLength() - 1);
        SetTextAndCaretToEnd(text);
        return TRUE;
    }
    // FALSE lets the character through and TRUE swallows it. Once the field holds text, anything
    // but a digit or a point is swallowed, backspace included.
    if (msg->message == WM_CHAR) {
        if (!m_bTyping) {
            m_bTyping = true;
            SetTextAndCaretToEnd(L"");
        }
        const wchar_t c = static_cast<wchar_t>(msg->wParam);
        const bool isNumberChar = (c >= L'0' && c <= L'9') || c == L'.';
        if (!GetText().IsEmpty() && !isNumberChar)
            return TRUE;
        return FALSE;
    }
    return CEdit::PreTranslateMessage(msg);
}

} // namespace Kalvenor
