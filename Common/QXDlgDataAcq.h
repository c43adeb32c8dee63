#pragma once
// QXDlgDataAcq: the base of every page that runs the acquisition engine. A worker thread
// ("QXDlgDataAcq::StartAcquisition") sets the input ranges, starts the engine and hands each
// acquisition event to the page as WM_DATAACQ_MSG; the page handles it on the UI thread
// (HandleDataAcqMsg, which returns the worker's pause) and answers with WM_DATAACQ_MSG_DONE,
// which releases the worker. At most one message is in flight.
//
// Runs carry a generation (the word parameter of both messages): an answer to a message of an
// earlier run never releases the worker of a later one. Every wait of the worker also ends on
// a stop; every way out of a run clears the running flag, stops the engine when it was started
// and switches the LEDs off; a run that fails on its own (not stopped by the page) tells the
// page with eDAQ_MSG_DSP_ERROR first. A worker is never killed: one that does not end is
// retired and the next start fails until it has ended. The worker's side lives in
// QXDlgDataAcqRun, which it shares with the page, so that it never touches a page that has gone.
//
// Also here: the input-range modes, range doubling on clipping (one-shot mode), the order
// tracking Fmax check, the acquisition LEDs and the headphone output with its keys and
// caption item.

#include "AudioOutManager.h"
#include "QXLibBuf.h"
#include "QXLibEvent.h"
#include "QXLibPlat.h"
#include "ToolDialog.h"

#include <atomic>
#include <cstdint>
#include <memory>

class QXThread;
class QXDlgDataAcqRun;

class QXDlgDataAcq : public ToolDialog {
public:
    enum DAQ_MSG : int {
        eDAQ_MSG_AUTORANGING = 0,
        eDAQ_MSG_ICP_ERROR = 1,
        eDAQ_MSG_DSP_ERROR = 2,
        eDAQ_MSG_START = 3,
        eDAQ_MSG_START_DAQ = 4,
        eDAQ_MSG_ACQUIRING = 5,
        eDAQ_MSG_DATA_READY = 6,
        eDAQ_MSG_CLIPPING = 7,
    };
    enum InputRangeMode : int { eRangeContinuous = 0, eRangeOneShot = 1, eRangeFixed = 2 };
    static constexpr UINT WM_DATAACQ_MSG = 0x3733;
    static constexpr UINT WM_DATAACQ_MSG_DONE = 0x3734;
    static constexpr int k_nDefaultInputRange = 2000;
    static constexpr std::uint32_t k_nStopWaitMs = 2000;

    QXDlgDataAcq(UINT templateId, int extra, CWnd* parent, DLG_MODE mode);
    ~QXDlgDataAcq() override;

    bool StartAcquisition(int rangeMode, int channels, QXLib::Array<int>& ranges);
    bool StartAcquisition();
    void StopAcquisition();
    bool IsAcquiring() const;

    // Overrides of the page base.
    void PrintScreen() override;
    void OnDigitButton(int digit) override;
    void OnArrowLeft() override;
    void OnArrowRight() override;
    void OnArrowUp() override;
    void OnArrowDown() override;
    void CreateCaptionItems() override;
    void ConfigureActiveCaptionItems() override;
    void EnableMemoryDebug(bool on) override;
    void SetCaption(const wchar_t* text) override;
    void OnPowerCycled() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The page's reaction to one worker message, on the UI thread; returns the worker's pause
    // in ms before its next step.
    virtual std::uint32_t HandleDataAcqMsg(DAQ_MSG message) = 0;
    virtual void LeaveDialog(bool forced) = 0;
    // Called on the worker after it lowered the order-tracking Fmax.
    virtual void OnFmaxAdjusted(int) {}
    virtual void EnableAudioControl();
    virtual void DisableAudioControl();
    virtual bool IsAudioControlActive();
    virtual bool IsHeadphoneUiSuppressed() { return false; }
    virtual QXLib::Str GetAudioInfoText();

    void ApplyHeadphoneOutput();
    AudioOutManager& GetAudioOut() { return *m_pAudioOut; }
    int GetRangeMode() const { return m_nRangeMode; }
    const QXLib::Array<int>& GetInputRanges() const { return m_arrInputRanges; }
    // The generation of the current (or last) run.
    std::uint32_t GetRunGeneration() const;

    // Order tracking: true with the new maximum order when the engine's Fmax reaches 20 kHz.
    static bool CheckOrderFmax(int channels, int& newMaxOrder);

protected:
    LRESULT OnDataAcqMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnDataAcqMsgDone(WPARAM wParam, LPARAM lParam);

private:
    static unsigned ThreadEntry(void* param);

    // Shared with the worker (QXDlgDataAcqRun.h): it outlives the page while a retired
    // worker still runs.
    std::shared_ptr<QXDlgDataAcqRun> m_pRun;
    int m_nRangeMode = eRangeContinuous;
    int m_nChannels = 0;
    QXThread* m_pWorker = nullptr;
    QXLib::Array<int> m_arrInputRanges;
    int m_nExtra;
    std::unique_ptr<AudioOutManager> m_pAudioOut;
    bool m_bAudioControl = true;
    int m_nHeadphoneDisplayMode;
};
