// The job information in memory and in the registry: what a load snapshots, what a cancel
// restores, and the one registry key of both editions.

#include <gtest/gtest.h>

#include "DlgJobInfo.h"
#include "QXLibRegistry.h"
#include "QXLibSingleton.h"
#include "TestSupport.h"

using namespace Kalvenor;

namespace {

class JobDataTest : public ::testing::Test {
protected:
    JobDataTest() { QXLib::SingletonManager::Instance()->Reset(); }
    ~JobDataTest() override { QXLib::SingletonManager::Instance()->Reset(); }

    static QXLib::Str Stored(const wchar_t* name)
    {
        QXLib::Registry registry;
        QXLib::Str value = L"<none>";
        if (registry.Open(2, L"Software\\Quorvane\\Rotavik", 1))
            registry.GetValue(name, value);
        return value;
    }
    static void Store(const wchar_t* name, const wchar_t* value)
    {
        QXLib::Registry registry;
        ASSERT_TRUE(registry.Open(2, L"Software\\Quorvane\\Rotavik", 2));
        ASSERT_TRUE(registry.SetValue(name, value));
    }

    QXTest::TempDeviceRoot m_root;
};

} // namespace

TEST_F(JobDataTest, SettersWriteTheRegistryAtOnce)
{
    DlgJobInfo::JobData* job = DlgJobInfo::JobData::Instance();
    EXPECT_FALSE(KlvJobData::IsJobSet());
    job->SetClient(L"");
    job->SetMachine(L"Fan 3");
    job->SetTechnician(L"");
    EXPECT_TRUE(KlvJobData::IsJobSet());
    EXPECT_EQ(Stored(L"JobClient"), L"");
    EXPECT_EQ(Stored(L"JobMachine"), L"Fan 3");
    EXPECT_EQ(Stored(L"JobTechnician"), L"");
    QXLib::Str client, machine, technician;
    KlvJobData::GetJobFields(client, machine, technician);
    EXPECT_EQ(machine, L"Fan 3");
}

TEST_F(JobDataTest, NothingIsReadUntilLoadAndTheFirstCancelKeepsTheEmptySnapshot)
{
    Store(L"JobClient", L"C1");
    Store(L"JobMachine", L"M1");
    DlgJobInfo::JobData* job = DlgJobInfo::JobData::Instance();
    EXPECT_FALSE(job->IsAnySet()); // a new run knows nothing until the page loads
    job->Load();
    EXPECT_EQ(job->GetClient(), L"C1");
    EXPECT_EQ(job->GetMachine(), L"M1");
    EXPECT_EQ(job->GetTechnician(), L"");
    job->RestoreSaved(); // cancel on the first visit
    EXPECT_FALSE(job->IsAnySet());
    EXPECT_EQ(Stored(L"JobClient"), L"C1");
    QXLib::Str client = L"x", machine = L"x", technician = L"x";
    KlvJobData::GetJobFields(client, machine, technician);
    EXPECT_EQ(client, L"");
    EXPECT_EQ(machine, L"");
}

TEST_F(JobDataTest, TheSnapshotAfterASelectIsKeptForTheRun)
{
    DlgJobInfo::JobData* job = DlgJobInfo::JobData::Instance();
    job->Load();
    job->SetClient(L"C1"); // select
    job->Load();           // the next visit snapshots C1
    job->SetClient(L"C2"); // select
    job->Load();
    job->SetClient(L"C3"); // typed, then cancel
    job->RestoreSaved();
    EXPECT_EQ(job->GetClient(), L"C1");
    EXPECT_EQ(Stored(L"JobClient"), L"C3"); // the registry keeps what was last selected
}

TEST_F(JobDataTest, MissingValuesReadAsEmpty)
{
    DlgJobInfo::JobData* job = DlgJobInfo::JobData::Instance();
    job->SetClient(L"C1");
    job->Load(); // no key at all, then values missing
    EXPECT_EQ(job->GetClient(), L"C1");
    QXLib::Registry registry;
    ASSERT_TRUE(registry.Open(2, L"Software\\Quorvane\\Rotavik", 2));
    ASSERT_TRUE(registry.DeleteValue(L"JobClient"));
    job->Load();
    EXPECT_FALSE(job->IsAnySet());
}
