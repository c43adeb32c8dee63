#pragma once
// The base of the pages whose body is a settings list: '0' acts as the shift key, the list
// takes the setup pages' rectangle, and the page can ask whether a virtual key is the function
// key of one of its soft keys (two soft keys turn into backspace and enter while an in-place
// editor is open). The text of the active row scrolls in a text control laid over that row, so
// that long texts can be read.

#include "ConfigListEditNotifyHandler.h"
#include "QXDialogScroller.h"
#include "QxConfigListCtrl2.h"
#include "ToolDialog.h"

class ToolSetupDialog : public ToolDialog, public ConfigListEditNotifyHandler {
public:
    ToolSetupDialog(UINT templateId, CWnd* parent, DLG_MODE mode);
    ~ToolSetupDialog() override;

    void PlaceControl(CWnd* control) override;
    bool IsZeroKeyShift() override { return true; }
    // Escape closes an open editor of the list, its value unchanged.
    void OnEscButton() override;

    // Replaces the placeholder control by a settings list (not owned) with this page as its
    // handler, the page's second font and the multi-tap characters of the digit keys.
    bool CreateConfigListCtrl(QxConfigListCtrl2* list, UINT newId, UINT placeholderId, DWORD style);

    // Called after the active row changed.
    virtual void OnToolChangeActiveItem(int item, int flag);
    // Remembers the list and lays the (hidden) active-item scroller into it.
    virtual void AttachConfigList(QxConfigListCtrl2* list);
    // Shows the row's first-column text over the row; a hide flag not 0 hides it.
    virtual void UpdateActiveItemText(int item, int hideFlag);

    // Notifications of the settings list.
    void OnChangeConfigList(int item) override;
    void OnChangeConfigList2(int item, int value) override;
    void OnChangeActiveItem(int item, int flag) override;
    void OnEditorOpened(int item) override;
    void OnEditorClosed(int item) override;
    // A typed value outside its limits: says which values the item takes.
    void OnValueRefused(int item, const wchar_t* min, const wchar_t* max) override;

    // The plus-minus key turns the sign of a number in the open editor.
    void OnPlusMinusButton() override;

    QxConfigListCtrl2* GetConfigList() const { return m_pConfigList; }
    QXDialogScroller& GetActiveItemScroller() { return m_activeItemScroller; }

    // While an in-place editor is open only its keys show: backspace (label 10091; none when
    // negative) and enter (label 10086). The page's keys are saved first, for
    // RestoreKeyInfoMap; false (keys unchanged) when they could not be saved.
    bool ShowEditorKeys(KeyID backspace, KeyID enter);

    // Soft-key position of a key id in the current layout's rows, or -1.
    int GetKeyPosition(KeyID key) const;
    // F1..F6 (112..117) for positions 0..5; 0 for any other position.
    static UINT PositionToFunctionKey(int position);
    // Whether the virtual key is the function key of the soft key.
    bool IsSoftKey(UINT vk, KeyID key);

private:
    QXDialogScroller m_activeItemScroller;
    QxConfigListCtrl2* m_pConfigList = nullptr;
};
