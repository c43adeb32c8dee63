/*
 * Collects the engine's data blocks for one run: each block is copied under a lock as it arrives
 * on the streamer thread, and an atomic done flag is raised once the wanted count is reached, so
 * the polling thread can read the count and the flag at any time and the blocks once done.
 */
#include "KlvStreamer.h"

#include "QXLibLog.h"
#include "QXWinTypes.h"

KlvStreamer::KlvStreamer()
{
    SetSmartPtrLabel("KlvStreamer::KlvStreamer");
    m_arrBlocks.SetDebugLabel("KlvStreamer::m_arrBlocks");
}

KlvStreamer::~KlvStreamer()
{
    // The thread must not reach this object's members while they go.
    StopRun();
    // Taken after StopRun so no block is appended while the list is emptied.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_arrBlocks.RemoveAll();
}

void KlvStreamer::ProcessCurrentBlock(QXAqe::Data* pData)
{
    if (pData) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The copy is stored before the base class sees the block.
        if (!m_arrBlocks.Append(*pData))
            QXLOG_VERIFY();
    }
    QXAqe::Streamer::ProcessCurrentBlock(pData);
}

bool KlvStreamer::NeedsMoreBlocks(int blockIndex, int wanted)
{
    // blockIndex counts from 0: with wanted 4, the call for index 3 sets done.
    const bool done = blockIndex + 1 >= wanted;
    // Stored before the signal so a thread woken by it reads done as true.
    m_bDone.store(done, std::memory_order_release);
    if (done)
        QXAqe::Streamer::SignalStreamerIsDone();
    return !done;
}

bool KlvStreamer::IsStreamerDone()
{
    return m_bDone.load(std::memory_order_acquire);
}

int KlvStreamer::GetNumBlocks()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrBlocks.GetNumElements();
}

QXAqe::Data& KlvStreamer::GetBlock(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrBlocks[index];
}
