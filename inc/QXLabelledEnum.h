#pragma once
// QXLabelledEnum<T>: one value of an enum setting together with its table of values, each with
// a short name and a label. The settings store keeps the label as the setting's text and reads
// a stored text back by the name at its start. Names and labels are held trimmed and in lower
// case, so the stored text of a value is its lower-case label.
//
// The tables and the current value are public: the settings store and the common settings
// empty the tables before filling them and read and set the current value directly.

#include "QXLibBuf.h"
#include "QXLibLog.h"
#include "QXLibMem.h"
#include "QXLibStr.h"

template <class T>
class QXLabelledEnum {
public:
    struct EnumInfo {
        QXLib::Str m_strLabel; // what the settings file stores
        QXLib::Str m_strName;  // a stored text is recognised by this name at its start
        T m_eValue{};
    };

    QXLabelledEnum() = default;
    QXLabelledEnum(const QXLabelledEnum&) = default;
    QXLabelledEnum& operator=(const QXLabelledEnum&) = default;
    virtual ~QXLabelledEnum() = default;

    // Adds a value; a null label takes the name. Longer names are tried first when reading a
    // text, names of equal length in the order they were added.
    void AddEnum(T value, const wchar_t* name, const wchar_t* label)
    {
        EnumInfo info;
        info.m_strName = QXLib::Str(name);
        info.m_strName.Trim().ToLower();
        if (QXLib::_IsValidPtr(label)) {
            info.m_strLabel = QXLib::Str(label);
            info.m_strLabel.Trim().ToLower();
        } else {
            info.m_strLabel = info.m_strName;
        }
        info.m_eValue = value;

        const int k = m_arrEnumInfo.GetNumElements();
        int pos = 0;
        const int nOrder = m_arrMatchOrder.GetNumElements();
        while (pos < nOrder && m_arrEnumInfo[m_arrMatchOrder[pos]].m_strName.GetLength() >= info.m_strName.GetLength())
            ++pos;

        if (QXLib::Log::c_bIsEnabled)
            QXLib::Log::Instance()->Printf(0, __FILE__, __LINE__, L"Add enum %d = '%s'/'%s'", static_cast<int>(value),
                                           static_cast<const wchar_t*>(info.m_strName), static_cast<const wchar_t*>(info.m_strLabel));

        // The entry goes first, so that a failed match-order update can never leave an index
        // to an entry that does not exist.
        if (!m_arrEnumInfo.Append(info))
            return;
        if (!m_arrMatchOrder.SetNumElementsWithDbgInfo(nOrder + 1, __FILE__, __LINE__)) {
            m_arrEnumInfo.SetNumElementsWithDbgInfo(k, __FILE__, __LINE__);
            return;
        }
        for (int i = nOrder; i > pos; --i)
            m_arrMatchOrder[i] = m_arrMatchOrder[i - 1];
        m_arrMatchOrder[pos] = k;
    }

    // Position of the first entry with this value, or -1.
    int IndexOf(T value) const
    {
        for (int i = 0; i < m_arrEnumInfo.GetNumElements(); ++i) {
            if (m_arrEnumInfo[i].m_eValue == value)
                return i;
        }
        QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, "Enum value %d not found", static_cast<int>(value));
        return -1;
    }

    // Makes the value current when the table holds it.
    bool SetValue(T value)
    {
        if (IndexOf(value) < 0) {
            QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, "Cannot set enum to %d", static_cast<int>(value));
            return false;
        }
        m_eCurrentValue = value;
        return true;
    }

    // The value whose name begins the text (trimmed, any case), longest name first; 0 when
    // none does, whether or not 0 is in the table.
    T GetValueFromName(const wchar_t* text) const
    {
        QXLib::Str t(text);
        t.Trim().ToLower();
        if (m_arrMatchOrder.GetNumElements() == 0) {
            QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, "No enum names defined");
            return static_cast<T>(0);
        }
        for (int i = 0; i < m_arrMatchOrder.GetNumElements(); ++i) {
            const EnumInfo& info = m_arrEnumInfo[m_arrMatchOrder[i]];
            if (t.Left(info.m_strName.GetLength()).CompareIC(info.m_strName) == 0)
                return info.m_eValue;
        }
        QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, L"Enum name '%s' not found", static_cast<const wchar_t*>(t));
        return static_cast<T>(0);
    }

    // The label of the first entry with this value, or an empty text.
    QXLib::Str GetLabel(T value) const
    {
        for (int i = 0; i < m_arrEnumInfo.GetNumElements(); ++i) {
            if (m_arrEnumInfo[i].m_eValue == value)
                return m_arrEnumInfo[i].m_strLabel;
        }
        QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, "Enum value %d not matched", static_cast<int>(value));
        return QXLib::Str();
    }

    QXLib::Str GetCurrentLabel() const { return GetLabel(m_eCurrentValue); }

    QXLib::Array<EnumInfo> m_arrEnumInfo; // in the order of adding
    QXLib::Array<int> m_arrMatchOrder;    // entry indexes, longest name first
    T m_eCurrentValue = static_cast<T>(0);
};
