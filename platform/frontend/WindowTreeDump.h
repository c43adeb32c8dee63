#pragma once
// A text dump of every window, for tests to assert on. One line a window, children indented
// by two blanks under their parent, top-level windows and siblings from bottom to top:
//   CLASS object=TYPE id=N text="..." rect=L,T,R,B visible|hidden enabled|disabled [focus]
// CLASS is the window class, TYPE the class of the attached window object (when there is
// one), rect the window's screen rectangle. Texts are UTF-8; line breaks, tabs, quotes and backslashes
// are escaped with a backslash.

#include <string>

namespace QXFrontend {

// Must run on the thread that owns the windows.
std::string DumpWindowTree();
// Writes the dump through a temporary file; false with the reason.
bool WriteWindowTree(const std::string& hostPath, std::string& error);

} // namespace QXFrontend
