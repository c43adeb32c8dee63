#pragma once
// The program-wide values that both tools share: the registered window messages (obtained
// once during static initialisation), the counter of open query and progress dialogs, the
// watchdog's singleton key, and the page colours copied from the splash at start-up.

#include "CeTypes.h"
#include "GdiTypes.h"
#include "QXLibGuid.h"
#include "QXLibIlk.h"

extern const UINT g_nAlphaNumModeTimeoutMsg; // "IDT_ALPHANUMMODE_TIMEOUT"
extern const UINT g_nUpdateDlgTimerMsg;      // "UPDATE_DLG_TIMER" (registered only)
extern const UINT g_nAutoCloseDlgTimerMsg;   // "AUTO_CLOSE_DLG_TIMER" (registered only)
extern const UINT g_nPowerCycledMsg;         // "KVT_POWER_CYCLED"
extern const UINT g_nBattCheckTimerMsg;      // "BATT_CHECK_TIMER" (registered only)
extern const UINT g_nCursorKeyReleaseMsg;    // "CURSOR_KEY_RELEASE"

// Counted up while a query or progress dialog is open.
extern QXLib::Ilk g_ilkDialogCount;

// Key of the reset watchdog in the singleton manager.
extern const QXLib::Guid g_guidResetWatchdog;

// Zero until start-up copies the splash colours into them.
extern COLORREF g_crPageBackground;
extern COLORREF g_crPartColour0;
extern COLORREF g_crPartColour1;
