#include "ToolSetupDialog.h"

#include "QXKeypad.h"
#include "QXLibLog.h"

ToolSetupDialog::ToolSetupDialog(UINT templateId, CWnd* parent, DLG_MODE mode) : ToolDialog(templateId, parent, mode) {}

ToolSetupDialog::~ToolSetupDialog() = default;

void ToolSetupDialog::PlaceControl(CWnd* control)
{
    PlaceControlAt(control, RECT{2, 3, 2 + 231, 3 + 146}, RECT{7, 7, 7 + 620, 7 + 216});
}

void ToolSetupDialog::OnToolChangeActiveItem(int item, int flag) { QXLOG(0, "OnToolChangeActiveItem(%d, %d)", item, flag); }

void ToolSetupDialog::OnChangeConfigList(int item) { QXLOG(0, "OnChangeConfigList(%d)", item); }

void ToolSetupDialog::OnChangeConfigList2(int item, int value) { QXLOG(0, "OnChangeConfigList2(%d, %d)", item, value); }

void ToolSetupDialog::OnChangeActiveItem(int item, int flag)
{
    // TODO: show the row's text in the active-item scroller once the settings list exists.
    OnToolChangeActiveItem(item, flag);
}

void ToolSetupDialog::OnEditorOpened(int item) { QXLOG(0, "OnEditorOpened(%d)", item); }

void ToolSetupDialog::OnEditorClosed(int item) { QXLOG(0, "OnEditorClosed(%d)", item); }

int ToolSetupDialog::GetKeyPosition(KeyID key) const
{
    const int layout = GetKeymapType();
    for (const KeyInfo& row : GetKeyInfoMap()) {
        if (row.nKeyID == key && row.nKeyMap == layout)
            return row.nPosition;
    }
    return -1;
}

UINT ToolSetupDialog::PositionToFunctionKey(int position)
{
    if (position < 0 || position >= QXKeypad::kMaxSoftKeys) {
        QXLOG(2, "Invalid eKey: %d", position);
        return 0;
    }
    return QXKeypad::kSoftKey1 + static_cast<UINT>(position);
}

bool ToolSetupDialog::IsSoftKey(UINT vk, KeyID key)
{
    auto it = m_mapKeyCodes.find(key);
    if (it == m_mapKeyCodes.end())
        it = m_mapKeyCodes.emplace(key, PositionToFunctionKey(GetKeyPosition(key))).first;
    return it->second != 0 && vk == it->second;
}
