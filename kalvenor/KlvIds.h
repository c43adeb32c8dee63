#pragma once
// Resource ids of the acceptance-check program's library ("Kalvenor_rc.dll" / "Rotavik_rc.dll"):
// page templates, their controls and bitmaps; the strings' names are generated from the
// resource data (KlvStringIds.h), the framework's shared ones are in ToolStringIds.h.

#include "KlvStringIds.h"

namespace Kalvenor {

namespace KlvIds {

// Page templates.
constexpr unsigned IDD_DATA_ACQ = 2017;
constexpr unsigned IDD_MAIN = 2025;
constexpr unsigned IDD_MEAS_RESULTS = 2026;

// Controls.
constexpr int IDC_MAIN_LIST = 2005;
constexpr int IDC_RESULTS_LIST = 2006;
constexpr int IDC_ACQ_PROGRESS = 2000;
constexpr int IDC_ACQ_TITLE = 2001;
constexpr int IDC_ACQ_SUBTITLE = 2003;

// Bitmaps (screen mode 1 / other modes).
constexpr unsigned IDB_STORED_MODEL6_SMALL = 10309;
constexpr unsigned IDB_STORED_MODEL6_LARGE = 10308;
constexpr unsigned IDB_STORED_MODEL3_SMALL = 10303;
constexpr unsigned IDB_STORED_MODEL3_LARGE = 10302;
constexpr unsigned IDB_STORED_OTHER = 10288;
constexpr unsigned IDB_JOB_SMALL = 704;
constexpr unsigned IDB_JOB_LARGE = 703;
constexpr unsigned IDB_GROUP_SMALL = 702;
constexpr unsigned IDB_GROUP_LARGE = 701;

} // namespace KlvIds

} // namespace Kalvenor
