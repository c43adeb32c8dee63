#pragma once
// Message pumping for window tests: what the main loop does, without waiting.
// Header-only so that only tests that link the window layer need it.

#include "CeLoop.h"
#include "CeWinApi.h"

namespace QXTest {

// Handles every message ready now through the pre-translation chain; a quit message is put
// back for the outer loop and ends the pump.
inline void PumpMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (!Ce::PreTranslateChain(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

// One key message to a window, through the pre-translation chain as the loop would send it.
inline void SendKeyMessage(HWND target, UINT message, UINT vk)
{
    MSG msg{};
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = vk;
    if (!Ce::PreTranslateChain(&msg))
        ::DispatchMessage(&msg);
}

} // namespace QXTest
