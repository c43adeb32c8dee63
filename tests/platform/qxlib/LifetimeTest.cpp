/*
 * Exercises singleton registration through SingletonManager and reference counting on
 * SmartPtrEnabled objects. Service and Counted count their own construction and destruction, in
 * g_nLive and in a caller's int, so the tests can see exactly when the manager or the last
 * reference destroys an object. The Singletons fixture resets the manager after each test so
 * registrations do not carry over, while the fallback instance used when registration fails can
 * outlive a test.
 */
#include "QXLibMem.h"
#include "QXLibSingleton.h"
#include "QXLibSmartPtrEnabled.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace QXLib;

namespace {

// Incremented by each Service constructor and decremented by each destructor.
int g_nLive = 0;

class Service : public ManagedSingleton {
public:
    Service() { ++g_nLive; }
    ~Service() override { --g_nLive; }
    // Every call passes the same GUID, so all callers share the one registered object.
    static Service* Instance() { return GetInstance<Service>(Guid(L"{32ED38D7-2CE0-4FFF-B2FE-8C746454F536}"), "Service"); }
    int value = 0;
};

class Counted : public SmartPtrEnabled {
public:
    // The label set here is later checked on a copy.
    explicit Counted(int* deleted) : m_pDeleted(deleted) { SetSmartPtrLabel("Counted::Counted"); }
    ~Counted() override { ++*m_pDeleted; }
    void BeforeSmartPtrObjDelete() override { bBeforeCalled = true; }
    bool bBeforeCalled = false;

private:
    // Points at the caller's counter, which the destructor increments.
    int* m_pDeleted;
};

class Singletons : public ::testing::Test {
protected:
    // Reset destroys every registered singleton, so the next test starts with none.
    void TearDown() override { SingletonManager::Instance()->Reset(); }
};

} // namespace

TEST_F(Singletons, HandlesAndOneInstancePerGuid)
{
    const int before = g_nLive; // a fallback instance of another test may live on
    Guid guid(L"{67E9F50C-0901-4617-A311-32A16BB0BB7B}");
    // The stored GUID prints in braces with uppercase hex.
    EXPECT_EQ(Str(L"{67E9F50C-0901-4617-A311-32A16BB0BB7B}"), guid.ToStr());
    EXPECT_TRUE(Guid(L"not a guid").IsNull());
    auto* manager = SingletonManager::Instance();
    EXPECT_EQ(SingletonManager::k_hInvalid, manager->GetHandle(guid));
    EXPECT_FALSE(SingletonManager::IsValidHandle(static_cast<SingletonManager::Handle>(-1)));

    Service* first = Service::Instance();
    first->value = 42;
    EXPECT_EQ(first, Service::Instance());
    // The same GUID written without braces finds the registered handle.
    auto handle = manager->GetHandle(Guid(L"32ED38D7-2CE0-4FFF-B2FE-8C746454F536"));
    // The test expects valid handles to carry 0xA55A in their upper 16 bits.
    EXPECT_EQ(0xA55Au, handle >> 16);
    EXPECT_EQ(first, manager->GetSingleton(handle));

    // A second registration under the same GUID fails and destroys the newcomer.
    EXPECT_EQ(SingletonManager::k_hInvalid, manager->Register(Guid(L"{32ED38D7-2CE0-4FFF-B2FE-8C746454F536}"), new Service));
    // Only one Service more than before is alive, so the refused newcomer was destroyed.
    EXPECT_EQ(before + 1, g_nLive);

    manager->Reset(); // destroys it; the cached handle is stale from now on
    EXPECT_EQ(before, g_nLive);
    // After Reset the stale handle resolves to nullptr.
    EXPECT_EQ(nullptr, manager->GetSingleton(handle));
    EXPECT_EQ(0, Service::Instance()->value); // a fresh one
}

TEST_F(Singletons, FailedRegistrationUsesTheFallbackAndLogsEachTime)
{
    QXTest::LogCapture log;
    const int before = g_nLive;
    // From now on every registration fails, so Instance falls back to a static object.
    SingletonManager::Instance()->FailRegistrations(true);
    Service* a = Service::Instance();
    Service* b = Service::Instance();
    EXPECT_EQ(a, b);
    // Both calls get the same fallback, and each one logs the message again.
    EXPECT_EQ(2, log.Count("Using fallback static Service instance"));
    EXPECT_LE(g_nLive, before + 1); // at most the fallback: each failed newcomer was destroyed
}

TEST(SmartPtrEnabled, LastReferenceReleasesCountsAreThreadSafe)
{
    int deleted = 0;
    auto* obj = new Counted(&deleted);
    ASSERT_TRUE(_IsValidPtr(obj));
    SmartPtrBase ptr;
    // ptr keeps one reference across the threads, so the count never reaches zero while they run.
    ptr.IncSmartPtrRefCnt(obj);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Four threads each make 5000 increment/decrement pairs; the count ending at 1 with
        // nothing deleted shows no update was lost.
        threads.emplace_back([&] {
            SmartPtrBase mine;
            for (int i = 0; i < 5000; ++i) {
                mine.IncSmartPtrRefCnt(obj);
                mine.DecSmartPtrRefCnt(obj);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(1, obj->GetSmartPtrRefCnt());
    EXPECT_EQ(0, deleted);
    // Releasing the last reference deletes the object.
    ptr.DecSmartPtrRefCnt(obj);
    EXPECT_EQ(1, deleted);
    ptr.IncSmartPtrRefCnt(nullptr); // harmless

    Counted onStack(&deleted);
    // Marked static, the stack object is not deleted when its count drops to zero.
    onStack.SetStaticAllocated();
    ptr.IncSmartPtrRefCnt(&onStack);
    ptr.DecSmartPtrRefCnt(&onStack);
    EXPECT_EQ(1, deleted); // a static object outlives its last reference
}

TEST(SmartPtrEnabled, AllocationFailureGivesNullAndCopiesStartUncounted)
{
    int deleted = 0;
    // With 1, the very next allocation fails, so this new yields a pointer _IsValidPtr rejects.
    Mem::Instance()->FailAllocationAfter(1);
    Counted* none = new Counted(&deleted);
    EXPECT_FALSE(_IsValidPtr(none));
    Mem::Instance()->FailAllocationAfter(0);

    Counted original(&deleted);
    SmartPtrBase ptr;
    ptr.IncSmartPtrRefCnt(&original);
    // The copy starts with no references but keeps the label.
    Counted copy(original);
    EXPECT_EQ(0, copy.GetSmartPtrRefCnt());
    EXPECT_STREQ("Counted::Counted", copy.GetSmartPtrLabel());
    // Marked static before the release so the stack object is not deleted through ptr.
    original.SetStaticAllocated();
    ptr.DecSmartPtrRefCnt(&original);
}
