#pragma once
// QxConfigListCtrl2: the two-column settings list (label | value) with an in-place editor.
//
// For now only its choice items are declared, as the operations the enum tables fill and read
// back; the control itself implements them. Items are addressed by their unique label; the
// sub-index is passed through unchanged (every caller passes 0).

class QxConfigListCtrl2 {
public:
    virtual ~QxConfigListCtrl2() = default;

    // Adds an empty choice item at the end of the list.
    virtual bool AddListBoxItem(const wchar_t* label) = 0;
    // Empties the item's options; the item then has no choice.
    virtual bool RemoveOptionsFromListBoxItem(const wchar_t* label, int subIndex) = 0;
    // Options keep the order in which they are added; the first is at position 0.
    virtual bool AddOptionToListBoxItem(const wchar_t* label, int subIndex, const wchar_t* option) = 0;
    // Chooses the option at a position.
    virtual bool SetValueAsIndexForListBoxItem(const wchar_t* label, int subIndex, int index) = 0;
    // Position of the chosen option, or -1 when none is chosen or there is no such item.
    virtual int GetValueAsIndexFromListBoxItem(const wchar_t* label) = 0;
};
