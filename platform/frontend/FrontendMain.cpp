// The process entry of every program: our front end, then the program's WinMain.

#include "CeWinMain.h"
#include "Frontend.h"

int main(int argc, char** argv) { return QXFrontend::Run(argc, argv, &WinMain); }
