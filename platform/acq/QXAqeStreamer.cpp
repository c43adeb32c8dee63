/*
 * Runs a worker thread that pulls one block for each attached parameter set, in order, from a
 * BlockSource and counts the blocks processed. Start needs an attached source, at least one Params
 * element and no running thread, and the Attach calls are refused while the thread runs. Pause and
 * Resume flip a flag that the loop polls every 10 ms between blocks. The loop also keeps an
 * average time per block for TimeRemaining, and on every exit tells the source whether a block
 * failed.
 */
#include "QXAqeStreamer.h"

#include "QXLibClock.h"

namespace QXAqe {

Streamer::Streamer()
{
    SetSmartPtrLabel("QXAqe::Streamer");
    m_arrParams.SetDebugLabel("QXAqe::Streamer::m_arrParams");
}

Streamer::~Streamer()
{
    StopRun();
}

void Streamer::StopRun()
{
    StopThread(0, QXLib::k_nInfinite);
}

bool Streamer::AttachParams(const QXLib::Array<QXLib::SmartPtr<Params>>& params)
{
    if (IsThreadRunning())
        return false;
    m_arrParams = params;
    return m_arrParams.GetNumElements() == params.GetNumElements();
}

bool Streamer::AttachFifo(BlockSource* source)
{
    if (IsThreadRunning())
        return false;
    m_pSource = source;
    return source != nullptr;
}

bool Streamer::Start()
{
    if (IsThreadRunning() || !m_pSource || m_arrParams.GetNumElements() < 1 || !IsStreamerReady())
        return false;
    m_bAborted = false;
    m_bPaused = false;
    m_bDone.store(false, std::memory_order_release);
    m_bStarted = true;
    return StartThread();
}

bool Streamer::Stop()
{
    m_bPaused = false;
    return StopThread(0, QXLib::k_nInfinite);
}

bool Streamer::Pause()
{
    if (!IsThreadRunning())
        return false;
    m_bPaused = true;
    return true;
}

bool Streamer::Resume()
{
    const bool was = m_bPaused.exchange(false);
    return was;
}

double Streamer::TimeRemaining() const
{
    const int left = m_arrParams.GetNumElements() - m_nProcessed.load();
    return left > 0 ? left * m_dSecondsPerBlock.load() : 0.0;
}

void Streamer::ProcessCurrentBlock(Data* /*pData*/)
{
    ++m_nProcessed;
}

bool Streamer::NeedsMoreBlocks(int blockIndex, int wanted)
{
    // With 3 blocks wanted, indexes 0 and 1 ask for more and index 2 ends the run.
    return blockIndex + 1 < wanted;
}

bool Streamer::OpenStreamer()
{
    m_nProcessed = 0;
    return true;
}

void Streamer::CloseStreamer() {}

bool Streamer::AppendData(Data* pData, int blockIndex, int wanted)
{
    ProcessCurrentBlock(pData);
    return NeedsMoreBlocks(blockIndex, wanted);
}

bool Streamer::IsStreamerReady()
{
    return true;
}

void Streamer::SignalStreamerIsDone()
{
    m_bDone.store(true, std::memory_order_release);
}

unsigned Streamer::ThreadFnc()
{
    // If OpenStreamer fails, no block is read, but CloseStreamer and OnRunEnded still run.
    bool aborted = !OpenStreamer();
    const int count = m_arrParams.GetNumElements();
    const std::uint64_t start = QXLib::Clock::GetTickCount64();
    for (int i = 0; i < count && !aborted && !IsExitRequested(); ++i) {
        while (m_bPaused && !IsExitRequested())
            WaitForExitRequest(10);
        if (IsExitRequested())
            break;
        Data block;
        // A failed acquisition ends the run as aborted, while AppendData returning false ends it
        // normally.
        if (!m_pSource->AcquireBlock(m_arrParams[i], i, count, block)) {
            aborted = true;
            break;
        }
        // Average wall time per block since the loop began: 4 blocks in 2000 ms give 0.5 s each.
        m_dSecondsPerBlock = (QXLib::Clock::GetTickCount64() - start) / 1000.0 / (i + 1);
        if (!AppendData(&block, i, count))
            break;
    }
    CloseStreamer();
    m_bAborted = aborted;
    m_pSource->OnRunEnded(aborted);
    return aborted ? 1u : 0u;
}

} // namespace QXAqe
