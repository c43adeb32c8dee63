#pragma once
// Keypad input. Input is pulled by whichever message loop runs on the UI thread, so a nested
// modal loop gets the keys exactly as the main loop would, interactively or headless.
// The front ends implement InputSource; keybd_event feeds the same input queue.

#include <cstdint>
#include <functional>
#include <memory>

#include "CeTypes.h"

namespace Ce {

struct InputEvent {
    BYTE vk = 0;
    bool down = true;
    BYTE scan = 0;
    DWORD_PTR extraInfo = 0;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // The next input event when one is ready now. Never blocks.
    virtual bool Poll(InputEvent& event) = 0;
    // The loop has nothing to do for up to timeoutMs (QXLib::k_nInfinite: no timer pending).
    // Return when input may be ready, when time has moved on, or as soon as woken() holds
    // (a message was posted from another thread). A headless source advances the virtual clock
    // here; an interactive one waits for the host's events. The default waits on the clock.
    virtual void Idle(std::uint32_t timeoutMs, const std::function<bool()>& woken);
};

// The source the UI thread's loops pull from (null: keybd_event only).
void SetInputSource(std::shared_ptr<InputSource> source);
std::shared_ptr<InputSource> GetInputSource();

// The thread whose loops receive input. By default the first thread that creates a window.
void SetUiThread();
bool IsUiThread();

} // namespace Ce
