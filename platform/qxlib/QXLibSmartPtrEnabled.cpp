/*
 * Sends allocation of counted objects through the library's Mem singleton and keeps their
 * reference count. A drop to zero runs the pre-delete hook and deletes the object, unless it is
 * marked static.
 */
#include "QXLibSmartPtrEnabled.h"

#include "QXLibLog.h"
#include "QXLibMem.h"

namespace QXLib {

void* SmartPtrEnabled::operator new(std::size_t bytes) noexcept
{
    return Mem::Instance()->Alloc(bytes, __FILE__, __LINE__, nullptr);
}

void SmartPtrEnabled::operator delete(void* p) noexcept { Mem::Instance()->Free(p); }

void SmartPtrBase::IncSmartPtrRefCnt(SmartPtrEnabled* obj)
{
    if (obj) ++obj->m_nRefCnt;
}

void SmartPtrBase::DecSmartPtrRefCnt(SmartPtrEnabled* obj)
{
    if (!obj) return;
    // The decremented value comes from the same atomic step, so of two holders dropping at once
    // only one sees zero.
    const int left = --obj->m_nRefCnt;
    if (left < 0) {
        Log::Instance()->Printf(2, __FILE__, __LINE__, "DecSmartPtrRefCnt below zero on '%s'", obj->GetSmartPtrLabel());
        return;
    }
    if (left == 0 && !obj->IsStaticAllocated()) {
        obj->BeforeSmartPtrObjDelete();
        obj->DeleteThisObject();
    }
}

} // namespace QXLib
