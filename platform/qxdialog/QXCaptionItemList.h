#pragma once
// The caption items of a page, as reference-counted pointers in list order, and the two
// lookups by item class that pages use to show or hide an item.

#include <vector>

#include "QXCaptionItem.h"
#include "QXLibLog.h"
#include "QXLibSmartPtr.h"

class QXCaptionItemList {
public:
    using ItemPtr = QXLib::SmartPtr<QXCaptionItem>;

    void Add(QXCaptionItem* item)
    {
        if (item)
            m_items.emplace_back(item);
    }
    void RemoveAll() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    QXCaptionItem* GetAt(int index) const
    {
        return index >= 0 && index < GetCount() ? m_items[static_cast<std::size_t>(index)].Get() : nullptr;
    }

    // Index of the first item of class T, or -1.
    template <class T> int FindIndex() const
    {
        for (int i = 0; i < GetCount(); ++i)
            if (dynamic_cast<T*>(m_items[static_cast<std::size_t>(i)].Get()))
                return i;
        return -1;
    }

    // The first item of class T; never null: without one, logs and answers a static item.
    template <class T> T* GetItem() const
    {
        const int index = FindIndex<T>();
        if (index >= 0)
            return dynamic_cast<T*>(GetAt(index));
        QXLOG(2, "Couldn't find icon type");
        static T* fallback = [] {
            T* item = new T();
            item->SetStaticAllocated();
            return item;
        }();
        return fallback;
    }

private:
    std::vector<ItemPtr> m_items;
};
