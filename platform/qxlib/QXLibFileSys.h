#pragma once
// QXLib::FileSys: path texts and file-system operations on device paths (see QXLibDevicePath.h).
// Path texts use "\"; a folder part keeps the leading "\" of an absolute path.

#include "QXLibStr.h"

#include <cstdint>
#include <filesystem>

namespace QXLib {

class FileSys {
public:
    // folder + "\" + name, with exactly one "\" between them; either may be empty.
    static Str Join(const Str& folder, const Str& name);
    // Text after the last "." of the file name, without the dot; empty when none.
    static Str GetExtension(const Str& path);
    // File name with its extension ("\a\b.ccs" -> "b.ccs").
    static Str GetFileName(const Str& path);
    // File name without folder and extension ("\a\b.ccs" -> "b").
    static Str GetFileTitle(const Str& path);
    // Folder part without the trailing "\" ("\a\b.ccs" -> "\a"; "b.ccs" -> "").
    static Str GetFolder(const Str& path);
    static void Split(const Str& path, Str& folder, Str& title, Str& extension);

    static bool Exists(const Str& path);
    static bool IsFolder(const Str& path);
    static bool IsFile(const Str& path);
    // File size in bytes; 0 when missing.
    static std::uint64_t GetFileSize(const Str& path);
    // When a file's content last changed (nanoseconds of the host's clock); false when missing.
    static bool GetModifiedTime(const Str& path, std::int64_t& time);

    // Creates the folder and any missing folders above it, never a volume (a card that is not
    // there stays absent). True when the folder exists afterwards.
    static bool CreateFolder(const Str& path);
    // Deletes one file (the two options of the device's call are unused).
    static bool DeleteFile(const Str& path, int option1 = 0, int option2 = 0);
    // Deletes a folder; recursive: with everything in it. A volume itself is never removed
    // (only its content when recursive). Links are removed, never followed.
    static bool DeleteFolder(const Str& path, bool bRecursive);
    // Copies one file, replacing the target in one step; failIfExists != 0 refuses to overwrite.
    static bool Copy(const Str& source, const Str& destination, int failIfExists = 0, int option = 0);
    // Renames or moves a file, replacing the target in one step.
    static bool Rename(const Str& from, const Str& to);

    // Removes the temporaries that atomic writes of an ended run (a kill, a power loss) left in
    // a folder, and with recursive in every folder below it; a write in progress is never
    // touched. The number removed.
    static int RemoveStaleTemporaries(const Str& folder, bool recursive);

    // Free bytes available on the volume that holds path (64-bit); 0 when unknown.
    static std::uint64_t GetFreeBytes(const Str& path);
    // Test and front-end seam: the free bytes of one volume ("Storage Card"), reported and
    // enforced: a write that needs more fails as on a full volume ("disk full"); writes and
    // deletions move the figure. A negative value removes the override.
    static void SetFreeBytesOverride(const Str& volume, std::int64_t bytes);
    static void ClearFreeBytesOverrides();
};

// Writes bytes to a file through a temporary file in the same folder, synced and renamed over
// the target, then syncs the folder; the old file stays intact when anything fails. A failure
// leaves the system error (ERROR_DISK_FULL for a full volume). Stale temporaries in the folder
// are removed first.
bool WriteFileAtomically(const Str& path, const void* data, std::size_t bytes);
// The same on host paths (resource data, screenshots), and a copy made the same way.
bool WriteHostFileAtomically(const std::filesystem::path& target, const void* data, std::size_t bytes);
bool CopyHostFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target);
int RemoveStaleHostTemporaries(const std::filesystem::path& folder, bool recursive);

} // namespace QXLib
