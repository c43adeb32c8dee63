// Key scripts of headless runs: a refused script gives its reason and no commands.

#include "FuzzSupport.h"
#include "KeyScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<QXFrontend::ScriptCommand> commands;
    std::string error;
    if (!QXFrontend::ParseKeyScript(text, commands, error))
        QXFuzz::Check(!error.empty(), "a refused script gives no reason");
    return 0;
}
