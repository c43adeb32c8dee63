#pragma once
// The start-up screen: the version text and a status line on the whole screen while a program
// starts, drawn at once (no message loop runs yet), and the three colours pages take from it.

#include <memory>

#include "QXLibStr.h"
#include "GdiTypes.h"

class QXSplash {
public:
    static void ShowSplashScreen(const wchar_t* text);
    static void SetStatusMsg(const wchar_t* text);
    // 1: page background, 2: caption text, 3: caption background; 0 for other items.
    static COLORREF GetItemColour(int item);
    static void HideSplashScreen();
    static bool IsShown();
    static QXLib::Str GetText();
    static QXLib::Str GetStatusMsg();
};
