#pragma once
// QxConfigListCtrl2: the two-column settings list (label | value and units) on a report-mode
// list view, with a small in-place editor. Items are addressed by their unique label; the
// sub-index of the choice operations is passed through unchanged (every caller passes 0).
//
// Keys while no editor is open: up and down move the active row (the list view's own),
// enter opens the editor, a digit opens it on a type-in row with the digit typed.
// In the editor: a choice steps through its options with the arrows; a number or text takes
// digits (text rows: multi-tap letters of SetAlphaChars, same key within k_nMultiTapMs),
// '.' for decimals, the plus-minus key turns a number's sign over, left and right move a
// number by its step inside its limits, VK_BACK deletes; VK_RETURN commits (numbers only inside
// their limits, else the editor stays open with the typed text and the handler hears
// OnValueRefused), VK_ESCAPE cancels. WM_SETREDRAW 0 holds the drawing until WM_SETREDRAW 1.

#include <array>
#include <string>
#include <vector>

#include "CListCtrl.h"
#include "ChoiceList.h"
#include "ConfigListEditNotifyHandler.h"
#include "ConfigListItem.h"

class QxConfigListCtrl2 : public CListCtrl, public ChoiceList {
public:
    static constexpr DWORD k_nMultiTapMs = 1000;

    QxConfigListCtrl2() = default;
    ~QxConfigListCtrl2() override = default;

    using CListCtrl::Create;
    // A child list of parent in rect; handler (not owned, may be null) hears the notifications.
    virtual BOOL Create(CWnd* parent, UINT id, const RECT& rect, DWORD style, ConfigListEditNotifyHandler* handler);
    DWORD GetListStyle() const { return m_nStyle; }

    // Multi-tap characters of digit key 0..9 for text rows.
    void SetAlphaChars(int key, const wchar_t* chars);
    void SetMaximumFirstColumnWidth(int pixels);

    // Choice items. Options keep the order in which they are added; the first is at 0.
    virtual bool AddListBoxItem(const wchar_t* label);
    bool RemoveOptionsFromListBoxItem(const wchar_t* label, int subIndex) override;
    bool AddOptionToListBoxItem(const wchar_t* label, int subIndex, const wchar_t* option) override;
    bool SetValueAsIndexForListBoxItem(const wchar_t* label, int subIndex, int index) override;
    // Position of the chosen option, or -1 when none is chosen or there is no such item.
    int GetValueAsIndexFromListBoxItem(const wchar_t* label) override;
    // Text of the chosen option; empty when none.
    std::wstring GetSelectedTextFromListBoxItem(const wchar_t* label) const;

    // Number items: limits, step (the arrows in no editor change nothing; kept for callers),
    // units shown after the value, decimals shown.
    bool AddDoubleItem(const wchar_t* label, double min, double max, double step, const wchar_t* units, int decimals);
    bool SetDoubleItem(const wchar_t* label, double value, int decimals);
    bool GetDoubleItem(const wchar_t* label, double& value) const;
    bool AddIntegerItem(const wchar_t* label, int min, int max, int step, const wchar_t* units);
    bool SetIntegerItem(const wchar_t* label, int value);
    bool GetIntegerItem(const wchar_t* label, int& value) const;

    bool AddTextItem(const wchar_t* label, const wchar_t* value);
    bool SetTextItem(const wchar_t* label, const wchar_t* value);
    bool GetTextItem(const wchar_t* label, std::wstring& value) const;

    bool RemoveItem(const wchar_t* label);
    void RemoveAllItems();

    // Makes the row the active one (selected, focused, visible).
    bool SelectItemByIndex(int row);
    int GetActiveItem() const { return GetNextItem(-1, LVNI_SELECTED); }
    bool IsTypeInItem(int row) const;

    bool IsEditorOpen() const { return m_nEditRow >= 0; }
    // Closes an open editor without taking its value.
    void CloseEditor();
    // What the open editor shows.
    std::wstring GetEditorText() const;
    bool IsRedrawOn() const { return m_bRedraw; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    int Find(const wchar_t* label) const;
    ConfigListItem* Item(const wchar_t* label, ConfigListItem::Kind kind);
    const ConfigListItem* Item(const wchar_t* label, ConfigListItem::Kind kind) const;
    bool Append(ConfigListItem item);
    void ShowValue(int row);
    void LayoutColumns();

    bool OnKey(UINT vk);
    bool OnEditorKey(UINT vk);
    void OpenEditor(int row);
    void CommitEditor();
    void EndEditor();
    void TypeDigit(wchar_t key);

    ConfigListEditNotifyHandler* m_pHandler = nullptr;
    DWORD m_nStyle = 0;
    int m_nMaxFirstColumn = 0;
    std::vector<ConfigListItem> m_items; // one per row, in row order
    std::array<std::wstring, 10> m_alphaChars;

    int m_nEditRow = -1;
    int m_nEditChoice = -1;
    std::wstring m_strEdit;
    wchar_t m_cTapKey = 0;
    size_t m_nTapIndex = 0;
    DWORD m_nTapTime = 0;
    bool m_bRedraw = true;
};
