/*
 * Tests QXThreadMgr's worker pool under a virtual clock. NewThread hands out a QXThread that runs
 * a function on a job, and Delete hands the worker back; a finished worker is parked and reused,
 * the last parked first, without a new system thread. RunJob marks its Job started, wakes clock
 * waiters, blocks until release is set and then counts the run, so a test can hold a worker
 * mid-run. TearDown shuts the manager down, and member order destroys the manager before the jobs
 * and the clock.
 */
#include "QXThreadMgr.h"

#include "QXLibClock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// runs counts finished runs; release is the gate RunJob waits on (open by default); started is set
// as soon as a worker enters RunJob.
struct Job {
    std::atomic<int> runs{0};
    std::atomic<bool> release{true};
    std::atomic<bool> started{false};
};

unsigned RunJob(void* p)
{
    auto* job = static_cast<Job*>(p);
    job->started = true;
    // Wakes predicates waiting on the clock, so a test waiting for started sees it promptly.
    QXLib::Clock::Notify();
    QXLib::Clock::WaitUntil([job] { return job->release.load(); }, QXLib::k_nInfinite);
    ++job->runs;
    return 0;
}

const wchar_t k_szName[] = L"QXDlgDataAcq::StartAcquisition";

class ThreadMgrTest : public ::testing::Test {
protected:
    void TearDown() override { mgr.Shutdown(); }
    QXTest::VirtualClock clock; // first in, last out
    // The jobs outlive the manager: its shutdown waits for their workers.
    Job job, busy, other;
    QXThreadMgr mgr;
};

// Waits up to 5000 for the thread's done event; false on timeout.
bool WaitDone(QXThread* t) { return t->GetDoneEvent().Wait(5000); }

// Looks at a condition that takes the manager's lock (a clock predicate must not) while the
// workers take their turns; gives up after 5 s of virtual time.
template <class Pred> bool Eventually(Pred pred)
{
    return QXTest::RunUntil(pred, 5000);
}

} // namespace

TEST_F(ThreadMgrTest, AWorkerHandedBackIsReusedWithoutANewSystemThread)
{
    QXTest::LogCapture log;
    // No parked worker exists yet, so this logs "no threads in limbo" once and starts a system
    // thread.
    QXThread* first = mgr.NewThread(k_szName, RunJob, &job, 3, false);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, log.Count("no threads in limbo"));
    EXPECT_EQ(1, mgr.GetNameCount(k_szName));
    ASSERT_TRUE(WaitDone(first));
    // Deleting a finished worker parks it and drops its name from the name count.
    first->Delete();
    EXPECT_EQ(1, mgr.GetParkedCount());
    EXPECT_EQ(0, mgr.GetNameCount(k_szName));

    QXThread* second = mgr.NewThread(k_szName, RunJob, &job, 3, false);
    // The parked worker is reused: the same object comes back, no new log line, one physical
    // thread, and the job has run twice.
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, log.Count("no threads in limbo"));
    EXPECT_EQ(1, mgr.GetPhysicalCount());
    ASSERT_TRUE(WaitDone(second));
    EXPECT_EQ(2, job.runs.load());
    second->Delete();
}

TEST_F(ThreadMgrTest, TheWorkerParkedLastIsHandedOutFirst)
{
    QXThread* a = mgr.NewThread(L"a", RunJob, &job, 3, false);
    QXThread* b = mgr.NewThread(L"b", RunJob, &job, 3, false);
    ASSERT_TRUE(WaitDone(a) && WaitDone(b));
    a->Delete();
    b->Delete();
    // The last worker parked (b) is handed out first, then a; no new physical thread is made.
    EXPECT_EQ(b, mgr.NewThread(L"c", RunJob, &job, 3, false));
    EXPECT_EQ(a, mgr.NewThread(L"d", RunJob, &job, 3, false));
    EXPECT_EQ(2, mgr.GetPhysicalCount());
}

TEST_F(ThreadMgrTest, AutoDeleteParksTheWorkerWhenItsRunEnds)
{
    QXThread* t = mgr.NewThread(k_szName, RunJob, &job, 3, true);
    ASSERT_NE(nullptr, t);
    // With auto-delete the worker parks on its own when the run ends, with no Delete call, leaving
    // none active.
    EXPECT_TRUE(Eventually([this] { return mgr.GetParkedCount() == 1; }));
    EXPECT_EQ(0, mgr.GetActiveCount());
}

TEST_F(ThreadMgrTest, AWorkerHandedBackWhileRunningIsNeverHandedOutAgain)
{
    // The gate is closed so the worker stays inside RunJob. runs starts at -1 so its single run
    // later brings it to 0.
    busy.release = false;
    busy.runs = -1;
    QXThread* running = mgr.NewThread(k_szName, RunJob, &busy, 3, false);
    ASSERT_NE(nullptr, running);
    ASSERT_TRUE(QXLib::Clock::WaitUntil([this] { return busy.started.load(); }, 5000));
    // A worker handed back while still running is not parked.
    running->Delete();
    EXPECT_EQ(0, mgr.GetParkedCount());

    // So the next request gets a new worker, making two physical threads.
    QXThread* fresh = mgr.NewThread(k_szName, RunJob, &other, 3, false);
    EXPECT_NE(running, fresh);
    EXPECT_EQ(2, mgr.GetPhysicalCount());

    // Opening the gate and notifying lets the held run finish. The other job ran once on the new
    // worker.
    busy.release = true;
    QXLib::Clock::Notify();
    ASSERT_TRUE(WaitDone(fresh));
    EXPECT_TRUE(QXLib::Clock::WaitUntil([this] { return busy.runs.load() == 0; }, 5000));
    EXPECT_EQ(1, other.runs.load());
}

// Shutdown with one parked worker and one still handed out logs the one running thread and its
// name 'o', then ends both physical threads.
TEST_F(ThreadMgrTest, ShutdownEndsParkedAndHandedOutWorkers)
{
    QXTest::LogCapture log;
    QXThread* parked = mgr.NewThread(L"p", RunJob, &job, 3, false);
    QXThread* out = mgr.NewThread(L"o", RunJob, &job, 3, false);
    ASSERT_TRUE(WaitDone(parked) && WaitDone(out));
    parked->Delete();
    mgr.Shutdown();
    EXPECT_EQ(1, log.Count("CThreadMgr::Shutdown() - 1 threads still running"));
    EXPECT_EQ(1, log.Count("'o' 1 still exist"));
    EXPECT_EQ(0, mgr.GetPhysicalCount());
    EXPECT_EQ(2, log.Count("physical thread has terminated"));
}
