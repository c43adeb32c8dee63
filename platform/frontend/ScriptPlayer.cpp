/*
 * Plays a parsed script one command per call. RunNext moves the cursor past a command before
 * running it, runs it, and turns its kind into a Step that tells the front end what to wait for.
 * Run does the work: keys go through the ScriptHost, device changes through DeviceControls, and
 * output files are placed under the output folder. The first failure is kept as "line N: why", and
 * every later RunNext returns eError without running anything.
 */
#include "ScriptPlayer.h"

#include "QXLibLog.h"
#include "WindowTreeDump.h"

namespace QXFrontend {

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::filesystem::path outDir, DeviceControls& device)
    : m_commands(std::move(commands)), m_outDir(std::move(outDir)), m_device(device)
{
}

std::string ScriptPlayer::NextCommandText() const
{
    if (IsFinished())
        return {};
    const ScriptCommand& c = m_commands[m_next];
    return "line " + std::to_string(c.line) + " (" + c.source + ")";
}

ScriptPlayer::Step ScriptPlayer::RunNext(ScriptHost& host, std::uint32_t& waitMs)
{
    if (HasFailed())
        return Step::eError;
    if (IsFinished())
        return Step::eEnd;
    // Advancing first means a failed command is never run again, and NextCommandText then names
    // the command after it.
    const ScriptCommand& c = m_commands[m_next++];
    QXLOG(0, "Script line %d: %s", c.line, c.source.c_str());
    std::string why;
    if (!Run(c, host, why)) {
        m_error = "line " + std::to_string(c.line) + ": " + why;
        return Step::eError;
    }
    // Only a command that succeeded gets here; "wait 500" sets waitMs to 500 and returns eWait,
    // while card, battery, clock, free-space, shot and tree commands return eDone.
    switch (c.kind) {
    case ScriptCommand::eKey:
    case ScriptCommand::eDown:
    case ScriptCommand::eUp:
    case ScriptCommand::eType:
        return Step::eKeys;
    case ScriptCommand::eWait:
        waitMs = c.ms;
        return Step::eWait;
    case ScriptCommand::ePowerCycle:
        return Step::ePowerCycle;
    default:
        return Step::eDone;
    }
}

bool ScriptPlayer::Run(const ScriptCommand& c, ScriptHost& host, std::string& why)
{
    switch (c.kind) {
    case ScriptCommand::eKey:
    case ScriptCommand::eType:
        // Each key goes down and up before the next one, so "type 1.5" queues six key events.
        for (UINT vk : c.keys) {
            host.SendKey(vk, true);
            host.SendKey(vk, false);
        }
        return true;
    case ScriptCommand::eDown:
    case ScriptCommand::eUp:
        // Down and up send only the first key of the command, with its direction taken from the
        // kind.
        host.SendKey(c.keys.front(), c.kind == ScriptCommand::eDown);
        return true;
    case ScriptCommand::eWait:
        return true;
    case ScriptCommand::ePowerCycle:
        m_device.PowerCycle();
        return true;
    case ScriptCommand::eCardInsert:
        return m_device.InsertCard(c.name, why);
    case ScriptCommand::eCardRemove:
        return m_device.RemoveCard(c.name, why);
    case ScriptCommand::eBattery:
        m_device.SetBattery(c.level, c.state);
        return true;
    case ScriptCommand::eClock:
        return m_device.SetClock(c.value, why);
    case ScriptCommand::eFreeSpace:
        m_device.SetFreeSpace(c.name, c.value);
        return true;
    case ScriptCommand::eShot:
        // Shot and tree names are joined to m_outDir, so the script only names the file.
        return host.TakeShot((m_outDir / c.name).string(), why);
    case ScriptCommand::eTree:
        return WriteWindowTree((m_outDir / c.name).string(), why);
    }
    // Reached only by a kind the switch does not name.
    why = "command not handled";
    return false;
}

} // namespace QXFrontend
