#pragma once
// KlvStreamer: collects the blocks of one acceptance-check acquisition. The engine calls
// ProcessCurrentBlock and NeedsMoreBlocks on the streamer's own thread; the page polls
// IsStreamerDone and GetNumBlocks from its thread and reads the blocks once done. The block
// list is guarded by a lock and the done flag is an atomic (release on the engine's side,
// acquire on the page's), so a done streamer's blocks are completely visible.

#include <atomic>
#include <mutex>

#include "QXAqeData.h"
#include "QXAqeStreamer.h"
#include "QXLibBuf.h"

class KlvStreamer : public QXAqe::Streamer {
public:
    KlvStreamer();
    ~KlvStreamer() override;
    KlvStreamer(const KlvStreamer&) = delete;
    KlvStreamer& operator=(const KlvStreamer&) = delete;

    // Keeps a copy of the block, then lets the base count it.
    void ProcessCurrentBlock(QXAqe::Data* pData) override;
    // Done once the block with index wanted - 1 (or any, for wanted <= 1) has arrived.
    bool NeedsMoreBlocks(int blockIndex, int wanted) override;
    bool IsStreamerReady() override { return true; }
    bool IsStreamerDone() override;

    virtual int GetNumBlocks();
    // A stored block; an index outside the list gets the list's out-of-range element.
    virtual QXAqe::Data& GetBlock(int index);

private:
    std::mutex m_mutex; // guards m_arrBlocks
    QXLib::Array<QXAqe::Data> m_arrBlocks;
    std::atomic<bool> m_bDone{false};
};
