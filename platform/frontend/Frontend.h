#pragma once
// Our own main: takes the host options (FrontendOptions.h), prepares the device root and the
// screen, installs the headless script runner or the window as the input source, and runs
// the program's WinMain with the rest of the command line.
//
// Exit code: the program's, or 2 for a bad option, a bad script or a failed script command,
// 3 when the program ended before its script did, 5 when the script ended while a dialog was
// still open (the program is stopped there, the dialog unanswered).

#include "CeTypes.h"

namespace QXFrontend {

using WinMainFunction = int (*)(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

int Run(int argc, char** argv, WinMainFunction winMain);

constexpr int k_nExitBadRun = 2;
constexpr int k_nExitScriptNotFinished = 3;
constexpr int k_nExitScriptEndedInDialog = 5;

} // namespace QXFrontend
