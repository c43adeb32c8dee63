/*
 * Runs a worker body on a ClockThread. StartThread launches Run, which calls ThreadFnc, stores the
 * exit code, clears the running flag and wakes clock waiters. StopThread sets the exit flag
 * through RequestExit, waits on the clock for the running flag to clear, then joins. m_mutex
 * guards only the thread handle; the flags, priority and exit code are atomics read from any
 * thread.
 */
#include "QXLibThread.h"

#include "QXLibLog.h"
#include "QXWinTypes.h"

#include <cxxabi.h>
#include <cstdlib>
#include <exception>
#include <memory>
#include <system_error>
#include <typeinfo>

namespace QXLib {
namespace {

// The worker's class, readable: it names the thread in a report of a stuck run.
std::string ClassName(const std::type_info& type)
{
    int status = 0;
    // The demangled buffer is released with std::free; if demangling fails, the mangled name is
    // used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

} // namespace

Thread::~Thread()
{
    if (m_bRunning) {
        // The derived part is gone already; only a body that ends on request is safe here.
        Log::Instance()->Printf(2, __FILE__, __LINE__, "Thread still running at destruction; asking it to end");
    }
    StopThread(0, k_nInfinite);
}

bool Thread::StartThread(int priority)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bRunning) {
        SetLastError(ERROR_BUSY);
        return false;
    }
    // Joins the finished previous run so that its handle can be replaced.
    if (m_thread.Joinable()) m_thread.Join(); // the previous run has ended
    m_nPriority = priority;
    // The flags are reset before the thread exists, so the new body cannot see the previous run's
    // exit request.
    m_bExitRequested = false;
    m_bRunning = true;
    try {
        m_thread = ClockThread(ClassName(typeid(*this)), [this] { Run(); });
    } catch (const std::system_error&) {
        m_bRunning = false;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    return true;
}

void Thread::Run()
{
    unsigned code = 0;
    try {
        code = ThreadFnc();
    } catch (const std::exception& e) {
        Log::Instance()->Printf(2, __FILE__, __LINE__, "Exception in thread body: %s", e.what());
        code = 0xFFFFFFFFu;
    } catch (...) {
        Log::Instance()->Printf(2, __FILE__, __LINE__, "Unknown exception in thread body");
        code = 0xFFFFFFFFu;
    }
    // The exit code is stored before running clears, so a waiter that sees the end reads the final
    // code; Notify wakes the WaitUntil callers.
    m_nExitCode = code;
    m_bRunning = false;
    Clock::Notify();
}

void Thread::RequestExit()
{
    m_bExitRequested = true;
    Clock::Notify();
}

bool Thread::StopThread(int /*mode*/, std::uint32_t timeoutMs)
{
    RequestExit();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Waiting here from inside the body would mean waiting on itself to end.
        if (m_thread.Joinable() && m_thread.IsCurrent()) {
            return false; // the body asked to stop itself: it ends when it returns
        }
    }
    const bool bEnded = Clock::WaitUntil([this] { return !m_bRunning.load(); }, timeoutMs, "a worker to end");
    if (!bEnded) {
        Log::Instance()->Printf(2, __FILE__, __LINE__, "Thread did not end within %u ms; left running", timeoutMs);
        return false;
    }
    JoinIfEnded();
    return true;
}

void Thread::JoinIfEnded()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bRunning && m_thread.Joinable() && !m_thread.IsCurrent()) m_thread.Join();
}

bool Thread::WaitForExitRequest(std::uint32_t ms)
{
    return Clock::WaitUntil([this] { return m_bExitRequested.load(); }, ms, "an exit request");
}

} // namespace QXLib
