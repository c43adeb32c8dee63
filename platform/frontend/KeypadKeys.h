#pragma once
// The keypad keys by the names scripts use, and the virtual keys the window layer gets.
//   F1..F6 (soft keys), Shift, 0..9, Left, Right, Up, Down, Enter, Esc, Fire, Dot,
//   PlusMinus, PrintScreen; names ignore case.

#include <string>
#include <vector>

#include "CeTypes.h"

namespace QXFrontend {

// False when the name is no keypad key.
bool KeyFromName(const std::string& name, UINT& vk);
// The name of a keypad key (empty when the virtual key is none of them).
std::string NameOfKey(UINT vk);
// The keys that type a text: digits and the dot; false (with the bad character) otherwise.
bool KeysForText(const std::string& text, std::vector<UINT>& keys, char& bad);
// Every key name, for messages.
std::string KeyNameList();

} // namespace QXFrontend
