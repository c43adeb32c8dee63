#pragma once
// One row of the settings list: its kind, limits and value, and the text of its value column.

#include <string>
#include <vector>

struct ConfigListItem {
    enum Kind { eChoice, eDouble, eInteger, eText };

    std::wstring label;
    Kind kind = eChoice;

    std::vector<std::wstring> options; // choice
    int chosen = -1;

    double dValue = 0, dMin = 0, dMax = 0, dStep = 0; // double
    int decimals = 0;
    int nValue = 0, nMin = 0, nMax = 0, nStep = 0; // integer
    std::wstring units;

    std::wstring text; // text

    bool IsTypeIn() const { return kind != eChoice; }
    // The value column: the chosen option, or the value and its units.
    std::wstring ValueText() const;
    // The value as the editor starts from it.
    std::wstring EditText() const;
    // Takes typed text as the new value; false (value unchanged) when it is not a number of the
    // item's kind or lies outside its limits.
    bool Commit(const std::wstring& typed);
    // The value reported with a change.
    int NotifyValue() const;
    // The limits of a number item as its values are shown.
    std::wstring MinText() const;
    std::wstring MaxText() const;
    // The typed text of a number item moved by steps (negative: down), kept inside the limits;
    // text that is no number starts from the item's value.
    std::wstring Stepped(const std::wstring& typed, int steps) const;
    // The typed text with its sign turned over.
    static std::wstring SignToggled(const std::wstring& typed);
};
