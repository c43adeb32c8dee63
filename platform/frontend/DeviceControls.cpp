/*
 * Carries out instrument-side actions for the front ends through shared services. Power
 * notifications go to the scripted power source. A card is a folder in the device root: on removal
 * it is moved aside, and on insertion it is moved back. Battery, clock and free space are set
 * through library singletons and overrides.
 */
#include "DeviceControls.h"

#include <filesystem>
#include <system_error>

#include "QXLibBattery.h"
#include "QXLibClock.h"
#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"

namespace QXFrontend {

namespace fs = std::filesystem;

namespace {

// Where removed cards keep their files: inside the device root, so nothing of a run leaves it,
// under a name no device path can spell ('<' and '>' are not allowed in the instrument's
// names), so the program cannot reach or list a card while it is out.
constexpr const char* k_szRemovedCards = "<removed cards>";

fs::path RemovedCardFolder(const std::string& name) { return QXLib::DeviceRoot::Get() / k_szRemovedCards / name; }

} // namespace

DeviceControls::DeviceControls(std::shared_ptr<Ce::ScriptedPowerSource> power) : m_power(std::move(power)) {}

void DeviceControls::PowerCycle()
{
    QXLOG(0, "Front end: power cycle");
    m_power->Resume();
}

bool DeviceControls::HasPendingPowerNotification() const { return m_power->Pending() > 0; }

bool DeviceControls::IsCardPresent(const std::string& name) const
{
    fs::path host;
    std::error_code ec;
    return QXLib::ToHostPath(QXLib::Str::FromUtf8("\\" + name), host) && fs::is_directory(host, ec);
}

bool DeviceControls::InsertCard(const std::string& name, std::string& error)
{
    if (IsCardPresent(name)) {
        error = "the " + name + " is in already";
        return false;
    }
    // A folder kept from an earlier removal is renamed back so its files return; otherwise a new
    // empty volume is added.
    const fs::path kept = RemovedCardFolder(name);
    std::error_code ec;
    if (fs::is_directory(kept, ec)) {
        fs::rename(kept, QXLib::DeviceRoot::Get() / name, ec);
        if (ec) {
            error = "cannot put the " + name + " back: " + ec.message();
            return false;
        }
    } else if (!QXLib::DeviceRoot::AddVolume(QXLib::Str::FromUtf8(name))) {
        error = "cannot create the " + name + " folder in the device root";
        return false;
    }
    QXLOG(0, "Front end: %s inserted", name.c_str());
    return true;
}

bool DeviceControls::RemoveCard(const std::string& name, std::string& error)
{
    fs::path host;
    std::error_code ec;
    // A card counts as not in when its device path fails to resolve or has no host directory.
    if (!QXLib::ToHostPath(QXLib::Str::FromUtf8("\\" + name), host) || !fs::is_directory(host, ec)) {
        error = "the " + name + " is not in";
        return false;
    }
    const fs::path kept = RemovedCardFolder(name);
    // Each filesystem call clears the shared error code on success, so only the rename's result is
    // checked. A failed create_directories or remove_all surfaces only if the rename then fails.
    fs::create_directories(kept.parent_path(), ec);
    fs::remove_all(kept, ec); // an older copy of a card that has been in since
    fs::rename(host, kept, ec);
    if (ec) {
        error = "cannot take the " + name + " out: " + ec.message();
        return false;
    }
    QXLOG(0, "Front end: %s removed", name.c_str());
    return true;
}

void DeviceControls::SetBattery(int level, int state)
{
    QXLib::Battery::Instance()->SetLevel(level);
    // A negative state leaves the battery state unchanged.
    if (state >= 0)
        QXLib::Battery::Instance()->SetState(state);
}

bool DeviceControls::SetClock(std::int64_t localMs, std::string& error)
{
    if (!QXLib::Clock::IsVirtual()) {
        error = "the clock can only be set in a headless run (the window runs on the host's clock)";
        return false;
    }
    const int offset = QXLib::Clock::GetLocalOffsetMinutes(localMs);
    // The offset is taken off in milliseconds: localMs 3,600,000 with offset 60 sets the virtual
    // wall time to 0.
    QXLib::Clock::SetVirtualWallTime(localMs - static_cast<std::int64_t>(offset) * 60'000);
    return true;
}

void DeviceControls::SetFreeSpace(const std::string& volume, std::int64_t bytes)
{
    QXLib::FileSys::SetFreeBytesOverride(QXLib::Str::FromUtf8(volume), bytes);
}

} // namespace QXFrontend
