#pragma once
// The instrument's keypad as virtual keys: what the front ends send and the dialog library maps
// to its key operations. Soft keys are the function keys F1 to F6.

#include "CeMessages.h"

namespace QXKeypad {

constexpr UINT kSoftKey1 = VK_F1; // soft keys 1..6 are VK_F1..VK_F6
constexpr int kMaxSoftKeys = 6;
constexpr UINT kShift = VK_SHIFT;
constexpr UINT kFire = VK_SPACE;
constexpr UINT kEnter = VK_RETURN;
constexpr UINT kEscape = VK_ESCAPE;
constexpr UINT kDot = VK_OEM_PERIOD;
constexpr UINT kPlusMinus = VK_OEM_MINUS;
constexpr UINT kPrintScreen = 0x2C; // the print-screen key
constexpr UINT kDigit0 = '0';        // digits '0'..'9'

} // namespace QXKeypad
