/*
 * Writes the window layer's text dump of every window to a host file in one atomic write, naming
 * the path when it fails.
 */
#include "WindowTreeDump.h"

#include <cstdint>

#include "BmpCodec.h"
#include "CeHost.h"

namespace QXFrontend {

bool WriteWindowTree(const std::string& hostPath, std::string& error)
{
    const std::string text = Ce::WindowTreeText();
    if (!QXGdi::WriteFileAtomically(hostPath, reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {
        error = "cannot write " + hostPath;
        return false;
    }
    return true;
}

} // namespace QXFrontend
