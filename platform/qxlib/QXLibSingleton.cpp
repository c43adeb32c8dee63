/*
 * Keeps a table of GUID and object pairs; a handle is a fixed tag in the upper 16 bits OR'd with
 * the slot index. Unregistered slots are nulled and reused by Register, so the other handles keep
 * their indices. DestroyAll destroys from the highest occupied slot down, then clears the table
 * and raises the generation that GetInstance compares. A recursive mutex lets destructors look up
 * other singletons while the table is locked.
 */
#include "QXLibSingleton.h"

namespace QXLib {
namespace {
constexpr SingletonManager::Handle k_nHandleTag = 0xA55A0000u;
// Slot indices must fit the 16 bits of a handle.
constexpr std::size_t k_nMaxEntries = 0xFFFF;
} // namespace

void ManagedSingleton::DestroyInstance()
{
    SingletonManager::Instance()->Unregister(this);
    delete this;
}

SingletonManager* SingletonManager::Instance()
{
    static SingletonManager* s_pManager = new SingletonManager; // outlives every static user
    return s_pManager;
}

SingletonManager::Handle SingletonManager::GetHandle(const Guid& guid)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (std::size_t i = 0; i < m_aEntries.size(); ++i) {
        if (m_aEntries[i].second && m_aEntries[i].first == guid) return k_nHandleTag | static_cast<Handle>(i);
    }
    return k_hInvalid;
}

SingletonManager::Handle SingletonManager::Register(const Guid& guid, ManagedSingleton* obj)
{
    if (!obj) return k_hInvalid;
    bool bFailed = false;
    Handle handle = k_hInvalid;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_bFailRegistrations || GetHandle(guid) != k_hInvalid) {
            bFailed = true;
        } else {
            std::size_t slot = m_aEntries.size();
            for (std::size_t i = 0; i < m_aEntries.size(); ++i) {
                if (!m_aEntries[i].second) {
                    slot = i;
                    break;
                }
            }
            if (slot >= k_nMaxEntries) {
                bFailed = true;
            } else {
                if (slot == m_aEntries.size()) m_aEntries.emplace_back();
                m_aEntries[slot] = {guid, obj};
                handle = k_nHandleTag | static_cast<Handle>(slot);
            }
        }
    }
    // Logging and destruction happen after the table lock is released.
    if (bFailed) {
        Log::Instance()->Printf(2, __FILE__, __LINE__, "SingletonManager::Register failed for %s",
                                guid.ToStr().ToLPCSTR());
        obj->DestroyInstance();
    }
    return handle;
}

ManagedSingleton* SingletonManager::GetSingleton(Handle handle)
{
    if (!IsValidHandle(handle)) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // An index out of range or an emptied slot gives null.
    const std::size_t i = handle & 0xFFFFu;
    return i < m_aEntries.size() ? m_aEntries[i].second : nullptr;
}

void SingletonManager::Unregister(ManagedSingleton* obj)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& entry : m_aEntries) {
        if (entry.second == obj) entry.second = nullptr;
    }
}

void SingletonManager::DestroyAll()
{
    for (;;) {
        ManagedSingleton* victim = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            // Only the object in the highest occupied slot is taken, and the lock is released
            // before it is destroyed, so its destructor can use the manager.
            for (auto it = m_aEntries.rbegin(); it != m_aEntries.rend() && !victim; ++it) victim = it->second;
            if (!victim) {
                m_aEntries.clear();
                ++m_nGeneration; // handles given out so far name nothing now
                return;
            }
        }
        victim->DestroyInstance(); // unregisters itself
        Unregister(victim);        // in case an override did not
    }
}

void SingletonManager::FailRegistrations(bool bFail)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_bFailRegistrations = bFail;
}

// After DestroyAll, registration works again.
void SingletonManager::Reset()
{
    DestroyAll();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_bFailRegistrations = false;
}

} // namespace QXLib
