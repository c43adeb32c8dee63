/*
 * Stands in for the list control in tests and keeps each labelled item in a map keyed by label.
 * AddListBoxItem must create an item before the option and choice calls can find it. Options
 * append in call order, and a choice is a position among them, with -1 meaning none. Each lookup
 * records its sub-index in subIndexSeen, but items are found by label alone.
 */
#pragma once
// A settings list in memory: choice items with their options and the chosen position.

#include "QxConfigListCtrl2.h"

#include <map>
#include <string>
#include <vector>

class FakeConfigList : public QxConfigListCtrl2 {
public:
    struct Item {
        std::vector<std::wstring> options;
        int chosen = -1;
    };

    bool AddListBoxItem(const wchar_t* label) override
    {
        // A duplicate label returns false and leaves the existing item untouched.
        return m_items.emplace(label, Item{}).second;
    }
    bool RemoveOptionsFromListBoxItem(const wchar_t* label, int subIndex) override
    {
        Item* item = Find(label, subIndex);
        if (item == nullptr) return false;
        *item = Item{};
        return true;
    }
    bool AddOptionToListBoxItem(const wchar_t* label, int subIndex, const wchar_t* option) override
    {
        Item* item = Find(label, subIndex);
        if (item == nullptr) return false;
        item->options.emplace_back(option);
        return true;
    }
    bool SetValueAsIndexForListBoxItem(const wchar_t* label, int subIndex, int index) override
    {
        Item* item = Find(label, subIndex);
        // An index outside the current options is refused, and the previous choice stays.
        if (item == nullptr || index < 0 || index >= static_cast<int>(item->options.size())) return false;
        item->chosen = index;
        return true;
    }
    int GetValueAsIndexFromListBoxItem(const wchar_t* label) override
    {
        // Reads with sub-index 0, so subIndexSeen becomes 0 after this call.
        Item* item = Find(label, 0);
        return item == nullptr ? -1 : item->chosen;
    }

    // Test access.
    Item& At(const std::wstring& label) { return m_items.at(label); }
    int subIndexSeen = 0;

private:
    Item* Find(const wchar_t* label, int subIndex)
    {
        subIndexSeen = subIndex;
        auto it = m_items.find(label);
        return it == m_items.end() ? nullptr : &it->second;
    }
    std::map<std::wstring, Item> m_items;
};
