/*
 * Keeps a process-wide count of logged exceptions, a reboot switch and a limit in atomics, so any
 * thread can log without a lock. Log raises the count and writes a log line. CheckExceptionCount
 * compares that count with the limit and asks the platform to reboot. The setters and Reset let
 * tests change or restore these values.
 */
#include "QXLibException.h"

#include "QXLibLog.h"
#include "QXLibPlat.h"

#include <atomic>

namespace QXLib {
namespace {
constexpr int k_nDefaultLimit = 10;
std::atomic<int> g_nCount{0};
std::atomic<bool> g_bRebootEnabled{true};
std::atomic<int> g_nLimit{k_nDefaultLimit};
} // namespace

void Exception::Log(std::uint32_t lastError, const char* file, int line)
{
    // Pre-increment returns this call's own number, so the logged count stays exact when threads
    // log at the same time.
    const int count = ++g_nCount;
    QXLib::Log::Instance()->Printf(2, file, line, "Exception caught (last error 0x%08X), %d logged", lastError, count);
}

int Exception::CheckExceptionCount()
{
    const int count = g_nCount.load();
    // The comparison is >=, not ==: with the limit at 10, the tenth logged exception and every
    // later one trigger the reboot request on each check.
    if (g_bRebootEnabled && count >= g_nLimit.load()) {
        QXLib::Log::Instance()->Printf(2, __FILE__, __LINE__, "%d exceptions logged: rebooting", count);
        Plat::Instance()->Reboot();
    }
    return count;
}

int Exception::GetCount() { return g_nCount.load(); }
bool Exception::IsRebootEnabled() { return g_bRebootEnabled.load(); }
void Exception::SetRebootEnabled(bool bEnabled) { g_bRebootEnabled = bEnabled; }
void Exception::SetRebootLimit(int count) { g_nLimit = count; }

void Exception::Reset()
{
    // Restores all three values together, so a test cannot leak a changed limit or switch into the
    // next test.
    g_nCount = 0;
    g_bRebootEnabled = true;
    g_nLimit = k_nDefaultLimit;
}

} // namespace QXLib
