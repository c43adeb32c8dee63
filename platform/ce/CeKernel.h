#pragma once
// Kernel objects of the system: events (named events are shared process-wide with
// QXLib::Event of the same name), waits, interlocked counters, critical sections, the
// point-to-point message queues and power notifications, and the system library lookup
// through which programs reach them. Every wait goes through the one clock.

#include <mutex>

#include "CeTypes.h"

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003;

// A null handle or this value means "no handle".
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

HANDLE CreateEvent(LPVOID security, BOOL manualReset, BOOL initialState, LPCWSTR name);
// Named events exist process-wide as soon as anyone names them; opening one shares it.
HANDLE OpenEvent(DWORD access, BOOL inherit, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
// The index (WAIT_OBJECT_0 + i) of a signalled object (all of them with waitAll),
// WAIT_TIMEOUT, or WAIT_FAILED for a bad handle.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);
BOOL CloseHandle(HANDLE handle);

// Thread priorities are recorded per thread (the host schedules its threads fairly).
HANDLE GetCurrentThread();
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

LONG InterlockedIncrement(LONG volatile* value);
LONG InterlockedDecrement(LONG volatile* value);
LONG InterlockedExchange(LONG volatile* target, LONG value);

// The class library's critical section: recursive for the owning thread.
class CCriticalSection {
public:
    BOOL Lock()
    {
        m_mutex.lock();
        return TRUE;
    }
    BOOL Unlock()
    {
        m_mutex.unlock();
        return TRUE;
    }

private:
    std::recursive_mutex m_mutex;
};

// System library lookup: "coredll.dll" (any folder, any case) is the one system library;
// its exported functions are found by name. Other libraries are not found.
using FARPROC = void (*)();
HMODULE LoadLibrary(LPCWSTR name);
FARPROC GetProcAddress(HMODULE module, LPCWSTR name);
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);

// Point-to-point message queues.
struct MSGQUEUEOPTIONS {
    DWORD dwSize = sizeof(MSGQUEUEOPTIONS);
    DWORD dwFlags = 0;
    DWORD dwMaxMessages = 0;
    DWORD cbMaxMessage = 0;
    BOOL bReadAccess = TRUE;
};
HANDLE CreateMsgQueue(LPCWSTR name, MSGQUEUEOPTIONS* options);
// The calling process (a pseudo handle); the owner of the queues it creates.
HANDLE GetCurrentProcess();
HANDLE OpenMsgQueue(HANDLE sourceProcess, HANDLE queue, MSGQUEUEOPTIONS* options);
BOOL ReadMsgQueue(HANDLE queue, LPVOID buffer, DWORD bufferSize, DWORD* bytesRead, DWORD timeoutMs, DWORD* flags);
BOOL WriteMsgQueue(HANDLE queue, LPVOID buffer, DWORD bytes, DWORD timeoutMs, DWORD flags);
BOOL CloseMsgQueue(HANDLE queue);

// Power notifications delivered into a message queue as POWER_BROADCAST records.
constexpr DWORD PBT_TRANSITION = 0x00000001;
constexpr DWORD PBT_RESUME = 0x00000002;
constexpr DWORD PBT_POWERSTATUSCHANGE = 0x00000004;
constexpr DWORD PBT_POWERINFOCHANGE = 0x00000008;
constexpr DWORD POWER_NOTIFY_ALL = 0xFFFFFFFF;
struct POWER_BROADCAST {
    DWORD Message = 0;
    DWORD Flags = 0;
    DWORD Length = 0; // bytes of the name that follows
    WCHAR SystemPowerState[1] = {};
};
HANDLE RequestPowerNotifications(HANDLE queue, DWORD flags);
BOOL StopPowerNotifications(HANDLE notification);
