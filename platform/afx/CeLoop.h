#pragma once
// One turn of a message loop, shared by the application's main loop and every modal loop.

#include "CeTypes.h"

namespace Ce {

// Offers the message to the objects of its window and the window's parents (not owners),
// innermost first, until one handles it.
BOOL PreTranslateChain(MSG* msg);

// Gets one message (waiting for it), pre-translates, translates and dispatches it.
// False when the message was WM_QUIT (its code in *quitCode).
bool PumpOneMessage(int* quitCode = nullptr);

} // namespace Ce
