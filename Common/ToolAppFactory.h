#pragma once
// The factory pair that each program supplies: the framework's WinMain makes the program's
// application object through it and deletes it after the class library's main function.

class ToolApp;

ToolApp* CreateToolApp();
void DeleteToolApp(ToolApp* app);
