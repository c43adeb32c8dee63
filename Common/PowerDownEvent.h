#pragma once
// CPowerDownEvent: watches the system's power notifications on a thread of its own and, after a
// resume, posts "KVT_POWER_CYCLED" to every registered page window, newest first, each with its
// place in the sequence. The pages handle the message on the user-interface thread and call
// PreOnPowerCycled and PostOnPowerCycled around their own reaction: the first window in the
// sequence brings the hardware back up, the last one finishes the resume.
//
// The client list is shared between the watcher (Signal) and the user-interface thread
// (Register, UnRegister), so all three run under one mutex. Signal only posts.

#include <atomic>

#include "CeKernel.h"
#include "CeTypes.h"
#include "QXLibBuf.h"
#include "QXLibEvent.h"
#include "QXLibMutex.h"
#include "QXLibSingleton.h"
#include "QXLibThread.h"

class CWnd;

class CPowerDownEvent : public QXLib::ManagedSingleton, public QXLib::Thread {
public:
    // The first parameter of "KVT_POWER_CYCLED" (the second is 0).
    enum PowerCycleSeq { eSeqFirst = 0, eSeqLast = 1, eSeqOnly = 2, eSeqMiddle = 3 };

    // The longest the watcher goes without looking at an exit request.
    static constexpr std::uint32_t k_nPollMs = 250;

    // The system's power-notification queue, reached through the system library by name.
    class MessageQueue {
    public:
        static constexpr DWORD k_nBufferBytes = 1280;
        // Message, flags and length, and at least the end of the state name.
        static constexpr DWORD k_nMinRecordBytes = 16;

        MessageQueue();
        virtual ~MessageQueue();
        MessageQueue(const MessageQueue&) = delete;
        MessageQueue& operator=(const MessageQueue&) = delete;

        virtual bool IsValid() const { return m_hCoreDll != nullptr; }
        // The next notification within k_nPollMs, or null when none (or a short one) came.
        virtual const POWER_BROADCAST* Read();
        // Ends a Read in progress at once (a short record through a writer of our own).
        virtual void Wake();

    private:
        using PfnCloseMsgQueue = BOOL (*)(HANDLE);
        using PfnReadMsgQueue = BOOL (*)(HANDLE, LPVOID, DWORD, DWORD*, DWORD, DWORD*);
        using PfnWriteMsgQueue = BOOL (*)(HANDLE, LPVOID, DWORD, DWORD, DWORD);
        using PfnOpenMsgQueue = HANDLE (*)(HANDLE, HANDLE, MSGQUEUEOPTIONS*);
        using PfnCreateMsgQueue = HANDLE (*)(LPCWSTR, MSGQUEUEOPTIONS*);
        using PfnRequestPowerNotifications = HANDLE (*)(HANDLE, DWORD);
        using PfnStopPowerNotifications = BOOL (*)(HANDLE);

        bool Open();
        void Close();

        HANDLE m_hQueue = nullptr;
        HANDLE m_hWriter = nullptr;
        alignas(POWER_BROADCAST) BYTE m_abBuffer[k_nBufferBytes] = {};
        HANDLE m_hNotifications = nullptr;
        HMODULE m_hCoreDll = nullptr;
        PfnCloseMsgQueue m_pfnCloseMsgQueue = nullptr;
        PfnReadMsgQueue m_pfnReadMsgQueue = nullptr;
        PfnWriteMsgQueue m_pfnWriteMsgQueue = nullptr;
        PfnOpenMsgQueue m_pfnOpenMsgQueue = nullptr;
        PfnCreateMsgQueue m_pfnCreateMsgQueue = nullptr;
        PfnRequestPowerNotifications m_pfnRequestPowerNotifications = nullptr;
        PfnStopPowerNotifications m_pfnStopPowerNotifications = nullptr;
    };

    // Never null: falls back to a static instance when the singleton cannot be registered.
    static CPowerDownEvent* Instance();

    // The shared steps before and after a page's own power-cycle reaction.
    static void PreOnPowerCycled(int eSeq, CWnd* pWnd);
    static void PostOnPowerCycled(int eSeq, CWnd* pWnd);

    // Starts watching; the object stays usable for Register and UnRegister when that fails.
    CPowerDownEvent();
    ~CPowerDownEvent() override;

    virtual void Register(HWND hWnd);
    virtual void UnRegister(HWND hWnd);
    // Posts the power-cycle message to every registered window that still exists.
    virtual void Signal();
    // Stops the watcher: wakes its read, so it sees the request at once.
    virtual void ShutDown();
    virtual void EnableSignal() { m_bSignalEnabled = true; }
    virtual void DisableSignal() { m_bSignalEnabled = false; }
    virtual void DoPwrTransition(const POWER_BROADCAST& notification);
    virtual void DoResume(const POWER_BROADCAST& notification);
    virtual void DoPwrStatusChange(const POWER_BROADCAST& notification);
    virtual void DoPwrInfoChange(const POWER_BROADCAST& notification);
    virtual bool Startup();

protected:
    unsigned ThreadFnc() override;

private:
    void WatchOnce();
    void Dispatch(const POWER_BROADCAST& notification);
    // The alternative hardware simulates a resume while four digit keys are held together.
    void CheckFakeResume();

    QXLib::Array<HWND> m_ahClients;
    QXLib::Mutex m_mtxClients;
    std::atomic<bool> m_bSignalEnabled{true};
    MessageQueue m_queue;
    QXLib::Event m_evtResume;
};
