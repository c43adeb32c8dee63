#pragma once
// Program-wide services: each is a ManagedSingleton registered under its GUID with the one
// SingletonManager, which destroys them at LibDown (or Reset, between tests).
//
// A handle is valid when its upper 16 bits are 0xA55A; the all-bits-set handle is invalid.
// ManagedSingleton::GetInstance<T> runs the lookup every Instance() of the system performs:
// under a function-local mutex, find the handle by GUID, else create and register a T, and
// when no valid handle results, log "Using fallback static <name> instance" and use a static T.

#include "QXLibGuid.h"
#include "QXLibLog.h"
#include "QXLibMutex.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace QXLib {

class ManagedSingleton {
public:
    ManagedSingleton() = default;
    virtual ~ManagedSingleton() = default;
    ManagedSingleton(const ManagedSingleton&) = delete;
    ManagedSingleton& operator=(const ManagedSingleton&) = delete;

    virtual const char* GetDebugLabel() const { return m_szDebugLabel; }
    // Leaves the manager and deletes the object.
    virtual void DestroyInstance();

    template <class T>
    static T* GetInstance(const Guid& guid, const char* className);

protected:
    void SetDebugLabel(const char* label) { m_szDebugLabel = label ? label : ""; }

private:
    const char* m_szDebugLabel = "ManagedSingleton";
};

class SingletonManager {
public:
    using Handle = std::uint32_t;
    static constexpr Handle k_hInvalid = 0xFFFFFFFFu;
    static bool IsValidHandle(Handle h) { return (h >> 16) == 0xA55Au; }

    static SingletonManager* Instance();

    // The handle registered for guid, or k_hInvalid.
    Handle GetHandle(const Guid& guid);
    // Registers obj under guid and returns its handle. On failure (null object, guid taken,
    // table full, or the test seam) the object is destroyed and k_hInvalid returned, so no
    // half-registered service keeps running beside a fallback.
    Handle Register(const Guid& guid, ManagedSingleton* obj);
    // The object of a handle; null for an invalid or stale handle.
    ManagedSingleton* GetSingleton(Handle handle);
    // Forgets obj without destroying it (used by DestroyInstance).
    void Unregister(ManagedSingleton* obj);
    // Destroys every registered object, newest first (LibDown); every handle given out so far
    // becomes stale.
    void DestroyAll();

    // Test seams. FailRegistrations(true): every Register fails. Reset: DestroyAll, seam off.
    void FailRegistrations(bool bFail);
    void Reset();
    std::uint32_t GetGeneration() const { return m_nGeneration.load(); }

private:
    SingletonManager() = default;

    std::recursive_mutex m_mutex; // destructors may look up other singletons
    std::vector<std::pair<Guid, ManagedSingleton*>> m_aEntries; // index = low 16 bits of a handle
    std::atomic<std::uint32_t> m_nGeneration{0};
    bool m_bFailRegistrations = false;
};

template <class T>
T* ManagedSingleton::GetInstance(const Guid& guid, const char* className)
{
    static Mutex s_mutex;
    static SingletonManager::Handle s_hHandle = SingletonManager::k_hInvalid;
    static std::uint32_t s_nGeneration = 0;
    // Registration is tried once per manager generation: a new object on every call would
    // rerun its constructor (reloading stores, dropping unsaved state) each time.
    static bool s_bRegistrationFailed = false;
    Lock lock(s_mutex);
    SingletonManager* manager = SingletonManager::Instance();
    if (s_nGeneration != manager->GetGeneration()) {
        s_hHandle = SingletonManager::k_hInvalid;
        s_bRegistrationFailed = false;
        s_nGeneration = manager->GetGeneration();
    }
    if (!SingletonManager::IsValidHandle(s_hHandle)) s_hHandle = manager->GetHandle(guid);
    if (!SingletonManager::IsValidHandle(s_hHandle) && !s_bRegistrationFailed) {
        s_hHandle = manager->Register(guid, new (std::nothrow) T());
        s_bRegistrationFailed = !SingletonManager::IsValidHandle(s_hHandle);
    }
    if (SingletonManager::IsValidHandle(s_hHandle)) {
        if (T* p = dynamic_cast<T*>(manager->GetSingleton(s_hHandle))) return p;
    }
    Log::Instance()->Printf(2, __FILE__, __LINE__, "Using fallback static %s instance", className);
    static T s_fallback;
    return &s_fallback;
}

} // namespace QXLib
