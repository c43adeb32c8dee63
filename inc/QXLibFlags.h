#pragma once
// QXLib::Flags<T>: a set of enum values held in a growable array of marked slots, in the
// order of their first Set. QXLib::VarSaver<T>: a scope guard that writes a variable's old
// value back when it ends, unless cancelled or told to keep the new value.

#include "QXLibBuf.h"
#include "QXLibLog.h"
#include "QXLibMem.h"

namespace QXLib {

template <class T>
class Flags {
public:
    // One slot of the set; a slot whose mark is off is free and its value means nothing.
    struct Element {
        T m_value{};
        bool m_bIsSet = false;
    };

    Flags() { m_arrFlags.SetDebugLabel("QXLib::Flags<T>::m_arrFlags"); }
    Flags(const Flags& other) : m_arrFlags(other.m_arrFlags) { m_arrFlags.SetDebugLabel("QXLib::Flags<T>::m_arrFlags"); }
    Flags& operator=(const Flags& other)
    {
        m_arrFlags = other.m_arrFlags;
        return *this;
    }
    virtual ~Flags() = default;

    bool IsSet(const T& value) const
    {
        for (int i = 0; i < m_arrFlags.GetNumElements(); ++i) {
            const Element& e = m_arrFlags[i];
            if (e.m_bIsSet && e.m_value == value)
                return true;
        }
        return false;
    }

    // Adds the value, reusing the first free slot; when memory runs out the set stays as it was.
    Flags& Set(const T& value)
    {
        if (IsSet(value))
            return *this;
        const int n = m_arrFlags.GetNumElements();
        for (int i = 0; i < n; ++i) {
            if (!m_arrFlags[i].m_bIsSet) {
                m_arrFlags[i] = Element{value, true};
                return *this;
            }
        }
        if (!m_arrFlags.SetNumElementsWithDbgInfo(n + 1, __FILE__, __LINE__)) {
            Log::Instance()->Printf(2, __FILE__, __LINE__, "m_arrFlags.SetNumElements(%d)", n + 1);
            return *this;
        }
        m_arrFlags[n] = Element{value, true};
        return *this;
    }

    bool IsNoneSet() const
    {
        for (int i = 0; i < m_arrFlags.GetNumElements(); ++i) {
            if (m_arrFlags[i].m_bIsSet)
                return false;
        }
        return true;
    }

    // Replaces out with the values of the set, in slot order (empty when sizing fails).
    void GetSetFlags(Array<T>& out) const
    {
        int nSet = 0;
        for (int i = 0; i < m_arrFlags.GetNumElements(); ++i)
            nSet += m_arrFlags[i].m_bIsSet ? 1 : 0;
        out.RemoveAll();
        if (!out.SetNumElementsWithDbgInfo(nSet, __FILE__, __LINE__))
            return;
        int k = 0;
        for (int i = 0; i < m_arrFlags.GetNumElements() && k < nSet; ++i) {
            if (m_arrFlags[i].m_bIsSet)
                out[k++] = m_arrFlags[i].m_value;
        }
    }

private:
    Array<Element> m_arrFlags;
};

template <class T>
class VarSaver {
public:
    // Remembers the variable's current value; the owner then sets the temporary value itself.
    // When pbKeep points to true at the end, the variable keeps its new value.
    explicit VarSaver(T& variable, bool* pbKeep = nullptr)
        : m_pVariable(&variable), m_savedValue(variable), m_pbKeep(pbKeep)
    {
    }
    VarSaver(const VarSaver&) = delete;
    VarSaver& operator=(const VarSaver&) = delete;

    virtual ~VarSaver()
    {
        bool bRestore = m_bRestore;
        if (_IsValidPtr(m_pbKeep) && *m_pbKeep)
            bRestore = false;
        if (bRestore)
            *m_pVariable = m_savedValue;
    }

    // The variable keeps whatever it holds when the guard ends.
    virtual void Cancel() { m_bRestore = false; }

private:
    T* m_pVariable;
    T m_savedValue;
    bool m_bRestore = true;
    bool* m_pbKeep;
};

} // namespace QXLib
