// Multi-tap: the digit keys of the keypad as letters.

#include "AlphaNumDlg.h"

#include <algorithm>

#include "ToolGlobals.h"

namespace {

constexpr int k_nKeys = 10;
constexpr int k_nPlaces = AlphaNumDlg::AlphaNumEdit::k_nSequenceLength;

// Each key's characters in order; every sequence begins with its digit; 0 is an empty place.
const wchar_t k_aSequences[k_nKeys][k_nPlaces] = {
    {L'0', L' ', L'_', L'-', L'+'},
    {L'1'},
    {L'2', L'A', L'B', L'C', L'a', L'b', L'c', 0x00C1, 0x00E1, 0x00C0, 0x00E0, 0x00C7, 0x00E7},
    {L'3', L'D', L'E', L'F', L'd', L'e', L'f', 0x00C9, 0x00E9, 0x00C8, 0x00E8, 0x00CB, 0x00EB},
    {L'4', L'G', L'H', L'I', L'g', L'h', L'i', 0x00CD, 0x00ED, 0x00CC, 0x00EC},
    {L'5', L'J', L'K', L'L', L'j', L'k', L'l'},
    {L'6', L'M', L'N', L'O', L'm', L'n', L'o', 0x00D1, 0x00F1, 0x00D3, 0x00F3, 0x00D6, 0x00F6},
    {L'7', L'P', L'Q', L'R', L'S', L'p', L'q', L'r', L's', 0x00DF},
    {L'8', L'T', L'U', L'V', L't', L'u', L'v', 0x00DA, 0x00FA, 0x00D9, 0x00F9, 0x00DC, 0x00FC},
    {L'9', L'W', L'X', L'Y', L'Z', L'w', L'x', L'y', L'z'},
};

bool IsDigit(WPARAM c) { return c >= L'0' && c <= L'9'; }

bool IsArrowKey(WPARAM vk) { return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN; }

} // namespace

AlphaNumDlg::AlphaNumEdit::~AlphaNumEdit() = default;

// Non-digits come back unchanged. Example: key '5' from index 7 finds places 7 .. 12 empty, wraps
// to 0, returns '5' and leaves index at 1.
wchar_t AlphaNumDlg::AlphaNumEdit::NextCharacter(wchar_t key, int& index)
{
    if (!IsDigit(key))
        return key;
    const wchar_t* sequence = k_aSequences[key - L'0'];
    // An out-of-range index is pulled into 0 .. 12 first.
    index = std::clamp(index, 0, k_nPlaces - 1);
    for (int tries = 0; tries < k_nPlaces; ++tries) {
        const wchar_t c = sequence[index];
        index = (index + 1) % k_nPlaces;
        if (c)
            return c;
    }
    return key; // not reached: every sequence holds its digit
}

void AlphaNumDlg::AlphaNumEdit::CloseCharacter()
{
    if (m_bTimerRunning && m_hWnd)
        KillTimer(g_nAlphaNumModeTimeoutMsg);
    m_bTimerRunning = FALSE;
}

wchar_t AlphaNumDlg::AlphaNumEdit::OnDigit(wchar_t key)
{
    // Only the same digit while the timer runs continues the character; any other digit restarts
    // at index 0, so the first press types the digit itself: '2' pressed three times quickly shows
    // 2, then A, then B.
    const bool replace = m_bTimerRunning && key == m_cCurrentKey;
    if (!replace) {
        m_cCurrentKey = key;
        m_nSequenceIndex = 0;
    }
    m_bTimerRunning = TRUE;
    // The timer restarts on every press, so the 1000 ms count from the last one.
    SetTimer(g_nAlphaNumModeTimeoutMsg, k_nTimeoutMs);
    const wchar_t c = NextCharacter(key, m_nSequenceIndex);
    if (replace) {
        // The new character replaces the one typed last, just before the caret.
        int start = 0;
        int end = 0;
        GetSel(start, end);
        // Selecting the character before the caret makes the edit's handling of the rewritten
        // WM_CHAR overwrite it; at the start of the text only the existing selection is kept.
        SetSel(std::max(start - 1, 0), end);
    }
    return c;
}

BOOL AlphaNumDlg::AlphaNumEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && IsArrowKey(msg->wParam)) {
        CloseCharacter(); // the key then moves the caret as usual
    } else if (msg->message == WM_CHAR && IsDigit(msg->wParam) && m_nEntryMode != eEntryDigits) {
        // The character is rewritten inside the message before the base class passes it on.
        msg->wParam = OnDigit(static_cast<wchar_t>(msg->wParam));
    }
    return CEdit::PreTranslateMessage(msg);
}

LRESULT AlphaNumDlg::AlphaNumEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The expired timer ends the character and is not passed to the edit control.
    if (message == WM_TIMER && wParam == g_nAlphaNumModeTimeoutMsg) {
        CloseCharacter();
        return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
