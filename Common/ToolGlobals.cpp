/*
 * Defines the program-wide globals. Each message id comes from RegisterWindowMessage during static
 * initialisation, so the same string gives the same id wherever it is registered. The dialog
 * counter starts at 0 and the colours at zero.
 */
#include "ToolGlobals.h"

#include "CeWinApi.h"

const UINT g_nAlphaNumModeTimeoutMsg = ::RegisterWindowMessage(L"IDT_ALPHANUMMODE_TIMEOUT");
const UINT g_nUpdateDlgTimerMsg = ::RegisterWindowMessage(L"UPDATE_DLG_TIMER");
const UINT g_nAutoCloseDlgTimerMsg = ::RegisterWindowMessage(L"AUTO_CLOSE_DLG_TIMER");
const UINT g_nPowerCycledMsg = ::RegisterWindowMessage(L"KVT_POWER_CYCLED");
const UINT g_nBattCheckTimerMsg = ::RegisterWindowMessage(L"BATT_CHECK_TIMER");
const UINT g_nCursorKeyReleaseMsg = ::RegisterWindowMessage(L"CURSOR_KEY_RELEASE");

QXLib::Ilk g_ilkDialogCount(0);

const QXLib::Guid g_guidResetWatchdog(0x32ED38D7u, 0x2CE0u, 0x4FFFu, {0xB2, 0xFE, 0x8C, 0x74, 0x64, 0x54, 0xF5, 0x36});

COLORREF g_crPageBackground = 0;
COLORREF g_crPartColour0 = 0;
COLORREF g_crPartColour1 = 0;
