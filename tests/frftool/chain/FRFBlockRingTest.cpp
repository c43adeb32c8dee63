/*
 * Tests FRFBlockRing, which holds recent sample blocks for each role and is fed one block at a
 * time. Callers fill CurrentBlock and then call OnBlock with a threshold, which reports no hit, a
 * hit still collecting, or a complete hit. Once a hit is complete, CreateTargetBlocks copies a
 * target-length run for each role, placed so the trigger sample lands at the pre-trigger index.
 * Setup takes the block size, the target size and the ring length, and rejects rings of 0 or of
 * more than 65 blocks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FRFBlockRing.h"

namespace {

// Feeds a continuous force stream through the ring block by block (the other roles carry the
// sample index) and returns the target blocks of the first completed hit.
struct Fed {
    bool complete = false;
    int blocksFed = 0;
    std::vector<double> force, index;
};

// Any tail shorter than a block is never fed. Feeding stops at the first complete hit, leaving
// later hits unseen.
Fed Feed(FRFBlockRing& ring, const std::vector<double>& stream, double threshold)
{
    Fed fed;
    const int B = ring.GetBlockSamples();
    for (std::size_t start = 0; start + B <= stream.size(); start += B) {
        for (int i = 0; i < B; ++i) {
            ring.CurrentBlock(FRFBlockRing::k_nHammerRole)[i] = stream[start + i];
            ring.CurrentBlock(0)[i] = static_cast<double>(start + i);
        }
        ++fed.blocksFed;
        if (ring.OnBlock(threshold) == FRFBlockRing::eHitComplete) {
            fed.force.assign(ring.GetTargetSamples(), -1.0);
            fed.index.assign(ring.GetTargetSamples(), -1.0);
            // The array is indexed by role: role 0 gets the sample indices, role 3 gets the force,
            // and roles 1 and 2 get no buffer.
            double* targets[4] = {fed.index.data(), nullptr, nullptr, fed.force.data()};
            ring.CreateTargetBlocks(targets);
            fed.complete = true;
            return fed;
        }
    }
    return fed;
}

} // namespace

TEST(FRFBlockRing, TargetBlockPutsTheTriggerAtThePreTrigger)
{
    // Blocks of 256, targets of 1024 (pre-trigger 102), a ring of 5; hits at various places.
    for (int hitAt : {700, 1000, 1023, 1024, 1025, 2000, 3333}) {
        FRFBlockRing ring;
        ASSERT_TRUE(ring.Setup(256, 1024, 5));
        std::vector<double> stream(8192, 0.0);
        stream[hitAt] = 5.0;
        const Fed fed = Feed(ring, stream, 1.0);
        ASSERT_TRUE(fed.complete) << hitAt;
        EXPECT_EQ(fed.force[102], 5.0) << hitAt;
        EXPECT_EQ(fed.index[0], hitAt - 102.0) << hitAt;
        EXPECT_EQ(fed.index[1023], hitAt - 102.0 + 1023) << hitAt;
    }
}

TEST(FRFBlockRing, HitBeforeTheOldestBlockStartsWithZeros)
{
    FRFBlockRing ring;
    ASSERT_TRUE(ring.Setup(256, 1024, 5));
    std::vector<double> stream(4096, 0.0);
    // 102 pre-trigger samples minus the 40 held gives 62 filler zeros. Target index 62 is then
    // real sample 0, whose index is also 0, and index 63 is sample 1.
    stream[40] = 5.0; // only 40 samples before it were ever held
    const Fed fed = Feed(ring, stream, 1.0);
    ASSERT_TRUE(fed.complete);
    EXPECT_EQ(fed.force[102], 5.0);
    for (int i = 0; i < 62; ++i)
        ASSERT_EQ(fed.index[i], 0.0) << i;
    EXPECT_EQ(fed.index[62], 0.0);
    EXPECT_EQ(fed.index[63], 1.0);
}

TEST(FRFBlockRing, RingMovesOnlyWhenABlockEndsWithoutAHit)
{
    FRFBlockRing ring;
    ASSERT_TRUE(ring.Setup(256, 300, 3));
    std::vector<double> quiet(256, 0.0);
    std::copy(quiet.begin(), quiet.end(), ring.CurrentBlock(3));
    EXPECT_EQ(ring.OnBlock(1.0), FRFBlockRing::eNoHit);
    EXPECT_EQ(ring.GetPosition(), 1);
    ring.CurrentBlock(3)[200] = 2.0; // needs one more block
    EXPECT_EQ(ring.OnBlock(1.0), FRFBlockRing::eCollecting);
    EXPECT_EQ(ring.GetPosition(), 2);
    EXPECT_TRUE(ring.IsHitPending());
    std::copy(quiet.begin(), quiet.end(), ring.CurrentBlock(3));
    EXPECT_EQ(ring.OnBlock(1.0), FRFBlockRing::eHitComplete);
    EXPECT_EQ(ring.GetPosition(), 2); // the completing block stays in place
    // Abandoning clears the pending hit. The next quiet block then moves the position from 2 to 3,
    // which wraps a ring of three.
    ring.AbandonPendingHit();
    EXPECT_FALSE(ring.IsHitPending());
    EXPECT_EQ(ring.OnBlock(1.0), FRFBlockRing::eNoHit);
    EXPECT_TRUE(ring.HasWrapped());
}

TEST(FRFBlockRing, RefusesRingsBeyondItsSize)
{
    FRFBlockRing ring;
    // 65 is the largest ring allowed. Zero is refused like 66.
    EXPECT_FALSE(ring.Setup(256, 1024, 66));
    EXPECT_FALSE(ring.Setup(256, 1024, 0));
    EXPECT_TRUE(ring.Setup(256, 1024, 65));
}
