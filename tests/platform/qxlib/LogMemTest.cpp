/*
 * Checks the log's sinks and trace switch, the block macro's entry and exit records, and the Mem
 * allocator's leak report and failure injection. A sink added with AddSink receives each record
 * until RemoveSink, and Log::c_bIsEnabled gates severity 0 lines only.
 */
#include "QXLibLog.h"
#include "QXLibMem.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(Log, TraceLinesOnlyWhileEnabled)
{
    std::vector<QXLib::LogRecord> seen;
    const int id = QXLib::Log::Instance()->AddSink([&](const QXLib::LogRecord& r) { seen.push_back(r); });
    // While disabled, the severity 0 line is dropped but the severity 2 line still reaches the
    // sink.
    QXLib::Log::c_bIsEnabled = false;
    QXLOG(0, "trace %d", 1);
    QXLOG(2, L"error %s", L"two");
    QXLib::Log::c_bIsEnabled = true;
    QXLOG(0, "trace %d", 3);
    QXLib::Log::c_bIsEnabled = false;
    QXLib::Log::Instance()->RemoveSink(id);

    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("error two", seen[0].text);
    EXPECT_EQ(2, seen[0].severity);
    // Only the base file name is recorded, not the full path.
    EXPECT_EQ("LogMemTest.cpp", seen[0].file);
    EXPECT_GT(seen[0].line, 0);
    EXPECT_EQ("trace 3", seen[1].text);
}

TEST(Log, BlockLogsEntryAndExit)
{
    QXTest::LogCapture log;
    { QXLOG_BLOCK("Loader"); }
    const auto records = log.Records();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("Enter Loader", records[0].text);
    EXPECT_EQ("Exit Loader", records[1].text);
}

TEST(Mem, LeakReportNamesTheAllocatingLine)
{
    auto* mem = QXLib::Mem::Instance();
    // Other allocations may already be live, so counts are compared with this snapshot.
    const int before = mem->GetNumAllocations();
    void* kept = mem->Alloc(24, "Owner.cpp", 77);
    void* freed = mem->Alloc(8, "Other.cpp", 5);
    mem->Free(freed);
    mem->Free(nullptr);

    QXTest::LogCapture log;
    // Returns the number of live blocks, here the earlier ones plus kept, and logs each one with
    // the file, line and size it was allocated with.
    EXPECT_EQ(before + 1, mem->LogMemoryLeaks());
    bool found = false;
    for (const auto& r : log.Records()) found |= (r.file == "Owner.cpp" && r.line == 77 && r.text.find("24 bytes") != std::string::npos);
    EXPECT_TRUE(found);
    mem->Free(kept);
    EXPECT_EQ(before, mem->GetNumAllocations());
}

TEST(Mem, InjectedFailureGivesAnInvalidPointerOnce)
{
    auto* mem = QXLib::Mem::Instance();
    // With 2, only the second allocation fails; the third succeeds again.
    mem->FailAllocationAfter(2);
    void* first = mem->Alloc(4, __FILE__, __LINE__);
    void* second = mem->Alloc(4, __FILE__, __LINE__);
    void* third = mem->Alloc(4, __FILE__, __LINE__);
    EXPECT_TRUE(QXLib::_IsValidPtr(first));
    EXPECT_FALSE(QXLib::_IsValidPtr(second));
    EXPECT_TRUE(QXLib::_IsValidPtr(third));
    mem->Free(first);
    mem->Free(third);
}
