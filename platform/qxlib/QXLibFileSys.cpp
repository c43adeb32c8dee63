/*
 * Provides two layers. Path text helpers split and join device paths at their last separator,
 * accepting "\" and "/". File operations map a device path to a host path and check it with
 * symlink_status, so links are inspected themselves and never followed. Every operation that
 * changes files (create, delete, rename) first calls FileChanges::Begin so an ended run stops it.
 * Deletions refund the bytes they free to the volume's room. Free bytes come from a volume's
 * override when one is set, otherwise from the host file system.
 */
#include "QXLibFileSys.h"

#include "QXHostErrors.h"
#include "QXLibDevicePath.h"
#include "QXLibFileChanges.h"
#include "QXWinTypes.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace QXLib {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Returns -1 when there is no separator, so GetFileName then returns the whole text.
int LastSeparator(const Str& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i) {
        if (IsSeparator(path[i])) return i;
    }
    return -1;
}

// The host's error number becomes the system last error.
void SetError(const std::error_code& ec) { SetLastErrorFromHost(ec.value()); }

// Lower-cases the volume name to match FileChanges' keys, so "Storage Card" and "storage card"
// share one override.
std::wstring VolumeKey(const Str& volume)
{
    Str key(volume);
    key.ToLower();
    return key.W();
}

// Bytes of the regular files in a folder tree (links not followed).
std::uint64_t TreeBytes(const fs::path& folder)
{
    std::uint64_t bytes = 0;
    std::error_code ec;
    // The iterator does not follow directory links. A size error skips only that file, while an
    // iteration error ends the walk with the sum so far.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sizeError;
        if (fs::is_regular_file(it->symlink_status(sizeError))) {
            const std::uint64_t size = fs::file_size(it->path(), sizeError);
            bytes += sizeError ? 0 : size;
        }
    }
    return bytes;
}

// Host path of a device path whose volume exists; false otherwise.
bool HostPathOnVolume(const Str& path, fs::path& host, std::vector<Str>& names)
{
    // names[0] is the volume.
    if (!SplitDevicePath(path, names) || names.empty()) return false;
    fs::path volume;
    std::error_code ec;
    // The volume must be a real directory. A missing card fails as file not found rather than
    // being created under it.
    if (!ToHostPath(Str(L"\\") + names[0], volume) || !fs::is_directory(fs::symlink_status(volume, ec))) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    return ToHostPath(path, host);
}

} // namespace

Str FileSys::Join(const Str& folder, const Str& name)
{
    if (!folder.IsValid()) return name;
    if (!name.IsValid()) return folder;
    Str result(folder);
    while (result.GetLength() > 0 && IsSeparator(result[result.GetLength() - 1])) result.SetLength(result.GetLength() - 1);
    int start = 0;
    while (start < name.GetLength() && IsSeparator(name[start])) ++start;
    result += L'\\';
    result += name.Mid(start);
    return result;
}

// LastSeparator's -1 becomes Mid(0), the whole path.
Str FileSys::GetFileName(const Str& path) { return path.Mid(LastSeparator(path) + 1); }

Str FileSys::GetExtension(const Str& path)
{
    Str name = GetFileName(path);
    // The dot is searched only in the file name, so "\a.d\b" has no extension, and "b.tar.gz"
    // gives "gz".
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? Str() : name.Mid(dot + 1);
}

Str FileSys::GetFileTitle(const Str& path)
{
    Str name = GetFileName(path);
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

Str FileSys::GetFolder(const Str& path)
{
    int cut = LastSeparator(path);
    if (cut < 0) return Str();
    // A separator at index 0 means a file in the root: "\b" gives "\".
    return cut == 0 ? Str(L"\\") : path.Left(cut);
}

void FileSys::Split(const Str& path, Str& folder, Str& title, Str& extension)
{
    folder = GetFolder(path);
    title = GetFileTitle(path);
    extension = GetExtension(path);
}

bool FileSys::Exists(const Str& path)
{
    fs::path host;
    std::error_code ec;
    // Because symlink_status is used, a link whose target is missing still exists.
    return ToHostPath(path, host) && fs::exists(fs::symlink_status(host, ec));
}

bool FileSys::IsFolder(const Str& path)
{
    fs::path host;
    std::error_code ec;
    return ToHostPath(path, host) && fs::is_directory(fs::symlink_status(host, ec));
}

bool FileSys::IsFile(const Str& path)
{
    fs::path host;
    std::error_code ec;
    return ToHostPath(path, host) && fs::is_regular_file(fs::symlink_status(host, ec));
}

std::uint64_t FileSys::GetFileSize(const Str& path)
{
    fs::path host;
    std::error_code ec;
    if (!ToHostPath(path, host) || !fs::is_regular_file(fs::symlink_status(host, ec))) return 0;
    auto size = fs::file_size(host, ec);
    return ec ? 0 : size;
}

bool FileSys::GetModifiedTime(const Str& path, std::int64_t& time)
{
    fs::path host;
    std::error_code ec;
    if (!ToHostPath(path, host) || !fs::is_regular_file(fs::symlink_status(host, ec))) return false;
    const fs::file_time_type written = fs::last_write_time(host, ec);
    if (ec) return false;
    // The count is in the file clock's own epoch, so it compares only with other values from this
    // function.
    time = std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
    return true;
}

bool FileSys::CreateFolder(const Str& path)
{
    fs::path host;
    std::vector<Str> names;
    if (!HostPathOnVolume(path, host, names)) return false;
    std::error_code ec;
    // A folder that already exists succeeds without using up a change.
    if (fs::is_directory(fs::symlink_status(host, ec))) return true;
    if (!FileChanges::Begin()) return false;
    // Success is judged by whether the folder exists afterwards, so a folder created by a racing
    // caller also counts.
    fs::create_directories(host, ec);
    if (!fs::is_directory(fs::symlink_status(host, ec))) {
        SetError(ec);
        return false;
    }
    return true;
}

bool FileSys::DeleteFile(const Str& path, int, int)
{
    fs::path host;
    std::error_code ec;
    if (!ToHostPath(path, host)) return false;
    auto status = fs::symlink_status(host, ec);
    // A link is deleted itself. Folders are refused, and DeleteFolder handles them.
    if (!fs::exists(status)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (fs::is_directory(status)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // The size is read before removal so it can be refunded. Links and other non-regular entries
    // refund nothing.
    const std::uint64_t size = fs::is_regular_file(status) ? fs::file_size(host, ec) : 0;
    if (!FileChanges::Begin()) return false;
    if (!fs::remove(host, ec)) {
        SetError(ec);
        return false;
    }
    FileChanges::ReturnSpace(host, size);
    return true;
}

bool FileSys::DeleteFolder(const Str& path, bool bRecursive)
{
    fs::path host;
    std::vector<Str> names;
    if (!HostPathOnVolume(path, host, names)) return false;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(host, ec))) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    // A whole tree deletion counts as a single change.
    if (!FileChanges::Begin()) return false;
    const std::uint64_t before = TreeBytes(host);
    if (names.size() == 1) {
        // A volume: only its content goes.
        if (!bRecursive) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        // Each entry of the volume is removed in turn, and the first error stops the loop, leaving
        // the volume folder in place.
        for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
            fs::remove_all(it->path(), ec);
            if (ec) break;
        }
    } else if (bRecursive) {
        fs::remove_all(host, ec);
    } else {
        // Without recursion, a non-empty folder is not removed and its error is reported.
        fs::remove(host, ec);
    }
    // What went is room again, also when only part of it went.
    std::error_code left;
    const std::uint64_t after = fs::exists(fs::symlink_status(host, left)) ? TreeBytes(host) : 0;
    // Refunds what actually went. A 500-byte tree with 200 bytes left after a partial failure
    // gives back 300.
    FileChanges::ReturnSpace(host, before > after ? before - after : 0);
    if (ec) {
        SetError(ec);
        return false;
    }
    return true;
}

bool FileSys::Copy(const Str& source, const Str& destination, int failIfExists, int)
{
    fs::path from, to;
    std::error_code ec;
    if (!ToHostPath(source, from) || !ToHostPath(destination, to)) return false;
    if (!fs::is_regular_file(fs::symlink_status(from, ec))) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    auto target = fs::symlink_status(to, ec);
    if (fs::exists(target)) {
        if (failIfExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return false;
        }
        if (!fs::is_regular_file(target)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
    }
    // equivalent errors when the target is missing, so only a source and target that are the same
    // file skip the copy and succeed.
    if (fs::equivalent(from, to, ec)) return true;
    // Only the checks are done here. The copy itself goes through CopyHostFileAtomically.
    return CopyHostFileAtomically(from, to);
}

bool FileSys::Rename(const Str& from, const Str& to)
{
    fs::path a, b;
    std::error_code ec;
    if (!ToHostPath(from, a) || !ToHostPath(to, b)) return false;
    if (!fs::exists(fs::symlink_status(a, ec))) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (!FileChanges::Begin()) return false;
    // std::filesystem::rename replaces an existing target file. Room is not adjusted.
    fs::rename(a, b, ec);
    if (ec) {
        SetError(ec);
        return false;
    }
    return true;
}

std::uint64_t FileSys::GetFreeBytes(const Str& path)
{
    std::vector<Str> names;
    if (!SplitDevicePath(path, names) || names.empty()) return 0;
    // An override wins even when the volume folder does not exist.
    if (const auto bytes = FileChanges::FreeBytesOverride(VolumeKey(names[0])))
        return static_cast<std::uint64_t>(*bytes > 0 ? *bytes : 0);
    fs::path volume;
    std::error_code ec;
    // An unknown volume reports 0 and sets file not found.
    if (!ToHostPath(Str(L"\\") + names[0], volume) || !fs::is_directory(fs::symlink_status(volume, ec))) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    fs::space_info info = fs::space(volume, ec);
    return ec ? 0 : static_cast<std::uint64_t>(info.available);
}

void FileSys::SetFreeBytesOverride(const Str& volume, std::int64_t bytes)
{
    // The override is stored under the lower-cased volume name, the same key that TakeSpace looks
    // up.
    FileChanges::SetFreeBytesOverride(VolumeKey(volume), bytes);
}

void FileSys::ClearFreeBytesOverrides() { FileChanges::ClearFreeBytesOverrides(); }

} // namespace QXLib
