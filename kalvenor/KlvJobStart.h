#pragma once
// The start of a job on a setup file: the ICP question when the ICP mode is not automatic, the
// setup loaded and taken over by the current results, the free space checked for the results
// file, old temporary results files removed, then the operator-ID page or the results page.

#include "QXLibStr.h"

class ToolDialog;

namespace Kalvenor {

namespace KlvJobStart {

// Starts a job on the setup file at path and replaces page by the next page; false when the
// flow did not move on (the question declined, the setup unreadable, too little space). The
// setup chooser starts jobs through it, the stored-results browser resumes them.
bool OpenSetup(ToolDialog* page, const QXLib::Str& path);

} // namespace KlvJobStart

} // namespace Kalvenor
