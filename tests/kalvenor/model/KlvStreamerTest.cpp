/*
 * KlvStreamer is checked as a streamer that keeps each processed engine block. It reports done
 * once the block at the wanted count arrives, serves the held blocks by index, and can be read
 * from another thread while the engine appends. The last test runs the engine singleton under a
 * virtual clock and resets its simulation before and after.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "KlvStreamer.h"
#include "QXAqeEngine.h"
#include "QXLibSmartPtr.h"
#include "TestSupport.h"

using namespace QXAqe;

TEST(KlvStreamer, DoneAfterTheWantedBlockHoldingACopyOfEach)
{
    QXLib::SmartPtr<KlvStreamer> s(new KlvStreamer);
    EXPECT_STREQ(s->GetSmartPtrLabel(), "KlvStreamer::KlvStreamer");
    for (int i = 0; i < 4; ++i) {
        Data d;
        d.m_nBlockIndex = i;
        ASSERT_TRUE(d.SetSpectrum(0, {double(i), 1.0}));
        s->ProcessCurrentBlock(&d);
        // With 4 wanted, blocks 0 .. 2 still need more. Block 3, the fourth, ends the stream, and
        // from then on both done flags hold.
        EXPECT_EQ(s->NeedsMoreBlocks(i, 4), i < 3) << i;
        EXPECT_EQ(s->IsStreamerDone(), i == 3);
        EXPECT_EQ(s->IsDone(), i == 3);
    }
    ASSERT_EQ(s->GetNumBlocks(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s->GetBlock(i).m_nBlockIndex, i);

    QXTest::LogCapture log;
    // Index 4 is past the four held blocks. It logs "out of range" and returns an element whose
    // block index is -1.
    EXPECT_EQ(s->GetBlock(4).m_nBlockIndex, -1); // the list's out-of-range element
    EXPECT_TRUE(log.Contains("out of range"));
}

TEST(KlvStreamer, AWantedCountOfOneOrLessEndsAfterTheFirstBlock)
{
    // Wanted counts of 1, 0 and -3 each stop the stream at block 0.
    for (int wanted : {1, 0, -3}) {
        KlvStreamer s;
        s.SetStaticAllocated();
        EXPECT_FALSE(s.NeedsMoreBlocks(0, wanted)) << wanted;
        EXPECT_TRUE(s.IsStreamerDone());
    }
}

TEST(KlvStreamer, PageReadsWhileTheEngineAppends)
{
    QXTest::VirtualClock clock;
    Engine* e = Engine::Instance();
    e->ResetSimulation();
    QXLib::Array<QXLib::SmartPtr<Params>> list;
    for (int i = 0; i < 12; ++i)
        list.Append(QXLib::SmartPtr<Params>(new Params));
    QXLib::SmartPtr<KlvStreamer> s(new KlvStreamer);
    ASSERT_TRUE(e->SetParams(list));
    ASSERT_TRUE(e->SetStreamer(QXLib::SmartPtr<Streamer>(s.Get())));

    // The page's thread: counts never go down, and done means every block is there.
    std::atomic<bool> stop{false};
    std::atomic<int> errors{0};
    // The thread reads done before the count. So if done is seen while fewer than 12 blocks are
    // held, an error is counted, as is any count lower than the one before.
    std::thread page([&] {
        int last = 0;
        while (!stop) {
            const bool done = s->IsStreamerDone();
            const int n = s->GetNumBlocks();
            if (n < last || (done && n != 12))
                ++errors;
            last = n;
        }
    });
    ASSERT_TRUE(e->Start(1));
    EXPECT_TRUE(QXTest::RunUntil([&] { return s->IsStreamerDone(); }));
    stop = true;
    page.join();
    e->Release();
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(s->GetNumBlocks(), 12);
    EXPECT_EQ(s->GetBlock(11).m_nBlockIndex, 11);
    // The engine is a singleton, so its simulation is reset for the tests that follow.
    e->ResetSimulation();
}
