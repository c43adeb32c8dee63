/*
 * Only constants are defined here: template ids, control ids, string ids and bitmap ids. One set
 * serves both editions' libraries, whichever KlvApp::GetResourceDllName loads. Control ids are
 * int, while the others are unsigned. Strings mostly sit in the 2000s or 10000s. The predefined
 * icon names form the range 20000 to 20015, 16 ids.
 */
#pragma once
// Resource ids of the acceptance-check program's library ("Kalvenor_rc.dll" / "Rotavik_rc.dll"):
// page templates, their controls, strings and bitmaps.

namespace KlvIds {

// Page templates.
constexpr unsigned IDD_DATA_ACQ = 2017;
// The main menu page's template.
constexpr unsigned IDD_MAIN = 2025;
constexpr unsigned IDD_MEAS_RESULTS = 2026;

// Controls.
constexpr int IDC_MAIN_LIST = 2005;
// The results list's control id follows the main list's, 2006 after 2005.
constexpr int IDC_RESULTS_LIST = 2006;
constexpr int IDC_ACQ_PROGRESS = 2000;
constexpr int IDC_ACQ_TITLE = 2001;
constexpr int IDC_ACQ_SUBTITLE = 2003;

// Strings.
constexpr unsigned IDS_STORED_MEAS = 2020;
constexpr unsigned IDS_KEY_GRAPHICS = 2021;
constexpr unsigned IDS_KEY_SKIP = 2022;
constexpr unsigned IDS_KEY_SAVE = 2023;
constexpr unsigned IDS_APP_NAME = 2031;
constexpr unsigned IDS_ACQ_TITLE = 2032;
constexpr unsigned IDS_ACQ_SUBTITLE = 2033;
constexpr unsigned IDS_SAVE_NOT_DONE = 2036;
constexpr unsigned IDS_LEAVE_RESULTS = 2037;
constexpr unsigned IDS_RESULTS_STATUS = 2039;
constexpr unsigned IDS_KEY_TABLE = 2043;
constexpr unsigned IDS_COL_LOCATION = 2044;
constexpr unsigned IDS_COL_DIRECTION = 2045;
constexpr unsigned IDS_REMEASURE = 2050;
constexpr unsigned IDS_KEY_BANDS_LEFT = 2057;
constexpr unsigned IDS_KEY_BANDS_RIGHT = 2058;
constexpr unsigned IDS_MAIN_STATUS = 2065;
constexpr unsigned IDS_EVALUATING = 2067;
constexpr unsigned IDS_ACQ_FAILED = 2073;
constexpr unsigned IDS_HELP_TOPIC = 2074;
constexpr unsigned IDS_NO_ACQ_PARAMS = 2075;
constexpr unsigned IDS_JOB_INFO = 2092;
constexpr unsigned IDS_JOB_FIRST = 2096;
constexpr unsigned IDS_JOB_STATUS = 2097;
constexpr unsigned IDS_COL_NO_LOCATION = 2099;
constexpr unsigned IDS_KEY_STORED = 2101;
constexpr unsigned IDS_PICTURE_FAILED = 2113;
constexpr unsigned IDS_KEY_BACK = 10030;
constexpr unsigned IDS_KEY_OK = 10092;
constexpr unsigned IDS_KEY_DARKER = 10093;
constexpr unsigned IDS_KEY_BRIGHTER = 10094;
constexpr unsigned IDS_KEY_HELP = 10095;
constexpr unsigned IDS_KEY_STOP = 10099;
// Acquisition states shown while measuring: acquiring, sensor fault, settling, loading, idle,
// starting.
constexpr unsigned IDS_ACQUIRING = 10104;
constexpr unsigned IDS_SENSOR_FAULT = 10108;
constexpr unsigned IDS_SETTLING = 10244;
// The same value as the loading text the setup chooser shows while a setup loads.
constexpr unsigned IDS_LOADING = 10247;
constexpr unsigned IDS_IDLE = 10251;
constexpr unsigned IDS_STARTING = 10252;
// First and last ids of the predefined icon names, inclusive.
constexpr unsigned IDS_PREDEF_ICON_FIRST = 20000;
constexpr unsigned IDS_PREDEF_ICON_LAST = 20015;

// Bitmaps (screen mode 1 / other modes).
constexpr unsigned IDB_STORED_MODEL6_SMALL = 10309;
// Stored-result bitmaps pair up by model, and in each pair the small id is one above the large.
constexpr unsigned IDB_STORED_MODEL6_LARGE = 10308;
constexpr unsigned IDB_STORED_MODEL3_SMALL = 10303;
constexpr unsigned IDB_STORED_MODEL3_LARGE = 10302;
// One bitmap for the other models, with no small or large pair.
constexpr unsigned IDB_STORED_OTHER = 10288;
// The job folder's bitmaps, again with the small id one above the large.
constexpr unsigned IDB_JOB_SMALL = 704;
constexpr unsigned IDB_JOB_LARGE = 703;
// The setup group's bitmaps, the lowest bitmap ids.
constexpr unsigned IDB_GROUP_SMALL = 702;
constexpr unsigned IDB_GROUP_LARGE = 701;

// Review of stored results.
constexpr unsigned IDS_REVIEW_TITLE = 2027;
// The review page's status line; its title id sits just above the stored-measurements strings.
constexpr unsigned IDS_REVIEW_STATUS = 2042;
// The print key's text sits between the help key (10095) and the stop key (10099).
constexpr unsigned IDS_KEY_PRINT = 10097;

} // namespace KlvIds
