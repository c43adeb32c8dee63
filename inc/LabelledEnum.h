#pragma once
// LabelledEnum<T>: an enum variable of a parameter set or page, bound by pointer, with a table
// of allowed values. Each entry has a short match label and a display label. The table fills a
// choice item of the settings list and reads the user's choice back, gives a value's display
// text, and turns a text back into a value: the longest match label that begins the text wins,
// ignoring case.
//
#include "ChoiceList.h"
#include "QXLibBuf.h"
#include "QXLibLog.h"
#include "QXLibMem.h"
#include "QXLibStr.h"

template <class T>
class LabelledEnum {
public:
    // Bound to variable, or to the object's own value while variable is invalid.
    explicit LabelledEnum(T* variable = nullptr) { Bind(variable); }

    // A copy of an object bound to its own value is bound to the copy's own value; otherwise
    // the copy refers to the same variable as its source.
    LabelledEnum(const LabelledEnum& other) { *this = other; }
    LabelledEnum& operator=(const LabelledEnum& other)
    {
        if (this == &other)
            return *this;
        m_arrDisplayLabels = other.m_arrDisplayLabels;
        m_arrMatchLabels = other.m_arrMatchLabels;
        m_arrOrder = other.m_arrOrder;
        m_arrMatchOrder = other.m_arrMatchOrder;
        m_peCurrentVal = other.IsBoundToOwnValue() ? &m_eOwnValue : other.m_peCurrentVal;
        m_strItemName = other.m_strItemName;
        m_eOwnValue = other.m_eOwnValue;
        return *this;
    }

    virtual ~LabelledEnum() = default;

    // Rebinds; returns whether variable was accepted.
    virtual bool SetValuePtr(T* variable) { return Bind(variable); }

    // Adds an entry; the display label is the match label unless given. A match label goes
    // after every existing one of the same length or longer.
    void AddLabel(T value, const wchar_t* label, const wchar_t* displayLabel = nullptr)
    {
        const QXLib::Str strMatch(label);
        const QXLib::Str strDisplay(displayLabel != nullptr ? displayLabel : label);
        const int n = GetNumEntries();

        int pos = 0;
        const int nOrder = m_arrMatchOrder.GetNumElements();
        while (pos < nOrder && m_arrMatchLabels[m_arrMatchOrder[pos]].GetLength() >= strMatch.GetLength())
            ++pos;

        // All four arrays grow together or not at all, so their counts always agree.
        if (!m_arrOrder.Append(value))
            return;
        if (!m_arrMatchLabels.Append(strMatch)) {
            m_arrOrder.SetNumElementsWithDbgInfo(n, __FILE__, __LINE__);
            return;
        }
        if (!m_arrDisplayLabels.Append(strDisplay) || !m_arrMatchOrder.SetNumElementsWithDbgInfo(nOrder + 1, __FILE__, __LINE__)) {
            m_arrOrder.SetNumElementsWithDbgInfo(n, __FILE__, __LINE__);
            m_arrMatchLabels.SetNumElementsWithDbgInfo(n, __FILE__, __LINE__);
            m_arrDisplayLabels.SetNumElementsWithDbgInfo(n, __FILE__, __LINE__);
            return;
        }
        for (int i = nOrder; i > pos; --i)
            m_arrMatchOrder[i] = m_arrMatchOrder[i - 1];
        m_arrMatchOrder[pos] = n;
        if (n == 0)
            m_eOwnValue = value; // an unbound table starts at its first value
    }

    // The text of a string id serves as both labels; nothing is added when it cannot be loaded.
    void AddLabel(T value, unsigned int stringId)
    {
        QXLib::Str text;
        if (!text.LoadStringW(stringId)) {
            QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, "LoadString failed");
            return;
        }
        AddLabel(value, text, nullptr);
    }

    int GetNumEntries() const { return m_arrOrder.GetNumElements(); }

    // The value whose match label begins the text (longest first, any case); entry 0's value
    // when none does. An empty text or one starting with a blank means "not given" and is not
    // reported.
    T GetValueFromString(const wchar_t* text) const
    {
        const QXLib::Str strText(text);
        if (GetNumEntries() == 0) {
            QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, L"Order array is empty! %s", strText.c_str());
            return m_arrOrder[0];
        }
        for (int i = 0; i < m_arrMatchOrder.GetNumElements(); ++i) {
            const int k = m_arrMatchOrder[i];
            const QXLib::Str& strLabel = m_arrMatchLabels[k];
            if (strText.GetLength() >= strLabel.GetLength() && strText.Left(strLabel.GetLength()).CompareIC(strLabel) == 0)
                return m_arrOrder[k];
        }
        if (strText.IsValid() && strText[0] != L' ')
            QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, L"Invalid string parameter: %s", strText.c_str());
        return m_arrOrder[0];
    }

    void SetValueFromString(const wchar_t* text) { *m_peCurrentVal = GetValueFromString(text); }

    // Display label of the first entry holding value, entry 0's for a value not in the table.
    // Valid until the next AddLabel or the object's end.
    const wchar_t* GetLabel(T value) const
    {
        if (GetNumEntries() == 0) {
            QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, "Order array is empty! %d", static_cast<int>(value));
            return L"";
        }
        const int i = FindEntry(value);
        return m_arrDisplayLabels[i < 0 ? 0 : i];
    }

    const wchar_t* GetCurrentLabel() const { return GetLabel(*m_peCurrentVal); }
    T GetCurrentValue() const { return *m_peCurrentVal; }

    // Value of an entry; entry 0's for an index out of range.
    T GetValueFromIndex(int index) const
    {
        if (index < 0 || index >= GetNumEntries()) {
            QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, "Failed to match string");
            return m_arrOrder[0];
        }
        return m_arrOrder[index];
    }

    // Number of the first entry holding value, or -1.
    int GetIndex(T value) const
    {
        if (GetNumEntries() == 0) {
            QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, "Order array is empty!");
            return -1;
        }
        return FindEntry(value);
    }

    // Makes the item's options the display labels, in entry order, and chooses the current value.
    void PopulateListBoxItem(const wchar_t* itemName, int subIndex, ChoiceList& list)
    {
        m_strItemName = QXLib::Str(itemName);
        list.RemoveOptionsFromListBoxItem(m_strItemName, subIndex);
        if (GetNumEntries() == 0) {
            QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, L"Order array is empty! %s", m_strItemName.c_str());
            return;
        }
        for (int i = 0; i < GetNumEntries(); ++i)
            list.AddOptionToListBoxItem(m_strItemName, subIndex, m_arrDisplayLabels[i]);
        const int index = GetIndex(*m_peCurrentVal);
        if (index != -1)
            list.SetValueAsIndexForListBoxItem(m_strItemName, subIndex, index);
    }

    // Stores the value of the option chosen in the item last filled; no choice changes nothing.
    void UpdateFromListBoxItem(ChoiceList& list)
    {
        if (!m_strItemName.IsValid())
            return;
        const int index = list.GetValueAsIndexFromListBoxItem(m_strItemName);
        if (index == -1)
            return;
        *m_peCurrentVal = GetValueFromIndex(index);
    }

private:
    bool Bind(T* variable)
    {
        const bool bAccepted = QXLib::_IsValidPtr(variable);
        m_peCurrentVal = bAccepted ? variable : &m_eOwnValue;
        return bAccepted;
    }

    bool IsBoundToOwnValue() const { return m_peCurrentVal == &m_eOwnValue; }

    int FindEntry(T value) const
    {
        for (int i = 0; i < GetNumEntries(); ++i) {
            if (m_arrOrder[i] == value)
                return i;
        }
        return -1;
    }

    QXLib::Array<QXLib::Str> m_arrDisplayLabels;
    QXLib::Array<QXLib::Str> m_arrMatchLabels;
    QXLib::Array<T> m_arrOrder;
    QXLib::Array<int> m_arrMatchOrder; // entry numbers, longest match label first
    T* m_peCurrentVal = nullptr;       // never null once constructed
    QXLib::Str m_strItemName;
    T m_eOwnValue{};                   // the variable while no owner's variable is bound
};
