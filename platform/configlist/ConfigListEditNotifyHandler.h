#pragma once
// What a settings list tells its owner. Rows are list positions; the value of
// OnChangeConfigList2 is the chosen position of a choice item, the value of an integer item,
// and 0 for the others.

class ConfigListChangeHandler {
public:
    virtual void OnChangeConfigList(int item) = 0;
    virtual void OnChangeConfigList2(int item, int value) = 0;

protected:
    virtual ~ConfigListChangeHandler() = default;
};

class ConfigListEditNotifyHandler : public ConfigListChangeHandler {
public:
    // flag 0: the row became active by a move; the editor is not involved.
    virtual void OnChangeActiveItem(int item, int flag) = 0;
    virtual void OnEditorOpened(int item) = 0;
    virtual void OnEditorClosed(int item) = 0;
    // A typed number outside the item's limits (or no number) was not taken; the editor stays
    // open with the typed text. The limits come as the item shows its values.
    virtual void OnValueRefused(int /*item*/, const wchar_t* /*min*/, const wchar_t* /*max*/) {}

protected:
    ~ConfigListEditNotifyHandler() override = default;
};
