#pragma once
// Shared pieces of the class library's tests: the window manager's fixture run through the
// class library's loops, a window object that records its messages, and the scripted keypad.

#include <vector>

#include "CWnd.h"
#include "CeTestSupport.h"

namespace AfxTest {

class WindowTest : public CeTest::WindowTest {
protected:
    // The loops of the class library: messages go through the pre-translation chain.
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

using CeTest::ScriptSource;

} // namespace AfxTest
