#pragma once
// Shared pieces of the window manager's tests, on its own calls alone: a fixture on the
// virtual clock, a window that records its messages, and a scripted keypad.

#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "CeHost.h"
#include "CeInput.h"
#include "CeScriptedInput.h"
#include "CeWinApi.h"

namespace CeTest {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the message loop until WM_QUIT; returns its code.
    int RunLoop();
    // Dispatches everything that is ready now (no waiting).
    void Drain();
};

// A window of the recording class: every message it gets is kept, and a hook may act on it.
// The window is destroyed with the object when it is still there.
class RecordingWindow {
public:
    RecordingWindow() = default;
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    BOOL CreateTop(int x = 0, int y = 0, int w = 100, int h = 100, DWORD exStyle = 0, HWND owner = nullptr);
    BOOL CreateChild(HWND parent, int id, RECT rect = RECT{0, 0, 10, 10}, DWORD style = WS_VISIBLE);
    int Count(UINT message) const;

    HWND hwnd = nullptr; // null once the window is gone
    std::vector<UINT> messages;
    std::vector<WPARAM> params;
    std::function<void(UINT message, WPARAM wParam)> onMessage;

    // The window procedure of the recording class.
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    BOOL Create(DWORD exStyle, DWORD style, RECT rect, HWND parent, int id);
};

// A keypad script that ends the loop (WM_QUIT 99) once it has been played.
class ScriptSource : public Ce::ScriptedInputSource {
public:
    ScriptSource() { QuitWhenDone(99); }
};

} // namespace CeTest
