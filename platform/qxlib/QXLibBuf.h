#pragma once
// QXLib::Array<T>: the growable array of the whole system.
//
// The buffer always holds exactly as many elements as the array has (no spare capacity): every
// resize takes a new block from QXLib::Mem, labelled with the source file and line that asked
// for it, builds the new slots in place, carries the kept elements over and releases the old
// block. An index outside the array never faults: it is logged and answered with a dummy
// element held inside the array object (whatever is written to it stays there).
//
// New slots and the dummy are value-initialised (numbers start at zero). A resize that fails,
// for lack of memory or because an element throws, leaves the array as it was.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <source_location>
#include <type_traits>
#include <utility>
#include <vector>

#include "QXLibLog.h"
#include "QXLibMem.h"
#include "QXWinTypes.h"

namespace QXLib {

template <class T>
class Array {
    static_assert(alignof(T) <= alignof(std::max_align_t), "QXLib::Mem blocks are max_align_t aligned");

public:
    Array() : m_dummy() {}

    explicit Array(int n) : Array()
    {
        if (!SetNumElementsWithDbgInfo(n, __FILE__, __LINE__))
            QXLOG_VERIFY();
    }

    // Copies the elements and the tag, not the memory strategy or the debug label.
    Array(const Array& other) : Array() { *this = other; }

    virtual ~Array() { RemoveAll(); }

    // True when the array holds at least one element in a valid buffer.
    virtual bool IsValid() const { return _IsValidPtr(m_pBuf) && m_nElements >= 1; }

    virtual T& operator[](int index)
    {
        return IsInRange(index) ? m_pBuf[index] : OutOfRange(index);
    }
    const T& operator[](int index) const
    {
        return IsInRange(index) ? m_pBuf[index] : OutOfRange(index);
    }

    // Resizes to other's count and assigns its elements; the tag is copied even when the
    // resize fails.
    virtual Array& operator=(const Array& other)
    {
        if (this != &other && SetNumElementsWithDbgInfo(other.GetNumElements(), __FILE__, __LINE__)) {
            for (int i = 0; i < m_nElements && i < other.GetNumElements(); ++i)
                m_pBuf[i] = other.m_pBuf[i];
        }
        m_dwTag = other.m_dwTag;
        return *this;
    }

    // Destroys every element and releases the buffer; the tag becomes 0, strategy and label stay.
    virtual void RemoveAll()
    {
        T* pOld = m_pBuf;
        const int nOld = m_nElements;
        m_pBuf = nullptr;
        m_nElements = 0;
        m_dwTag = 0;
        std::destroy_n(pOld, nOld);
        Mem::Instance()->Free(pOld);
    }

    virtual int GetNumElements() const { return m_nElements; }

    // Resizes to exactly n elements, keeping the first min(n, count). 0 empties the array
    // (tag 0); a negative n fails silently; the same n changes nothing.
    virtual bool SetNumElementsWithDbgInfo(int n, const char* file, int line)
    {
        if (n == 0) {
            RemoveAll();
            return true;
        }
        if (n < 0)
            return false;
        if (n == m_nElements)
            return true;
        if (static_cast<std::size_t>(n) > SIZE_MAX / sizeof(T))
            return false;

        T* pNew = static_cast<T*>(Mem::Instance()->Alloc(static_cast<std::size_t>(n) * sizeof(T), file, line, m_pMemStrategy));
        if (!_IsValidPtr(pNew))
            return false;
        BuildFrom(pNew, n);

        const DWORD dwTag = m_dwTag;
        RemoveAll();
        m_dwTag = dwTag;
        m_pBuf = pNew;
        m_nElements = n;
        return true;
    }

    // The caller's own file and line label the allocation.
    bool SetNumElements(int n, std::source_location where = std::source_location::current())
    {
        return SetNumElementsWithDbgInfo(n, where.file_name(), static_cast<int>(where.line()));
    }

    // Assigns value to every element; no resize.
    virtual void FillWith(const T& value)
    {
        for (int i = 0; i < m_nElements; ++i)
            m_pBuf[i] = value;
    }

    // The buffer, null when empty.
    virtual T* GetBufferPtr() { return m_pBuf; }

    // Element 0, or null when the array is empty.
    const T* GetBufferPtrRO() const { return IsValid() ? &(*this)[0] : nullptr; }

    // Like operator= but leaves the tag alone, and reports the resize.
    virtual bool Copy(const Array& other)
    {
        if (this == &other)
            return true;
        if (!SetNumElementsWithDbgInfo(other.GetNumElements(), __FILE__, __LINE__))
            return false;
        for (int i = 0; i < other.GetNumElements(); ++i)
            (*this)[i] = other[i];
        return true;
    }

    // Takes numBytes / sizeof(T) elements stored at data (a remainder is ignored). For class
    // types data must hold T objects. Negative sizes and a null source with bytes to read fail.
    virtual bool SetFromBuffer(const void* data, int numBytes)
    {
        if (numBytes < 0)
            return false;
        const int n = static_cast<int>(static_cast<std::size_t>(numBytes) / sizeof(T));
        if (n > 0 && !_IsValidPtr(data))
            return false;

        // The source may lie in our own block, which the resize releases.
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::vector<unsigned char> staged;
            if (n > 0 && Overlaps(data, static_cast<std::size_t>(n) * sizeof(T))) {
                staged.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + static_cast<std::size_t>(n) * sizeof(T));
                data = staged.data();
            }
            if (!SetNumElementsWithDbgInfo(n, __FILE__, __LINE__))
                return false;
            if (n > 0)
                std::memcpy(static_cast<void*>(m_pBuf), data, static_cast<std::size_t>(n) * sizeof(T));
        } else {
            const T* src = static_cast<const T*>(data);
            Array staged;
            if (n > 0 && Overlaps(data, static_cast<std::size_t>(n) * sizeof(T))) {
                if (!staged.CopyFrom(src, n, __FILE__, __LINE__))
                    return false;
                src = staged.m_pBuf;
            }
            if (!SetNumElementsWithDbgInfo(n, __FILE__, __LINE__))
                return false;
            for (int i = 0; i < n; ++i)
                (*this)[i] = src[i];
        }
        return true;
    }

    // A caller's word: copied by operator= and the copy constructor, kept by a resize to a
    // non-zero count, cleared by RemoveAll.
    virtual void SetTag(DWORD dwTag) { m_dwTag = dwTag; }
    virtual DWORD GetTag() const { return m_dwTag; }

    // Appends n items one by one; stops at the first failed append (those before it stay).
    // An invalid pointer appends nothing and fails, also for n < 1.
    virtual bool Append(const T* items, int n)
    {
        if (!_IsValidPtr(items))
            return false;
        if (n < 1)
            return true;
        Array staged;
        if (Overlaps(items, static_cast<std::size_t>(n) * sizeof(T))) {
            if (!staged.CopyFrom(items, n, __FILE__, __LINE__))
                return false;
            items = staged.m_pBuf;
        }
        bool bOk = true;
        for (int i = 0; i < n && bOk; ++i)
            bOk = Append(items[i]);
        return bOk;
    }

    // Appends every element of other (other may be this array).
    virtual bool Append(const Array& other)
    {
        const int n = other.GetNumElements();
        bool bOk = true;
        for (int i = 0; i < n && bOk; ++i)
            bOk = Append(other[i]);
        return bOk;
    }

    // Appends one element; item may be an element of this array.
    virtual bool Append(const T& item)
    {
        T copy(item);
        const int c = m_nElements;
        if (!SetNumElementsWithDbgInfo(c + 1, __FILE__, __LINE__))
            return false;
        (*this)[c] = std::move(copy);
        return true;
    }

    virtual bool operator+=(const Array& other) { return Append(other); }
    virtual bool operator+=(const T& item) { return Append(item); }

    // Makes room for count elements from start (start < 0: the end of the array). When they
    // do not fit below the current count, resizes to start + count + spare.
    virtual bool EnsureNumElements(int start, int count, int spare)
    {
        const std::int64_t n = m_nElements;
        const std::int64_t first = start < 0 ? n : start;
        if (first + count < n)
            return true;
        const std::int64_t want = first + count + spare;
        if (want < 0 || want > INT32_MAX)
            return false;
        return SetNumElementsWithDbgInfo(static_cast<int>(want), __FILE__, __LINE__);
    }

    // Not owned; must outlive the array. Used by later allocations.
    virtual void SetMemStrategy(MemStrategy* pStrategy) { m_pMemStrategy = pStrategy; }
    // The pointer is kept, not the text: the label must outlive the array.
    virtual void SetDebugLabel(const char* pszLabel) { m_pszDebugLabel = pszLabel; }
    virtual const char* GetDebugLabel() const { return m_pszDebugLabel; }

private:
    bool IsInRange(int index) const { return index >= 0 && index < m_nElements; }

    T& OutOfRange(int index) const
    {
        Log::Instance()->Printf(2, __FILE__, __LINE__, "Array<T>::operator[] Index[%d] out of range, Elements[%d]", index, m_nElements);
        return m_dummy;
    }

    // True when [p, p + bytes) shares memory with our block.
    bool Overlaps(const void* p, std::size_t bytes) const
    {
        if (m_pBuf == nullptr || p == nullptr)
            return false;
        const auto* first = static_cast<const unsigned char*>(p);
        const auto* ours = reinterpret_cast<const unsigned char*>(m_pBuf);
        std::less<const unsigned char*> less;
        return less(first, ours + static_cast<std::size_t>(m_nElements) * sizeof(T)) && less(ours, first + bytes);
    }

    // Becomes a copy of n elements at src.
    bool CopyFrom(const T* src, int n, const char* file, int line)
    {
        if (!SetNumElementsWithDbgInfo(n, file, line))
            return false;
        for (int i = 0; i < n; ++i)
            m_pBuf[i] = src[i];
        return true;
    }

    // Value-initialises the n slots of pNew and carries the kept elements over. When an
    // element throws, what was built is destroyed, the block released and the array unchanged.
    void BuildFrom(T* pNew, int n)
    {
        const int nKept = n < m_nElements ? n : m_nElements;
        int nBuilt = 0;
        try {
            for (; nBuilt < n; ++nBuilt)
                ::new (static_cast<void*>(pNew + nBuilt)) T();
            for (int i = 0; i < nKept; ++i) {
                if constexpr (std::is_nothrow_move_assignable_v<T>)
                    pNew[i] = std::move(m_pBuf[i]); // the old block is released right after
                else
                    pNew[i] = m_pBuf[i];
            }
        } catch (...) {
            std::destroy_n(pNew, nBuilt);
            Mem::Instance()->Free(pNew);
            throw;
        }
    }

    int m_nElements = 0;
    T* m_pBuf = nullptr;
    mutable T m_dummy;
    MemStrategy* m_pMemStrategy = nullptr;
    const char* m_pszDebugLabel = nullptr;
    DWORD m_dwTag = 0;
};

} // namespace QXLib
