#pragma once
// Answers each query that opens with the soft key that carries the wanted key id, or with a
// power cycle (kPowerCycle), and keeps the text it asked.

#include <deque>
#include <string>
#include <vector>

#include "CeInput.h"
#include "QXKeypad.h"
#include "QueryDlg.h"
#include "ToolGlobals.h"

class QueryAnswerer : public Ce::InputSource {
public:
    static constexpr int kPowerCycle = -1;
    explicit QueryAnswerer(int keyId) : m_keyId(keyId) {}
    int asked = 0;
    std::vector<std::string> texts;
    bool Poll(Ce::InputEvent& event) override
    {
        QueryDlg* query = QueryDlg::GetCurrent();
        if (m_pending.empty() && query && query->m_hWnd && query->m_hWnd != m_answered) {
            m_answered = query->m_hWnd;
            ++asked;
            wchar_t text[256] = {};
            ::GetDlgItemText(query->m_hWnd, QueryDlg::k_nMessageControlId, text, 256);
            texts.push_back(QXLib::Str(text).ToUtf8());
            if (m_keyId == kPowerCycle)
                ::PostMessage(query->m_hWnd, g_nPowerCycledMsg, 2, 0);
            for (const QXDialog::KeyInfo& row : query->QXDialog::GetKeyInfoMap()) {
                if (row.nKeyID == m_keyId && row.nKeyMap == QXDialog::GetKeymapType() && row.nPosition < 6) {
                    const BYTE vk = static_cast<BYTE>(QXKeypad::kSoftKey1 + static_cast<UINT>(row.nPosition));
                    m_pending.push_back(Ce::InputEvent{vk, true, 0, 0});
                    m_pending.push_back(Ce::InputEvent{vk, false, 0, 0});
                    break;
                }
            }
        }
        if (m_pending.empty())
            return false;
        event = m_pending.front();
        m_pending.pop_front();
        return true;
    }
    void Idle(std::uint32_t, const std::function<bool()>&) override {}

private:
    int m_keyId;
    HWND m_answered = nullptr; // queries live on the stack: told apart by their windows
    std::deque<Ce::InputEvent> m_pending;
};

