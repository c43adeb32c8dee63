#pragma once
// Internal: the table of kernel handles (events, queues, files, searches). Handle values come
// from a counter and are never reused; CloseHandle removes any of them.

#include <memory>

#include "CeTypes.h"

namespace Ce::Detail {

struct KernelObject {
    virtual ~KernelObject() = default;
    // Waitable objects answer these; others are never signalled.
    virtual bool IsSignalled() const { return false; }
    // Takes the signal (auto-reset objects clear it); false when it was gone.
    virtual bool Consume() { return false; }
};

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> GetKernelObject(HANDLE handle);
bool RemoveKernelObject(HANDLE handle);

template <class T> std::shared_ptr<T> GetKernelObjectAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(GetKernelObject(handle));
}

} // namespace Ce::Detail
