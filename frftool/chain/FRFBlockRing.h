#pragma once
// The ring of the latest acquisition blocks of the four input roles (responses 0 to 2, then
// the hammer) and the assembly of a hit's target blocks from it: the hammer block is searched
// for the trigger, the blocks after the hit are awaited, and the target block is cut with its
// pre-trigger, across block and ring boundaries. The ring moves only when a block ends without
// completing a hit. Buffers are made by Setup.

#include <vector>

#include "FRFHitDetection.h"

class FRFBlockRing {
public:
    static constexpr int k_nRoles = 4;      // responses 0 .. 2, hammer
    static constexpr int k_nHammerRole = 3;
    static constexpr int k_nMaxBlocks = 65;

    enum BlockResult {
        eNoHit,       // no trigger in this block (the ring moved on)
        eCollecting,  // a hit waits for its later blocks (the ring moved on)
        eHitComplete, // the target blocks can be cut now
    };

    // B block samples, T target samples, R ring blocks (2 .. 65 for hits, 1 for continuous).
    bool Setup(int blockSamples, int targetSamples, int ringLength);
    int GetBlockSamples() const { return m_nBlock; }
    int GetTargetSamples() const { return m_nTarget; }
    int GetRingLength() const { return m_nRing; }
    int GetPosition() const { return m_nPosition; }
    bool HasWrapped() const { return m_bWrapped; }
    bool IsHitPending() const { return m_nPostTriggerBlocks > 0; }

    // The block at the current position, to be filled with the new samples.
    double* CurrentBlock(int role) { return m_aBlocks[role][m_nPosition].data(); }
    const double* CurrentBlock(int role) const { return m_aBlocks[role][m_nPosition].data(); }

    // After the current block was filled: the hit state with the force threshold.
    BlockResult OnBlock(double threshold);
    // Cuts the target blocks of the completed hit (one per role; null skips a role).
    void CreateTargetBlocks(double* const targets[k_nRoles]) const;
    // Drops a hit still waiting for blocks (a block went by unprocessed).
    void AbandonPendingHit() { m_nPostTriggerBlocks = 0; }
    void Advance();

private:
    int m_nBlock = 0;
    int m_nTarget = 0;
    int m_nRing = 0;
    int m_nPosition = 0;
    bool m_bWrapped = false;
    int m_nPostTriggerBlocks = 0;
    FRFHit::TargetStart m_start;
    std::vector<std::vector<double>> m_aBlocks[k_nRoles];
};
