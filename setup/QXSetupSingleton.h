#pragma once
// The Instance() lookup of the settings singletons: under a function-local mutex, find the
// object registered for the GUID, else create and register one. Registration is tried once
// (per singleton-manager generation): when it fails, the manager destroys that object and
// every call uses one static fallback, logged as "Using fallback static <name> instance".
// A new object per call would rerun the constructor, which for the common settings reloads
// the store and so drops every unsaved change.

#include "QXLibLog.h"
#include "QXLibMutex.h"
#include "QXLibSingleton.h"

#include <cstdint>
#include <new>

template <class T>
T* QXSetupSingletonInstance(const QXLib::Guid& guid, const char* className)
{
    using QXLib::SingletonManager;
    static QXLib::Mutex s_mutex;
    static SingletonManager::Handle s_hHandle = SingletonManager::k_hInvalid;
    static std::uint32_t s_nGeneration = 0;
    static bool s_bRegistrationFailed = false;

    QXLib::Lock lock(s_mutex);
    SingletonManager* manager = SingletonManager::Instance();
    if (s_nGeneration != manager->GetGeneration()) {
        s_hHandle = SingletonManager::k_hInvalid;
        s_bRegistrationFailed = false;
        s_nGeneration = manager->GetGeneration();
    }
    if (!SingletonManager::IsValidHandle(s_hHandle))
        s_hHandle = manager->GetHandle(guid);
    if (!SingletonManager::IsValidHandle(s_hHandle) && !s_bRegistrationFailed) {
        s_hHandle = manager->Register(guid, new (std::nothrow) T());
        s_bRegistrationFailed = !SingletonManager::IsValidHandle(s_hHandle);
    }
    if (SingletonManager::IsValidHandle(s_hHandle)) {
        if (T* p = dynamic_cast<T*>(manager->GetSingleton(s_hHandle)))
            return p;
    }
    QXLOG(2, "Using fallback static %s instance", className);
    static T s_fallback;
    return &s_fallback;
}
