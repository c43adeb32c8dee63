#pragma once
// The base of the pages whose body is a settings list: '0' acts as the shift key, the list
// takes the setup pages' rectangle, and the page can ask whether a virtual key is the function
// key of one of its soft keys (two soft keys turn into backspace and enter while an in-place
// editor is open). The list editor's notifications arrive through the operations below.

#include "ToolDialog.h"

class ToolSetupDialog : public ToolDialog {
public:
    ToolSetupDialog(UINT templateId, CWnd* parent, DLG_MODE mode);
    ~ToolSetupDialog() override;

    void PlaceControl(CWnd* control) override;
    bool IsZeroKeyShift() override { return true; }

    // Called after the active row changed.
    virtual void OnToolChangeActiveItem(int item, int flag);

    // Notifications of the settings list.
    virtual void OnChangeConfigList(int item);
    virtual void OnChangeConfigList2(int item, int value);
    virtual void OnChangeActiveItem(int item, int flag);
    virtual void OnEditorOpened(int item);
    virtual void OnEditorClosed(int item);

    // Soft-key position of a key id in the current layout's rows, or -1.
    int GetKeyPosition(KeyID key) const;
    // F1..F6 (112..117) for positions 0..5; 0 for any other position.
    static UINT PositionToFunctionKey(int position);
    // Whether the virtual key is the function key of the soft key.
    bool IsSoftKey(UINT vk, KeyID key);
};
