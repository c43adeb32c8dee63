#pragma once
// Key scripts: what a headless run (or a window run) does to the instrument, one command a
// line; blank lines and "#" comments are skipped.
//
//   key NAME              press and release a keypad key (names in KeypadKeys.h)
//   down NAME / up NAME   press or release only
//   type TEXT             press and release the digit and dot keys of TEXT
//   wait MS               let MS milliseconds pass (1 .. 86400000)
//   power-cycle           the instrument is switched off and on (one resume notification)
//   card insert [NAME]    a card goes in ("Storage Card" unless NAME: "SD Card", "Storage Kard")
//   card remove [NAME]    it comes out (its files are kept for the next insert)
//   battery LEVEL [charging|discharging]   charge 0..100 % and state
//   clock YYYY-MM-DD HH:MM:SS             set the instrument's local time (headless only)
//   free-space VOLUME BYTES|off            free bytes reported for a volume
//   shot NAME.png         a picture of the screen
//   tree NAME.txt         a text dump of the window tree
//
// The whole script is parsed before the program starts, so a mistake stops the run before
// anything happened.

#include <cstdint>
#include <string>
#include <vector>

#include "CeTypes.h"

namespace QXFrontend {

struct ScriptCommand {
    enum Kind { eKey, eDown, eUp, eType, eWait, ePowerCycle, eCardInsert, eCardRemove, eBattery, eClock, eFreeSpace, eShot, eTree };
    Kind kind = eKey;
    int line = 0;           // from 1
    std::string source;     // the line as written, for messages
    std::vector<UINT> keys; // key, down, up, type
    std::uint32_t ms = 0;   // wait
    std::string name;       // card or volume name; file name of shot and tree
    int level = 0;          // battery
    int state = -1;         // battery: 1 charging, 0 discharging, -1 unchanged
    std::int64_t value = 0; // clock: local wall time in ms since 1970; free-space: bytes (-1: off)
};

// Parses a whole script; false with "line N: what is wrong" in error.
bool ParseKeyScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error);

// Reads and parses a script file; the error names the file.
bool LoadKeyScript(const std::string& hostPath, std::vector<ScriptCommand>& commands, std::string& error);

// A name the script may give an output file: no folders, not hidden, ending in the extension.
bool IsPlainOutputName(const std::string& name, const std::string& extension);

} // namespace QXFrontend
