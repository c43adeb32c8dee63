#pragma once
// The script's "tree" command: the window layer's dump of every window (Ce::WindowTreeText).

#include <string>

namespace QXFrontend {

// Must run on the thread that owns the windows. Writes through a temporary file; false with
// the reason.
bool WriteWindowTree(const std::string& hostPath, std::string& error);

} // namespace QXFrontend
