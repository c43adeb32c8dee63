#pragma once
// QXLib::SmartPtr<T>: the reference-counting pointer for objects derived from
// QXLib::SmartPtrEnabled. The count lives in the object; this pointer only adds and drops
// references through SmartPtrBase, and the object goes with its last reference.

#include <utility>

#include "QXLibSmartPtrEnabled.h"

namespace QXLib {

template <class T>
class SmartPtr : public SmartPtrBase {
public:
    SmartPtr() = default;
    SmartPtr(T* p) : m_p(p) { IncSmartPtrRefCnt(m_p); }
    SmartPtr(const SmartPtr& other) : SmartPtr(other.m_p) {}
    // From a pointer to a derived class (an engine plug-in handed over as its base).
    template <class U>
    SmartPtr(const SmartPtr<U>& other) : SmartPtr(other.Get()) {}
    SmartPtr(SmartPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~SmartPtr() override { DecSmartPtrRefCnt(m_p); }

    // The new pointee is referenced before the old one is dropped, so assigning a pointer to
    // itself never releases it; the pointer is stored before the old object can go, so
    // whatever its destructor does never meets a dangling pointee here.
    SmartPtr& operator=(T* p)
    {
        IncSmartPtrRefCnt(p);
        T* old = std::exchange(m_p, p);
        DecSmartPtrRefCnt(old);
        return *this;
    }
    SmartPtr& operator=(const SmartPtr& other) { return *this = other.m_p; }
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_p, std::exchange(other.m_p, nullptr));
            DecSmartPtrRefCnt(old);
        }
        return *this;
    }

    // Access never touches the count.
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    operator T*() const { return m_p; }
    bool IsNull() const { return m_p == nullptr; }

private:
    T* m_p = nullptr;
};

} // namespace QXLib
