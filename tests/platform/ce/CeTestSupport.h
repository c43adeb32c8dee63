#pragma once
// Shared pieces of the window-layer tests: a fixture on the virtual clock, a window that
// records its messages, and a scripted keypad.

#include <deque>
#include <gtest/gtest.h>
#include <vector>

#include "CWnd.h"
#include "CeHost.h"
#include "CeInput.h"
#include "CeScriptedInput.h"

namespace CeTest {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the loop until WM_QUIT; returns its code.
    int RunLoop();
    // Dispatches everything that is ready now (no waiting).
    void Drain();
};

// Records every message it gets.
class RecordingWnd : public CWnd {
public:
    std::vector<UINT> messages;
    std::vector<WPARAM> params;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        params.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const;
    BOOL CreateTop(int x = 0, int y = 0, int w = 100, int h = 100);
};

// A keypad script that ends the loop (WM_QUIT 99) once it has been played.
class ScriptSource : public Ce::ScriptedInputSource {
public:
    ScriptSource() { QuitWhenDone(99); }
};

} // namespace CeTest
