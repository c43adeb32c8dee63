#pragma once
// The live running speed from the tachometer input, as the manual-entry page shows it while
// the user has not typed: the trigger is armed from the common trigger settings, then the
// acquisition interface reports a speed whenever one is ready.

namespace Kalvenor {

namespace KlvSpeedReader {

// Arms the tachometer trigger (edge and mode from the common settings, the default fixed
// level) and starts the speed measurement.
void Start();
// The latest speed in RPM; false while none is ready.
bool Read(double& rpm);

} // namespace KlvSpeedReader

} // namespace Kalvenor
