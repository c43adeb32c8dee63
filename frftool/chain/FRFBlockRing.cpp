/*
 * Holds recent acquisition blocks for each role in a ring and turns a hammer hit into fixed-length
 * target blocks. Setup sizes the ring. OnBlock searches the current slot's hammer block for a
 * trigger, then counts down the post-trigger blocks still needed, advancing the slot each time.
 * CreateTargetBlocks copies from the recorded start across the ring's wrap.
 */
#include "FRFBlockRing.h"

#include <algorithm>

#include "QXLibLog.h"

bool FRFBlockRing::Setup(int blockSamples, int targetSamples, int ringLength)
{
    // Sizes are cleared first, so a failed Setup leaves a ring that OnBlock treats as empty.
    m_nBlock = m_nTarget = m_nRing = 0;
    if (blockSamples < 1 || targetSamples < 1 || ringLength < 1 || ringLength > k_nMaxBlocks)
        return false;
    m_nBlock = blockSamples;
    m_nTarget = targetSamples;
    m_nRing = ringLength;
    m_nPosition = 0;
    m_bWrapped = false;
    m_nPostTriggerBlocks = 0;
    for (auto& ring : m_aBlocks)
        ring.assign(static_cast<std::size_t>(ringLength), std::vector<double>(static_cast<std::size_t>(blockSamples), 0.0));
    return true;
}

void FRFBlockRing::Advance()
{
    if (++m_nPosition >= m_nRing) {
        m_bWrapped = true;
        m_nPosition = 0;
    }
}

FRFBlockRing::BlockResult FRFBlockRing::OnBlock(double threshold)
{
    if (m_nRing < 1)
        return eNoHit;
    if (m_nPostTriggerBlocks > 0) {
        QXLOG(0, "Continuing acquisition for a hit");
        // Example: a countdown of 2 returns collecting for the trigger block and the block after
        // it, and complete for the third, without advancing, so the last block stays current.
        if (--m_nPostTriggerBlocks < 1) {
            QXLOG(0, "All blocks required for one hit now acquired");
            return eHitComplete;
        }
        Advance();
        return eCollecting;
    }
    const int t = FRFHit::FindTrigger(CurrentBlock(k_nHammerRole), m_nBlock, threshold);
    if (t < 0) {
        Advance();
        return eNoHit;
    }
    QXLOG(0, "Hit detected");
    m_start = FRFHit::CalcPostTrigger(t, m_nBlock, m_nTarget, m_nPosition, m_nRing, m_bWrapped);
    // A hit can wait for at most the blocks the ring holds besides the current one.
    m_nPostTriggerBlocks = std::min(m_start.postTriggerBlocks, m_nRing - 1);
    if (m_nPostTriggerBlocks > 0) {
        Advance();
        return eCollecting;
    }
    QXLOG(0, "All blocks required for one hit now acquired");
    return eHitComplete;
}

void FRFBlockRing::CreateTargetBlocks(double* const targets[k_nRoles]) const
{
    // The zero fill is capped at the target length. The rest is copied from the start block and
    // offset, wrapping to block 0 after the last ring slot, and null target pointers are skipped.
    const int zeros = std::min(m_start.zeroFill, m_nTarget);
    for (int role = 0; role < k_nRoles; ++role) {
        if (targets[role])
            std::fill(targets[role], targets[role] + zeros, 0.0);
    }
    int block = m_start.startBlock;
    int offset = m_start.startOffset;
    for (int i = zeros; i < m_nTarget; ++i) {
        for (int role = 0; role < k_nRoles; ++role) {
            if (targets[role])
                targets[role][i] = m_aBlocks[role][block][offset];
        }
        if (++offset >= m_nBlock) {
            offset = 0;
            block = (block + 1) % m_nRing;
        }
    }
}
