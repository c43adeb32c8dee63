#pragma once
// The program's entry, which every program defines (the tools through the framework's
// WinMain); the front end's main calls it.

#include "CeTypes.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
