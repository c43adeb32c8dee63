#pragma once
// QXAqe::Streamer: runs one acquisition on its own thread and hands each finished block to
// the program. The engine attaches the parameter list and itself as the block source, then
// starts the streamer; the thread asks the source for one block per list entry, passes it to
// ProcessCurrentBlock and asks NeedsMoreBlocks (block index, wanted number) whether to go on.
// A program derives its streamer and overrides those two and IsStreamerDone.

#include <atomic>

#include "QXAqeData.h"
#include "QXAqeParams.h"
#include "QXLibBuf.h"
#include "QXLibSmartPtr.h"
#include "QXLibSmartPtrEnabled.h"
#include "QXLibThread.h"

namespace QXAqe {

// Where the streamer's blocks come from (the engine).
class BlockSource {
public:
    virtual ~BlockSource() = default;
    // Fills out with block index of count, taken with params; false ends the run as aborted.
    virtual bool AcquireBlock(const QXLib::SmartPtr<Params>& params, int index, int count, Data& out) = 0;
    // The run ended: all blocks taken, the streamer done, stopped, or aborted.
    virtual void OnRunEnded(bool aborted) = 0;
};

class Streamer : public QXLib::SmartPtrEnabled, private QXLib::Thread {
public:
    Streamer();
    ~Streamer() override;

    virtual bool AttachParams(const QXLib::Array<QXLib::SmartPtr<Params>>& params);
    virtual bool AttachFifo(BlockSource* source);
    // Starts the run on the streamer's thread; false when one runs or nothing is attached.
    virtual bool Start();
    // Ends the run and waits for the thread.
    virtual bool Stop();
    virtual bool Pause();
    virtual bool Resume();
    virtual bool IsStarted() const { return m_bStarted.load(); }
    virtual bool IsRunning() const { return IsThreadRunning(); }
    virtual bool IsPaused() const { return m_bPaused.load(); }
    // Everything wanted has arrived.
    virtual bool IsDone() { return IsStreamerDone(); }
    virtual bool IsAborted() const { return m_bAborted.load(); }
    // Seconds the remaining blocks will take, estimated from the blocks so far.
    virtual double TimeRemaining() const;

    // Called on the streamer's thread for each finished block; the base counts it.
    virtual void ProcessCurrentBlock(Data* pData);
    // Called after each block: true to go on. The base wants every list entry.
    virtual bool NeedsMoreBlocks(int blockIndex, int wanted);
    virtual bool OpenStreamer();
    virtual void CloseStreamer();
    // Passes one block on (ProcessCurrentBlock) and answers NeedsMoreBlocks.
    virtual bool AppendData(Data* pData, int blockIndex, int wanted);
    // Asked before a run starts (which also needs parameters and a source): false holds the
    // run back. The base is always ready.
    virtual bool IsStreamerReady();
    virtual bool IsStreamerDone() { return m_bDone.load(std::memory_order_acquire); }
    virtual void SignalStreamerIsDone();

    int GetNumProcessed() const { return m_nProcessed.load(); }

protected:
    // A derived streamer calls this first in its destructor, so the thread never calls into
    // a half-destroyed object.
    void StopRun();

private:
    unsigned ThreadFnc() override;

    QXLib::Array<QXLib::SmartPtr<Params>> m_arrParams;
    BlockSource* m_pSource = nullptr;
    std::atomic<bool> m_bStarted{false};
    std::atomic<bool> m_bPaused{false};
    std::atomic<bool> m_bAborted{false};
    std::atomic<bool> m_bDone{false};
    std::atomic<int> m_nProcessed{0};
    std::atomic<double> m_dSecondsPerBlock{0.0};
};

} // namespace QXAqe
