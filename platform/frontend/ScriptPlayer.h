#pragma once
// Runs a parsed key script one command at a time. The front end calls RunNext whenever the
// program has nothing left to do (every message handled, the screen painted); what differs
// between a headless run and the window (how keys arrive, how time passes, what a shot
// shows) is the front end's, through ScriptHost.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DeviceControls.h"
#include "KeyScript.h"

namespace QXFrontend {

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Queues a key going down or up.
    virtual void SendKey(UINT vk, bool down) = 0;
    // Writes a PNG of what the screen shows.
    virtual bool TakeShot(const std::string& hostPath, std::string& error) = 0;
};

class ScriptPlayer {
public:
    enum class Step {
        eKeys,       // keys were queued
        eWait,       // waitMs must pass
        ePowerCycle, // a power notification is on its way to the program
        eDone,       // another command ran
        eEnd,        // nothing left to run
        eError,      // the command failed: the run stops (Error() says why)
    };

    ScriptPlayer(std::vector<ScriptCommand> commands, std::filesystem::path outDir, DeviceControls& device);

    Step RunNext(ScriptHost& host, std::uint32_t& waitMs);

    bool IsFinished() const { return m_next >= m_commands.size(); }
    bool HasFailed() const { return !m_error.empty(); }
    // "line N: why" of the command that failed.
    const std::string& Error() const { return m_error; }
    // "line N (source)" of the next command not run yet; empty when all ran.
    std::string NextCommandText() const;

private:
    bool Run(const ScriptCommand& c, ScriptHost& host, std::string& why);

    std::vector<ScriptCommand> m_commands;
    std::size_t m_next = 0;
    std::filesystem::path m_outDir;
    DeviceControls& m_device;
    std::string m_error;
};

} // namespace QXFrontend
