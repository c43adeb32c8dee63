#pragma once
// Internal: the held state of every key, and the characters the keys give.

#include "CeTypes.h"

namespace Ce::Detail {

// Records a key going down or up (GetAsyncKeyState reads it).
void RecordKeyState(BYTE vk, bool down);
// The character a key-down gives (TranslateMessage), or 0: digits, the dot, backspace,
// enter, space, escape and letters.
wchar_t CharOfKey(UINT vk);

} // namespace Ce::Detail
