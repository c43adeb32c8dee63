#pragma once
// The choice items of a list, found by their label: what a value table needs to offer its
// values as options and read the user's choice back. The settings list control is one.

class ChoiceList {
public:
    virtual ~ChoiceList() = default;

    virtual bool RemoveOptionsFromListBoxItem(const wchar_t* label, int subIndex) = 0;
    virtual bool AddOptionToListBoxItem(const wchar_t* label, int subIndex, const wchar_t* option) = 0;
    // False when the item or the option does not exist.
    virtual bool SetValueAsIndexForListBoxItem(const wchar_t* label, int subIndex, int index) = 0;
    // The chosen option of the item, or -1.
    virtual int GetValueAsIndexFromListBoxItem(const wchar_t* label) = 0;
};
