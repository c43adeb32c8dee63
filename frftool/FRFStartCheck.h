#pragma once
// The checks before a measurement starts from a page with a loaded set: free space on the
// storage the results go to, the automatic values of the last run, and, when ICP power is not
// automatic, the user's yes. What the checks take over stays only when the start goes ahead.

namespace FRFTool {

class FRFParams;

bool FRFConfirmStart(FRFParams& params);

} // namespace FRFTool
