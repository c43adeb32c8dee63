#pragma once
// The interactive front end: a window that shows the screen (scaled) and turns PC keys into
// keypad keys. Built with SDL2 when the build finds it; without it, opening fails with a
// message saying so.
//
// Keys: F1-F6 soft keys, Shift, 0-9 (also the number pad), arrows, Return (enter), Esc,
// Space (fire), '.' (dot), '-' (plus/minus), F12 or PrintScreen (print screen); F7 power
// cycle, F8 storage card in or out. Closing the window ends the program.

#include <memory>
#include <optional>
#include <string>

#include "CeInput.h"
#include "DeviceControls.h"
#include "ScriptPlayer.h"

namespace QXFrontend {

struct WindowSettings {
    // Window pixels per screen pixel; 0 picks the largest of 1 and 2 that fits the screen.
    int scale = 0;
    // End the program after this many milliseconds (no script).
    std::optional<unsigned> quitAfterMs;
    // The window's title: the program's name.
    std::string title = "Quorvane instrument";
};

// Opens the window. With a player the script is played through the window on the real clock
// (its keys go in as PC key presses), and the program is asked to quit at its end; `shot`
// then pictures the window itself. Null with the reason when no window can be opened (also
// when there is no display to show it on).
std::shared_ptr<Ce::InputSource> OpenWindowFrontend(const WindowSettings& settings, ScriptPlayer* player, DeviceControls& device,
                                                    std::string& error);

} // namespace QXFrontend
