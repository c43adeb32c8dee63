#pragma once
// QXLib::SmartPtrEnabled: the base of reference-counted objects. The count lives in the object
// and is safe across threads (the engine's and the UI thread take and drop references); the
// object is released with its last reference unless it is marked statically allocated.
// Such objects come from the library's own allocation (QXLib::Mem, labelled), so a failed
// allocation gives null, which the holder tests with _IsValidPtr.
// QXLib::SmartPtrBase adds and drops the references for the smart pointer of inc/.

#include <atomic>
#include <cstddef>

namespace QXLib {

class SmartPtrEnabled {
public:
    SmartPtrEnabled() = default;
    // A copy is a new object: no references yet, not static; it keeps the label.
    SmartPtrEnabled(const SmartPtrEnabled& other) : m_szLabel(other.m_szLabel) {}
    SmartPtrEnabled& operator=(const SmartPtrEnabled&) { return *this; }
    virtual ~SmartPtrEnabled() = default;

    virtual void SetSmartPtrLabel(const char* label) { m_szLabel = label ? label : ""; }
    virtual const char* GetSmartPtrLabel() const { return m_szLabel; }
    // A static or member object is never deleted by its last reference.
    virtual void SetStaticAllocated(bool bStatic = true) { m_bStatic = bStatic; }
    // Called just before the last reference deletes the object.
    virtual void BeforeSmartPtrObjDelete() {}
    virtual void DeleteThisObject() { delete this; }

    int GetSmartPtrRefCnt() const { return m_nRefCnt.load(); }
    bool IsStaticAllocated() const { return m_bStatic; }

    static void* operator new(std::size_t bytes) noexcept;
    static void operator delete(void* p) noexcept;

private:
    friend class SmartPtrBase;
    std::atomic<int> m_nRefCnt{0};
    const char* m_szLabel = "SmartPtrEnabled";
    bool m_bStatic = false;
};

class SmartPtrBase {
public:
    SmartPtrBase() = default;
    SmartPtrBase(const SmartPtrBase&) = default;
    SmartPtrBase& operator=(const SmartPtrBase&) = default;
    virtual ~SmartPtrBase() = default;

    // Both accept null.
    virtual void IncSmartPtrRefCnt(SmartPtrEnabled* obj);
    // Releases the object when this was its last reference.
    virtual void DecSmartPtrRefCnt(SmartPtrEnabled* obj);
};

} // namespace QXLib
