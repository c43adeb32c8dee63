#pragma once
// QXDlgDataAcqRun: what a measuring page shares with its acquisition worker, and the worker's
// own steps. Page and worker both hold it, so a retired worker that outlives its page (it did
// not end within the stop time) still finds everything it touches; the page itself it reaches
// only through Page(), which is empty once the page has gone.
//
// The range mode, the channel count and the ranges are set by the page before a worker starts
// and only read by the worker; the page never writes them while a worker is alive.

#include "QXDlgDataAcq.h"
#include "QXLibBuf.h"
#include "QXLibEvent.h"
#include "QXLibMutex.h"
#include "QXLibPlat.h"

#include <atomic>
#include <cstdint>

class QXDlgDataAcqRun {
public:
    using Message = QXDlgDataAcq::DAQ_MSG;

    explicit QXDlgDataAcqRun(QXDlgDataAcq* page) : m_pPage(page) {}

    // The worker's whole run (the thread's body).
    void Work();

    bool IsAcquiring() const { return m_nRunning.load() != 0; }
    // The page's window gets the worker's messages.
    void SetWindow(HWND hWnd) { m_hWnd = hWnd; }
    // The page goes: the worker no longer calls it.
    void DetachPage();

    std::atomic<int> m_nRunning{0};
    std::atomic<std::uint32_t> m_nGeneration{0};
    QXLib::Event m_evtHandshake{nullptr, 1, 0};
    std::atomic<std::uint32_t> m_nSleepTime{0};
    std::atomic<int> m_nWorkersAlive{0};
    int m_nRangeMode = QXDlgDataAcq::eRangeContinuous;
    int m_nChannels = 0;
    QXLib::Array<int> m_arrInputRanges;

private:
    bool RunAcquisition(std::uint32_t generation, bool& engineStarted);
    bool ApplyInputRanges(bool reset, std::uint32_t generation);
    void CheckAcqState(Message& message);
    bool SendMsgToDialog(Message message, std::uint32_t generation);
    bool ClearRunning(std::uint32_t generation);
    void NotifyFmaxAdjusted(int newMaxOrder);

    std::atomic<HWND> m_hWnd{nullptr};
    QXLib::LedIfc m_leds;
    QXLib::Mutex m_pageLock; // held while the worker calls the page and while the page detaches
    QXDlgDataAcq* m_pPage;
};
