#pragma once
// Every change the file layer makes to files passes here. A volume's free-space override (the
// front end's "free-space" command, tests) is the room left on it: a change that needs more
// fails as the full volume it stands for ("disk full"), and what is written or deleted
// moves that room. Two test seams: a run that ends after a given number of changes, as a
// kill or a power loss ends it (every later change does nothing and fails), and an observer
// of the syncs that make a change last.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace QXLib::FileChanges {

// Starts one change; false (ERROR_GEN_FAILURE) once the run has ended. pDiesNow tells the
// change during which it ends, which leaves what it had begun (a temporary file) behind.
bool Begin(bool* pDiesNow = nullptr);
// Room for bytes more on the volume that holds host; false (ERROR_DISK_FULL) when its
// override leaves less. Paths outside the device root, and volumes without an override, have
// room for anything.
bool TakeSpace(const std::filesystem::path& host, std::uint64_t bytes);
void ReturnSpace(const std::filesystem::path& host, std::uint64_t bytes);

// Free bytes where host lies: its volume's override, else what the host's file system has.
std::uint64_t FreeBytesAt(const std::filesystem::path& host);

// The override of a volume by its lower-case name; none when unset.
std::optional<std::int64_t> FreeBytesOverride(const std::wstring& volumeKey);
void SetFreeBytesOverride(const std::wstring& volumeKey, std::int64_t bytes);
void ClearFreeBytesOverrides();

// Seam: the run ends after this many more changes; -1 never ends it.
void EndRunAfter(int changes);
bool HasRunEnded();

// Seam: told of every sync, of a file (folder false) or of a folder after a rename in it.
using SyncObserver = std::function<void(const std::filesystem::path& path, bool folder)>;
void SetSyncObserver(SyncObserver observer);
void NotifySync(const std::filesystem::path& path, bool folder);

} // namespace QXLib::FileChanges
