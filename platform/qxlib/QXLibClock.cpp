#include "QXLibClock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <mutex>
#include <vector>

namespace QXLib {

struct Clock::ThreadRecord {
    enum class State { eStarting, eRunning, eWaiting, eEnded };

    std::string name;
    std::condition_variable cv; // its turn has come (virtual mode)
    State state = State::eStarting;
    bool bGranted = false;  // told to take its turn
    bool bQueued = false;   // in the run queue
    bool bRetest = false;   // waits on a predicate that a Notify can make true
    bool bSettling = false; // waits until every other thread waits
    bool bTimed = false;    // has a deadline
    bool bTimedOut = false; // woken because its deadline came, or because the run settled
    std::uint64_t nDeadline = 0;
    std::uint64_t nSeq = 0; // orders waits with the same deadline
    const char* what = "";
};

namespace {

using Steady = std::chrono::steady_clock;
using Record = Clock::ThreadRecord;
using State = Record::State;

// Both modes count from here, so tick counts look like those of a device up for hours.
constexpr std::uint64_t k_nTickStart = 10'000'000;
// Virtual wall clock at the start tick: 2024-03-18 09:30:00 UTC, fixed so runs repeat.
constexpr std::int64_t k_nVirtualWallStart = 1710754200LL * 1000;

struct ClockState {
    // The wait lock: every change of the readings and of the threads' records happens under
    // it; the readings are atomics so that a predicate may read the clock.
    std::mutex mutex;
    std::condition_variable cv; // real-mode waits
    std::atomic<bool> bVirtual{false};
    std::atomic<std::uint64_t> nVirtualTick{k_nTickStart};
    std::atomic<std::int64_t> nVirtualWallAtStart{k_nVirtualWallStart};
    std::atomic<int> nVirtualOffsetMinutes{0};
    std::atomic<std::thread::id> driver{};

    std::vector<Record*> threads; // live records, in the order the threads were made
    std::deque<Record*> runQueue; // threads whose turn comes next, in order
    Record* current = nullptr;    // the thread that has the turn (virtual mode)
    std::uint64_t nSeq = 0;
    unsigned nUnnamed = 0;
};

ClockState& Shared()
{
    static ClockState* s = new ClockState; // never destroyed: threads may outlive static teardown
    return *s;
}

thread_local Record* t_self = nullptr;

// A host thread the clock met without ClockThread leaves the turns when it ends. The driver
// (normally the process's main thread) is left alone: it ends with the process.
struct HostThreadGuard {
    ~HostThreadGuard()
    {
        if (t_self && !Clock::IsDriverThread()) Clock::LeaveThread();
    }
};
thread_local HostThreadGuard t_guard;

std::uint64_t RealTick()
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch());
    return k_nTickStart + static_cast<std::uint64_t>(ms.count());
}

using Lock = std::unique_lock<std::mutex>;

// The calling thread's record; a thread the clock has not met (a host thread that did not
// start through ClockThread) gets one now.
Record* Self(ClockState& s)
{
    if (!t_self) {
        (void)&t_guard; // constructs it, so that its destructor runs when this thread ends
        t_self = new Record;
        t_self->name = "thread " + std::to_string(++s.nUnnamed);
        t_self->state = State::eRunning;
        s.threads.push_back(t_self);
    }
    return t_self;
}

void Enqueue(ClockState& s, Record* r)
{
    if (r->bQueued) return;
    r->bQueued = true;
    s.runQueue.push_back(r);
}

bool Earlier(const Record* a, const Record* b)
{
    return a->nDeadline != b->nDeadline ? a->nDeadline < b->nDeadline : a->nSeq < b->nSeq;
}

// Whose turn is next: the run queue, then a settling thread, then (every thread waiting)
// time moves to the earliest deadline. Null when no thread can ever run again.
Record* PickNext(ClockState& s)
{
    for (;;) {
        while (!s.runQueue.empty()) {
            Record* r = s.runQueue.front();
            s.runQueue.pop_front();
            r->bQueued = false;
            if (r->state != State::eEnded) return r;
        }
        for (Record* r : s.threads)
            if (r->state == State::eWaiting && r->bSettling) {
                r->bTimedOut = true;
                return r;
            }
        Record* first = nullptr;
        for (Record* r : s.threads)
            if (r->state == State::eWaiting && r->bTimed && (!first || Earlier(r, first))) first = r;
        if (!first) return nullptr;
        if (first->nDeadline > s.nVirtualTick) s.nVirtualTick = first->nDeadline;
        std::vector<Record*> due;
        for (Record* r : s.threads)
            if (r->state == State::eWaiting && r->bTimed && r->nDeadline <= s.nVirtualTick) due.push_back(r);
        std::sort(due.begin(), due.end(), Earlier);
        for (Record* r : due) {
            r->bTimedOut = true;
            Enqueue(s, r);
        }
    }
}

[[noreturn]] void ReportStuck(ClockState& s)
{
    std::fprintf(stderr, "virtual clock: the run is stuck: every thread waits and no time-out is due\n");
    for (const Record* r : s.threads) {
        const char* what = r->state == State::eWaiting   ? r->what
                           : r->state == State::eStarting ? "its start"
                                                          : "nothing (running)";
        std::fprintf(stderr, "  %s: waits for %s\n", r->name.c_str(), what);
    }
    std::fflush(stderr);
    std::abort();
}

// The calling thread gives up the turn (it waits, or has ended): the next thread takes it.
// False when the next one is the caller itself.
bool HandOn(ClockState& s, Record* self)
{
    Record* next = PickNext(s);
    if (!next) {
        for (const Record* r : s.threads)
            if ((r->state == State::eRunning || (r->state == State::eStarting && !r->bQueued)) && r != self) {
                s.current = nullptr; // a thread outside the turns joins at its next wait
                return true;
            }
        if (self->state == State::eEnded && s.threads.empty()) {
            s.current = nullptr;
            return true;
        }
        ReportStuck(s);
    }
    s.current = next;
    if (next == self) return false;
    next->bGranted = true;
    next->cv.notify_one();
    return true;
}

// Blocks until the caller's turn comes (or virtual time is switched off).
void AwaitTurn(ClockState& s, Lock& lock, Record* self)
{
    self->cv.wait(lock, [&] { return self->bGranted || !s.bVirtual; });
    self->bGranted = false;
}

// A thread that runs outside the turns (virtual time came on while it ran, or a host thread
// the clock has not met) queues for its turn before it goes on.
// The caller queues behind the threads already waiting for a turn and runs again when its own
// comes. handOn: the caller has the turn and gives it to the next thread itself.
void QueueForTurn(ClockState& s, Lock& lock, Record* self, bool handOn)
{
    self->state = State::eWaiting;
    self->bRetest = self->bTimed = self->bSettling = false;
    self->what = "its turn";
    Enqueue(s, self);
    if (!handOn || HandOn(s, self)) AwaitTurn(s, lock, self);
    self->state = State::eRunning;
}

void TakeTurn(ClockState& s, Lock& lock, Record* self)
{
    if (s.current == self) return;
    if (!s.current) {
        s.current = self;
        return;
    }
    QueueForTurn(s, lock, self, false);
}

struct WaitTerms {
    std::uint64_t ms = 0;
    bool bInfinite = false;
    bool bRetest = true;
    bool bSettle = false;
    const char* what = "";
};

bool RealWait(ClockState& s, Lock& lock, const std::function<bool()>& pred, const WaitTerms& terms)
{
    if (pred()) return true;
    if (terms.bSettle || (!terms.bInfinite && terms.ms == 0)) return false;
    const auto deadline = Steady::now() + std::chrono::milliseconds(terms.ms);
    for (;;) {
        if (terms.bInfinite) s.cv.wait(lock);
        else s.cv.wait_until(lock, deadline);
        if (pred()) return true;
        if (!terms.bInfinite && Steady::now() >= deadline) return false;
    }
}

bool VirtualWait(ClockState& s, Lock& lock, const std::function<bool()>& pred, const WaitTerms& terms)
{
    Record* self = Self(s);
    TakeTurn(s, lock, self);
    if (pred()) return true;
    if (!terms.bSettle && !terms.bInfinite && terms.ms == 0) return false;
    self->state = State::eWaiting;
    self->bRetest = terms.bRetest;
    self->bSettling = terms.bSettle;
    self->bTimed = !terms.bSettle && !terms.bInfinite;
    self->bTimedOut = false;
    self->nDeadline = s.nVirtualTick + terms.ms;
    self->nSeq = ++s.nSeq;
    self->what = terms.what;
    bool bResult = false;
    for (;;) {
        if (HandOn(s, self)) AwaitTurn(s, lock, self);
        if (!s.bVirtual) {
            // Virtual time went off while this thread waited: the rest of the wait is real.
            self->state = State::eRunning;
            WaitTerms rest = terms;
            const std::uint64_t now = s.nVirtualTick;
            rest.ms = self->nDeadline > now ? self->nDeadline - now : 0;
            return RealWait(s, lock, pred, rest);
        }
        if (pred()) {
            bResult = true;
            break;
        }
        if (self->bTimedOut) break;
    }
    self->state = State::eRunning;
    self->bTimed = self->bSettling = self->bRetest = self->bTimedOut = false;
    return bResult;
}

bool Wait(const std::function<bool()>& pred, const WaitTerms& terms)
{
    ClockState& s = Shared();
    Lock lock(s.mutex);
    return s.bVirtual ? VirtualWait(s, lock, pred, terms) : RealWait(s, lock, pred, terms);
}

} // namespace

std::uint64_t Clock::GetTickCount64()
{
    ClockState& s = Shared();
    if (!s.bVirtual) return RealTick();
    return s.nVirtualTick.load();
}

std::int64_t Clock::GetWallTimeMs()
{
    ClockState& s = Shared();
    if (!s.bVirtual) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        return ms.count();
    }
    return s.nVirtualWallAtStart.load() + static_cast<std::int64_t>(s.nVirtualTick.load() - k_nTickStart);
}

int Clock::GetLocalOffsetMinutes(std::int64_t wallTimeMs)
{
    ClockState& s = Shared();
    if (s.bVirtual) return s.nVirtualOffsetMinutes.load();
    std::time_t t = static_cast<std::time_t>(wallTimeMs / 1000);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

void Clock::Sleep(std::uint32_t ms)
{
    ClockState& s = Shared();
    if (!s.bVirtual) {
        if (ms == 0) {
            std::this_thread::yield();
        } else if (ms == k_nInfinite) {
            for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
        return;
    }
    if (ms == 0) {
        // A yield: the threads queued for a turn have theirs first.
        Lock lock(s.mutex);
        Record* self = Self(s);
        TakeTurn(s, lock, self);
        QueueForTurn(s, lock, self, true);
        return;
    }
    WaitTerms terms;
    terms.ms = ms;
    terms.bInfinite = ms == k_nInfinite;
    terms.bRetest = false;
    terms.what = "a sleep to end";
    Wait([] { return false; }, terms);
}

bool Clock::WaitUntil(const std::function<bool()>& pred, std::uint32_t timeoutMs, const char* what)
{
    WaitTerms terms;
    terms.ms = timeoutMs;
    terms.bInfinite = timeoutMs == k_nInfinite;
    terms.what = what;
    return Wait(pred, terms);
}

bool Clock::WaitUntilSettled(const std::function<bool()>& pred)
{
    WaitTerms terms;
    terms.bSettle = true;
    terms.what = "the other threads to settle";
    return Wait(pred, terms);
}

void Clock::Notify()
{
    ClockState& s = Shared();
    {
        Lock lock(s.mutex);
        if (s.bVirtual)
            for (Record* r : s.threads)
                if (r->state == State::eWaiting && r->bRetest) Enqueue(s, r);
    }
    s.cv.notify_all();
}

bool Clock::GetNextDeadline(std::uint64_t& tick)
{
    ClockState& s = Shared();
    Lock lock(s.mutex);
    bool bFound = false;
    for (const Record* r : s.threads)
        if (r != t_self && r->state == State::eWaiting && r->bTimed && (!bFound || r->nDeadline < tick)) {
            tick = r->nDeadline;
            bFound = true;
        }
    return bFound;
}

bool Clock::IsDriverThread() { return Shared().driver.load() == std::this_thread::get_id(); }

void Clock::SetVirtual(bool bVirtual)
{
    ClockState& s = Shared();
    {
        Lock lock(s.mutex);
        if (bVirtual == s.bVirtual) {
            if (bVirtual) {
                s.driver = std::this_thread::get_id();
                s.current = Self(s);
            }
            return;
        }
        s.bVirtual = bVirtual;
        if (bVirtual) {
            s.driver = std::this_thread::get_id();
            Record* self = Self(s);
            if (self->name.rfind("thread ", 0) == 0) self->name = "driver";
            self->state = State::eRunning;
            s.current = self;
        } else {
            // Every thread runs as the host schedules again; waits go on in real time.
            s.current = nullptr;
            for (Record* r : s.runQueue) r->bQueued = false;
            s.runQueue.clear();
            for (Record* r : s.threads) {
                r->bGranted = false;
                r->cv.notify_all();
            }
        }
    }
    s.cv.notify_all();
}

bool Clock::IsVirtual() { return Shared().bVirtual; }

void Clock::Advance(std::uint64_t ms)
{
    ClockState& s = Shared();
    if (!s.bVirtual || ms == 0) return;
    WaitTerms terms;
    terms.ms = ms;
    terms.bRetest = false;
    terms.what = "time to pass";
    Wait([] { return false; }, terms);
}

void Clock::SetVirtualWallTime(std::int64_t wallTimeMs)
{
    ClockState& s = Shared();
    Lock lock(s.mutex);
    s.nVirtualWallAtStart = wallTimeMs - static_cast<std::int64_t>(s.nVirtualTick - k_nTickStart);
}

void Clock::SetVirtualLocalOffsetMinutes(int minutes)
{
    ClockState& s = Shared();
    Lock lock(s.mutex);
    s.nVirtualOffsetMinutes = minutes;
}

void Clock::ResetVirtual()
{
    ClockState& s = Shared();
    {
        Lock lock(s.mutex);
        s.nVirtualTick = k_nTickStart;
        s.nVirtualWallAtStart = k_nVirtualWallStart;
        s.nVirtualOffsetMinutes = 0;
    }
    s.cv.notify_all();
}

Clock::ThreadRecord* Clock::AddThread(const std::string& name)
{
    ClockState& s = Shared();
    Lock lock(s.mutex);
    auto* r = new Record;
    r->name = name;
    s.threads.push_back(r);
    if (s.bVirtual) Enqueue(s, r);
    return r;
}

void Clock::EnterThread(ThreadRecord* record)
{
    ClockState& s = Shared();
    Lock lock(s.mutex);
    t_self = record;
    if (s.bVirtual) {
        if (s.current == record) {
            record->bGranted = false; // its turn came before it got here
        } else if (!s.current) {
            s.current = record;
        } else {
            Enqueue(s, record);
            AwaitTurn(s, lock, record);
        }
    }
    record->state = State::eRunning;
}

void Clock::LeaveThread()
{
    ClockState& s = Shared();
    Lock lock(s.mutex);
    Record* self = t_self;
    if (!self) return;
    t_self = nullptr;
    self->state = State::eEnded;
    s.threads.erase(std::find(s.threads.begin(), s.threads.end(), self));
    s.runQueue.erase(std::remove(s.runQueue.begin(), s.runQueue.end(), self), s.runQueue.end());
    if (s.bVirtual && s.current == self) HandOn(s, self);
    if (s.current == self) s.current = nullptr;
    delete self;
}

void Clock::DropThread(ThreadRecord* record)
{
    ClockState& s = Shared();
    Lock lock(s.mutex);
    s.threads.erase(std::remove(s.threads.begin(), s.threads.end(), record), s.threads.end());
    s.runQueue.erase(std::remove(s.runQueue.begin(), s.runQueue.end(), record), s.runQueue.end());
    delete record;
}

void Clock::SetThreadName(const std::string& name)
{
    ClockState& s = Shared();
    Lock lock(s.mutex);
    Self(s)->name = name;
}

struct ClockThread::Done {
    std::atomic<bool> bDone{false};
};

ClockThread::ClockThread(const std::string& name, std::function<void()> fn) : m_pDone(std::make_shared<Done>())
{
    Clock::ThreadRecord* record = Clock::AddThread(name);
    try {
        m_thread = std::thread([record, done = m_pDone, fn = std::move(fn)]() mutable {
            Clock::EnterThread(record);
            fn();
            fn = nullptr; // what it holds goes while this thread still has the turn
            done->bDone = true;
            Clock::Notify();
            Clock::LeaveThread();
        });
    } catch (...) {
        Clock::DropThread(record);
        throw;
    }
}

ClockThread::~ClockThread()
{
    if (m_thread.joinable()) Join();
}

ClockThread::ClockThread(ClockThread&& other) noexcept
    : m_pDone(std::move(other.m_pDone)), m_thread(std::move(other.m_thread))
{
}

ClockThread& ClockThread::operator=(ClockThread&& other) noexcept
{
    if (this != &other) {
        if (m_thread.joinable()) Join();
        m_pDone = std::move(other.m_pDone);
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

void ClockThread::Join()
{
    if (!m_thread.joinable() || IsCurrent()) return;
    std::shared_ptr<Done> done = m_pDone;
    Clock::WaitUntil([done] { return done->bDone.load(); }, k_nInfinite, "a thread to end");
    m_thread.join();
}

void ClockThread::Detach()
{
    if (m_thread.joinable()) m_thread.detach();
}

Timeout::Timeout(std::uint32_t ms)
    : m_nDeadline(Clock::GetTickCount64() + (ms == k_nInfinite ? 0 : ms)), m_bInfinite(ms == k_nInfinite)
{
}

bool Timeout::IsExpired() const { return !m_bInfinite && Clock::GetTickCount64() >= m_nDeadline; }

std::uint32_t Timeout::GetRemaining() const
{
    if (m_bInfinite) return k_nInfinite;
    std::uint64_t now = Clock::GetTickCount64();
    if (now >= m_nDeadline) return 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(m_nDeadline - now, k_nInfinite - 1));
}

} // namespace QXLib
