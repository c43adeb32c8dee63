#pragma once
// Until the setup chooser exists: a setup group opens its first setup file (".ccs", by name)
// straight into the current results and goes on to the results page. The setup chooser takes
// this place (one line in DlgMain) and this file goes.

#include "QXLibStr.h"

class ToolDialog;

namespace KlvSetupStandIn {

// The results page with the group's first setup taken over, or null (with a message) when
// the group has no setup that can be read.
ToolDialog* OpenFirstSetup(const QXLib::Str& folder);

} // namespace KlvSetupStandIn
