#pragma once
// What the host (front end, tests) sets up around the window layer.

#include <functional>
#include <string>

#include "CeTypes.h"

namespace Ce {

// Screen size in pixels: the framebuffer's size (GetSystemMetrics SM_CXSCREEN / SM_CYSCREEN).
void SetScreenSize(int width, int height);

// The plain system message box (MessageBox): the host decides how it is shown and answered.
// Without a handler the text is logged as an error and the box answers IDOK.
using MessageBoxHandler = std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// Test seam: destroys every window still alive, empties queues, timers, input, focus and
// modal state, and forgets the UI thread. Registered messages and classes stay.
void ResetForTests();

// Number of live windows (tests use it to find leaks).
int GetWindowCount();

// The innermost modal dialog open now, or null.
HWND GetOpenModalDialog();

// A text dump of every window, for tests and the script's "tree" command. One line a window,
// children indented by two blanks under their parent, top-level windows and siblings from
// bottom to top:
//   CLASS object=TYPE id=N text="..." rect=L,T,R,B visible|hidden enabled|disabled [focus]
// TYPE is the class of the attached window object (when there is one). UTF-8; line breaks,
// tabs, quotes and backslashes in texts are escaped with a backslash. Run it on the UI thread.
std::string WindowTreeText();

} // namespace Ce
