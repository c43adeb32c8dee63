#pragma once
// The headless front end: the input source of the UI thread's message loops on the virtual
// clock. Whenever a loop has nothing left to do (every message handled, the screen painted,
// no timer due) it runs the next script command: keys are handed out one event at a time,
// each after the program settled from the one before; a wait lets virtual time pass, every
// thread running at its own deadlines. When the script ends
// (or fails) the program is asked to quit. The clock takes turns among the program's threads
// (QXLibClock.h), so "settled" means every other thread waits, whatever the machine's load.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "CeInput.h"
#include "ScriptPlayer.h"

namespace QXFrontend {

class HeadlessRunner : public Ce::InputSource, private ScriptHost {
public:
    explicit HeadlessRunner(ScriptPlayer& player, DeviceControls& device);

    bool Poll(Ce::InputEvent& event) override;
    void Idle(std::uint32_t timeoutMs, const std::function<bool()>& woken) override;

    // The program was asked to quit because the script ended or failed.
    bool HasAskedToQuit() const { return m_quitAsked; }
    // The script ended while a dialog waited for an answer; its title or text, else empty.
    bool EndedInDialog() const { return m_bEndedInDialog; }
    const std::string& OpenDialogText() const { return m_openDialogText; }

private:
    void SendKey(UINT vk, bool down) override;
    bool TakeShot(const std::string& hostPath, std::string& error) override;

    void StepWait(std::uint32_t timeoutMs, const std::function<bool()>& woken);
    void AskToQuit(std::uint32_t timeoutMs, const std::function<bool()>& woken);

    ScriptPlayer& m_player;
    DeviceControls& m_device;
    std::deque<Ce::InputEvent> m_keys;
    bool m_keyReady = false;
    std::uint64_t m_waitLeft = 0;
    bool m_quitAsked = false;
    bool m_bEndedInDialog = false;
    std::string m_openDialogText;
    int m_idleAfterQuit = 0;
};

} // namespace QXFrontend
