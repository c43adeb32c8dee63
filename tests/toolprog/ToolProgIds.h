/*
 * Numeric ids that tie the program's code to its resource library. Text loads strings by these
 * values, so each string id must match an entry in the library's strings file.
 */
#pragma once
// Template, control and string ids of the test-only tool program's resource library.

#include "CeTypes.h"

namespace ToolProg {

// Templates.
constexpr UINT IDD_MAIN = 300;
constexpr UINT IDD_SETUP = 310;

// Controls.
constexpr int IDC_MAIN_LIST = 1503;
constexpr int IDC_SELECTED = 1510;
constexpr int IDC_SETUP_OF = 1511;
constexpr int IDC_NAME = 1512;
constexpr int IDC_ANSWER = 1513;
constexpr int IDC_PROGRESS = 1514;
constexpr int IDC_POWER_CYCLES = 1515;
constexpr int IDC_ENTRIES = 1520;

// Strings.
constexpr UINT IDS_APP_NAME = 65534;
// String ids start at 30000 and control ids at 1503. A new id needs a value that is not yet used
// in its group, plus a matching entry in the library.
constexpr UINT IDS_EXIT = 30000;
constexpr UINT IDS_SELECTED = 30001;
constexpr UINT IDS_NAME_KEY = 30010;
constexpr UINT IDS_ASK_KEY = 30011;
constexpr UINT IDS_RUN_KEY = 30012;
constexpr UINT IDS_BACK_KEY = 30013;
constexpr UINT IDS_SETUP_OF = 30014;
constexpr UINT IDS_NAME = 30015;
constexpr UINT IDS_ANSWER = 30016;
constexpr UINT IDS_PROGRESS = 30017;
constexpr UINT IDS_POWER_CYCLES = 30018;
constexpr UINT IDS_TYPE_NAME = 30019;
constexpr UINT IDS_KEEP_NAME = 30020;
constexpr UINT IDS_MEASURING = 30021;
constexpr UINT IDS_MEASUREMENT = 30022;
constexpr UINT IDS_YES = 30023;
constexpr UINT IDS_NO = 30024;
constexpr UINT IDS_NONE = 30025;
constexpr UINT IDS_CANCELLED = 30026;
constexpr UINT IDS_SAVE_DATA = 30030;
constexpr UINT IDS_ENTRIES = 30031;

} // namespace ToolProg
