#pragma once
// The program's resource library ("ToolProg_rc.dll") put into the device root's Extensions
// folder: the shared texts and templates joined with the program's own, and the bitmaps the
// front end already installed for the shipped libraries. The front end's installer knows only
// the shipped programs, so this test program brings its own library along.

#include <string>

namespace ToolProg {

inline constexpr const wchar_t* k_szLibraryName = L"ToolProg_rc.dll";

bool InstallLibrary(std::string& error);

} // namespace ToolProg
