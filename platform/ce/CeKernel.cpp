// Kernel handles: events, waits, message queues, power notifications, the system library.

#include "CeKernel.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <map>
#include <vector>

#include "CeKernelTable.h"
#include "CePower.h"
#include "QXLibClock.h"
#include "QXLibEvent.h"
#include "QXLibLog.h"

namespace {

using Ce::Detail::GetKernelObjectAs;
using Object = Ce::Detail::KernelObject;

// Kernel wrapper over a QXLib::Event: an empty name was turned into null by the caller, and the
// reset mode and initial state map onto the event's flags. Consume is a zero-timeout wait, so
// taking the signal behaves as the event's own Wait does.
struct EventObject : Object {
    EventObject(const wchar_t* name, BOOL manual, BOOL initial) : event(name, manual ? 1 : 0, initial ? 1 : 0) {}
    bool IsSignalled() const override { return event.IsSet(); }
    bool Consume() override { return event.Wait(0); }
    QXLib::Event event;
};

// State shared by every handle onto one queue, the creator's and each OpenMsgQueue copy: first-in
// first-out records of raw bytes, limits where zero means unlimited, and the power source with its
// message mask. Every access goes through the mutex.
struct QueueState {
    std::mutex mutex;
    std::deque<std::vector<BYTE>> records;
    DWORD maxMessages = 0;
    DWORD maxBytes = 0;
    std::shared_ptr<Ce::PowerSource> power; // set while power notifications are requested
    DWORD powerMask = 0;
};

// One handle onto a queue; its readAccess decides whether ReadMsgQueue accepts it. Consume does
// not remove a record, it only reports that one waits, so records leave only through ReadMsgQueue.
struct QueueObject : Object {
    std::shared_ptr<QueueState> state;
    bool readAccess = true;
    bool IsSignalled() const override
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        return !state->records.empty();
    }
    bool Consume() override { return IsSignalled(); }
};

// Handle from RequestPowerNotifications; holding the queue state lets StopPowerNotifications
// detach the power source even after every queue handle is closed.
struct NotificationObject : Object {
    std::shared_ptr<QueueState> queue;
};

HANDLE Add(std::shared_ptr<Object> object) { return Ce::Detail::AddKernelObject(std::move(object)); }
std::shared_ptr<Object> Get(HANDLE handle) { return Ce::Detail::GetKernelObject(handle); }
bool Remove(HANDLE handle) { return Ce::Detail::RemoveKernelObject(handle); }
template <class T> std::shared_ptr<T> GetAs(HANDLE handle) { return GetKernelObjectAs<T>(handle); }

// Builds a record of the three header fields followed by the state name and its terminator, placed
// where SystemPowerState starts. Length counts the name's bytes: the name "On" gives 3 *
// sizeof(WCHAR), and the record is offsetof(POWER_BROADCAST, SystemPowerState) plus that.
std::vector<BYTE> PowerRecord(const Ce::PowerNotification& n)
{
    std::vector<WCHAR> name(n.stateName.begin(), n.stateName.end());
    name.push_back(L'\0');
    POWER_BROADCAST head;
    head.Message = n.message;
    head.Flags = n.flags;
    head.Length = static_cast<DWORD>(name.size() * sizeof(WCHAR));
    std::vector<BYTE> record(offsetof(POWER_BROADCAST, SystemPowerState) + head.Length);
    std::memcpy(record.data(), &head, offsetof(POWER_BROADCAST, SystemPowerState));
    std::memcpy(record.data() + offsetof(POWER_BROADCAST, SystemPowerState), name.data(), head.Length);
    return record;
}

// Fixed pseudo module handle for the one system library; LoadLibrary, GetProcAddress and
// FreeLibrary only compare against it and never dereference it.
HMODULE CoreDll() { return reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x7C000000)); }

} // namespace

namespace Ce::Detail {

namespace {

// Process-wide handle table: ids start at 0x20000 and only count up, so a closed handle is never
// issued again and a stale one just fails lookup.
struct HandleTable {
    std::mutex mutex;
    std::map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    std::uintptr_t next = 0x20000;
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

} // namespace

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object)
{
    HandleTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    std::uintptr_t id = t.next++;
    t.objects[id] = std::move(object);
    return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<KernelObject> GetKernelObject(HANDLE handle)
{
    HandleTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool RemoveKernelObject(HANDLE handle)
{
    // Declared before the lock guard, so it is destroyed after the mutex is released and the
    // object's destructor never runs while the table is locked.
    std::shared_ptr<KernelObject> removed; // released outside the lock
    HandleTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end())
        return false;
    removed = std::move(it->second);
    t.objects.erase(it);
    return true;
}

} // namespace Ce::Detail

HANDLE CreateEvent(LPVOID, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    SetLastError(0);
    // An empty name counts as no name, so only non-empty names share an event.
    return Add(std::make_shared<EventObject>(name && *name ? name : nullptr, manualReset, initialState));
}

HANDLE OpenEvent(DWORD, BOOL, LPCWSTR name)
{
    // Only named events can be opened; a null or empty name fails.
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Opening never changes the state of an event that exists.
    return Add(std::make_shared<EventObject>(name, FALSE, FALSE));
}

BOOL SetEvent(HANDLE event)
{
    auto e = GetAs<EventObject>(event);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    e->event.Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    auto e = GetAs<EventObject>(event);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    e->event.Reset();
    return TRUE;
}

// A one-handle any-wait, so success is WAIT_OBJECT_0.
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) { return WaitForMultipleObjects(1, &handle, FALSE, timeoutMs); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs)
{
    if (count == 0 || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Every handle is resolved first, so one unknown handle fails the whole wait before anything
    // is consumed. The shared pointers keep the objects alive if their handles are closed during
    // the wait.
    std::vector<std::shared_ptr<Object>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto o = Get(handles[i]);
        if (!o) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(o));
    }
    QXLib::Timeout deadline(timeoutMs);
    for (;;) {
        // With waitAll nothing is consumed until every object is signalled at once. Otherwise
        // objects are tried in order and the lowest signalled index wins: with handles 0 and 2
        // both signalled the result is WAIT_OBJECT_0.
        if (waitAll) {
            bool all = std::all_of(objects.begin(), objects.end(), [](const auto& o) { return o->IsSignalled(); });
            if (all) {
                for (auto& o : objects)
                    o->Consume();
                return WAIT_OBJECT_0;
            }
        } else {
            for (DWORD i = 0; i < count; ++i)
                if (objects[i]->Consume())
                    return WAIT_OBJECT_0 + i;
        }
        // Checked only after one attempt, so a zero timeout still polls once.
        if (deadline.IsExpired())
            return WAIT_TIMEOUT;
        auto ready = [&objects, waitAll] {
            if (waitAll)
                return std::all_of(objects.begin(), objects.end(), [](const auto& o) { return o->IsSignalled(); });
            return std::any_of(objects.begin(), objects.end(), [](const auto& o) { return o->IsSignalled(); });
        };
        // ready only looks at the signals, and another waiter may take them first, so the loop
        // always goes back to try to consume. It gives up only when WaitUntil returned false and
        // the deadline has passed.
        if (!QXLib::Clock::WaitUntil(ready, deadline.GetRemaining(), "kernel objects") && deadline.IsExpired())
            return WAIT_TIMEOUT;
    }
}

BOOL CloseHandle(HANDLE handle)
{
    // Any kind of kernel handle in the table closes here.
    if (!Remove(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// GCC atomic builtins with full ordering; increment and decrement return the new value, and
// exchange returns the old one.
LONG InterlockedIncrement(LONG volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedDecrement(LONG volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedExchange(LONG volatile* target, LONG value) { return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST); }

HANDLE CreateMsgQueue(LPCWSTR, MSGQUEUEOPTIONS* options)
{
    // dwSize must cover the whole struct. A zero in either limit leaves that limit off.
    if (!options || options->dwSize < sizeof(MSGQUEUEOPTIONS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto q = std::make_shared<QueueObject>();
    q->state = std::make_shared<QueueState>();
    q->state->maxMessages = options->dwMaxMessages;
    q->state->maxBytes = options->cbMaxMessage;
    q->readAccess = options->bReadAccess != FALSE;
    return Add(q);
}

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

HANDLE OpenMsgQueue(HANDLE, HANDLE queue, MSGQUEUEOPTIONS* options)
{
    auto q = GetAs<QueueObject>(queue);
    if (!q) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto other = std::make_shared<QueueObject>();
    other->state = q->state;
    // Null options open the queue for reading; the new handle shares the same records and limits.
    other->readAccess = !options || options->bReadAccess != FALSE;
    return Add(other);
}

BOOL WriteMsgQueue(HANDLE queue, LPVOID buffer, DWORD bytes, DWORD, DWORD)
{
    auto q = GetAs<QueueObject>(queue);
    if (!q || !buffer) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> lock(q->state->mutex);
        // A record larger than maxBytes, or one arriving while the queue already holds
        // maxMessages, is refused at once: the write never waits for room, whatever timeout is
        // passed.
        if ((q->state->maxBytes && bytes > q->state->maxBytes) ||
            (q->state->maxMessages && q->state->records.size() >= q->state->maxMessages)) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        auto* p = static_cast<const BYTE*>(buffer);
        q->state->records.emplace_back(p, p + bytes);
    }
    // Wakes the clock's waiters, so a reader blocked in ReadMsgQueue or WaitForMultipleObjects
    // checks the queue again.
    QXLib::Clock::Notify();
    return TRUE;
}

BOOL ReadMsgQueue(HANDLE queue, LPVOID buffer, DWORD bufferSize, DWORD* bytesRead, DWORD timeoutMs, DWORD* flags)
{
    auto q = GetAs<QueueObject>(queue);
    // A handle opened without read access cannot read.
    if (!q || !q->readAccess) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (bytesRead)
        *bytesRead = 0;
    if (flags)
        *flags = 0;
    QXLib::Timeout deadline(timeoutMs);
    // One wait at most: on the virtual clock another thread's wait may end before its virtual
    // deadline, and looping on until then would keep a reader alive while the clock's driver
    // waits for it to stop. The caller polls again.
    bool bWaited = false;
    for (;;) {
        std::shared_ptr<Ce::PowerSource> power;
        DWORD mask = 0;
        {
            std::lock_guard<std::mutex> lock(q->state->mutex);
            if (!q->state->records.empty()) {
                auto& record = q->state->records.front();
                // An undersized or null buffer leaves the record at the head of the queue, so the
                // caller can retry with more room; bytesRead stays 0.
                if (!buffer || record.size() > bufferSize) {
                    SetLastError(ERROR_INSUFFICIENT_BUFFER);
                    return FALSE;
                }
                std::memcpy(buffer, record.data(), record.size());
                if (bytesRead)
                    *bytesRead = static_cast<DWORD>(record.size());
                q->state->records.pop_front();
                return TRUE;
            }
            // Source and mask are copied under the lock because StopPowerNotifications may clear
            // them from another thread.
            power = q->state->power;
            mask = q->state->powerMask;
        }
        if (bWaited || deadline.IsExpired()) {
            SetLastError(ERROR_TIMEOUT);
            return FALSE;
        }
        bWaited = true;
        // A record written to the queue (e.g. a wake-up from its owner) ends the wait as a
        // power notification does.
        Ce::PowerNotification n;
        bool bNotified = false;
        // Polled by the clock: a queued record ends the wait; otherwise one notification is pulled
        // from the power source, if there is one.
        auto ready = [&] {
            std::lock_guard<std::mutex> lock(q->state->mutex);
            if (!q->state->records.empty())
                return true;
            bNotified = power && power->TryRead(n);
            return bNotified;
        };
        QXLib::Clock::WaitUntil(ready, deadline.GetRemaining(), "a message queue");
        // A notification that matches the mask becomes a record, and the loop goes round once more
        // to return it. With mask PBT_RESUME a resume gets through, while a PBT_TRANSITION
        // notification is read and dropped.
        if (bNotified && (n.message & mask)) {
            std::lock_guard<std::mutex> lock(q->state->mutex);
            q->state->records.push_back(PowerRecord(n));
        }
    }
}

BOOL CloseMsgQueue(HANDLE queue)
{
    // Only queue handles close here; other kinds of handle are refused.
    if (!GetAs<QueueObject>(queue)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(queue);
}

HANDLE RequestPowerNotifications(HANDLE queue, DWORD flags)
{
    auto q = GetAs<QueueObject>(queue);
    if (!q) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto source = Ce::GetPowerSource();
    if (!source) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(q->state->mutex);
        // A queue state holds one source and one mask, so a second request replaces the first, and
        // every handle on the queue shares it.
        q->state->power = source;
        q->state->powerMask = flags;
    }
    auto n = std::make_shared<NotificationObject>();
    n->queue = q->state;
    return Add(n);
}

BOOL StopPowerNotifications(HANDLE notification)
{
    auto n = GetAs<NotificationObject>(notification);
    if (!n) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        // Clearing the source stops readers of this queue from pulling further notifications.
        std::lock_guard<std::mutex> lock(n->queue->mutex);
        n->queue->power.reset();
        n->queue->powerMask = 0;
    }
    return CloseHandle(notification);
}

HMODULE LoadLibrary(LPCWSTR name)
{
    // Matches on the file name only, case-folded, with or without the .dll ending:
    // "\Windows\CoreDLL.DLL" finds it.
    std::wstring file = name ? name : L"";
    auto slash = file.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        file = file.substr(slash + 1);
    for (auto& c : file)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (file == L"coredll.dll" || file == L"coredll")
        return CoreDll();
    QXLOG(0, "LoadLibrary: '%S' not found", name ? name : L"(null)");
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* name)
{
    if (module != CoreDll() || !name) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    struct Export {
        const char* name;
        FARPROC proc;
    };
    // The only exports are the queue and power functions, found by exact, case-sensitive name.
    static const Export exports[] = {
        {"CreateMsgQueue", reinterpret_cast<FARPROC>(&CreateMsgQueue)},
        {"OpenMsgQueue", reinterpret_cast<FARPROC>(&OpenMsgQueue)},
        {"ReadMsgQueue", reinterpret_cast<FARPROC>(&ReadMsgQueue)},
        {"WriteMsgQueue", reinterpret_cast<FARPROC>(&WriteMsgQueue)},
        {"CloseMsgQueue", reinterpret_cast<FARPROC>(&CloseMsgQueue)},
        {"RequestPowerNotifications", reinterpret_cast<FARPROC>(&RequestPowerNotifications)},
        {"StopPowerNotifications", reinterpret_cast<FARPROC>(&StopPowerNotifications)},
    };
    for (const auto& e : exports)
        if (std::strcmp(e.name, name) == 0)
            return e.proc;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCWSTR name)
{
    std::string narrow;
    // Characters beyond ASCII become '?', which no export name contains, so such a name is not
    // found.
    for (const wchar_t* p = name; p && *p; ++p)
        narrow += static_cast<char>(*p < 128 ? *p : '?');
    return GetProcAddress(module, name ? narrow.c_str() : nullptr);
}

// Only the system library handle is accepted; nothing is unloaded.
BOOL FreeLibrary(HMODULE module) { return module == CoreDll() ? TRUE : FALSE; }
