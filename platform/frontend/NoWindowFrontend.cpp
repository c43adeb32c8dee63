// The front end of a build without SDL2: headless runs only.

#include "WindowFrontend.h"

namespace QXFrontend {

std::shared_ptr<Ce::InputSource> OpenWindowFrontend(const WindowSettings&, ScriptPlayer*, DeviceControls&, std::string& error)
{
    error = "this build has no window (SDL2 was not found when it was configured); run headless with --script FILE";
    return nullptr;
}

} // namespace QXFrontend
