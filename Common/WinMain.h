#pragma once
// The program entry of both tools. Each program supplies the factory pair that makes and
// deletes its application object.

#include "CeTypes.h"

class ToolApp;

ToolApp* CreateToolApp();
void DeleteToolApp(ToolApp* app);

int WinMain(HINSTANCE instance, HINSTANCE previous, LPTSTR commandLine, int showCommand);
