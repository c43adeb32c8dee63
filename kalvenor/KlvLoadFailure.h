#pragma once
// The message for a setup (".ccs") or results (".ccr") file that could not be read. Both
// kinds share it, so it names the file; a file of another version says so.

#include "QXLibStr.h"

namespace Kalvenor {

class KlvLoadFailure {
public:
    // The text for a reader's result code (2 and 3: another version) and the file's path.
    static QXLib::Str Text(int result, const QXLib::Str& path);
    // Shows it over the program's view with a single OK button.
    static void Show(int result, const QXLib::Str& path);
};

} // namespace Kalvenor
