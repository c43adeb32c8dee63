#include "QXLibFileSys.h"

#include "QXHostErrors.h"
#include "QXLibDevicePath.h"
#include "QXWinTypes.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace QXLib {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

int LastSeparator(const Str& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i) {
        if (IsSeparator(path[i])) return i;
    }
    return -1;
}

void SetError(const std::error_code& ec) { SetLastErrorFromHost(ec.value()); }

struct FreeOverrides {
    std::mutex mutex;
    std::map<std::wstring, std::int64_t> bytes; // by lower-case volume name
};

FreeOverrides& Overrides()
{
    static FreeOverrides o;
    return o;
}

std::wstring VolumeKey(const Str& volume)
{
    Str key(volume);
    key.ToLower();
    return key.W();
}

// Host path of a device path whose volume exists; false otherwise.
bool HostPathOnVolume(const Str& path, fs::path& host, std::vector<Str>& names)
{
    if (!SplitDevicePath(path, names) || names.empty()) return false;
    fs::path volume;
    std::error_code ec;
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

Str FileSys::GetFileName(const Str& path) { return path.Mid(LastSeparator(path) + 1); }

Str FileSys::GetExtension(const Str& path)
{
    Str name = GetFileName(path);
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

bool FileSys::CreateFolder(const Str& path)
{
    fs::path host;
    std::vector<Str> names;
    if (!HostPathOnVolume(path, host, names)) return false;
    std::error_code ec;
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
    if (!fs::exists(status)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (fs::is_directory(status)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (!fs::remove(host, ec)) {
        SetError(ec);
        return false;
    }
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
    if (names.size() == 1) {
        // A volume: only its content goes.
        if (!bRecursive) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
            fs::remove_all(it->path(), ec);
            if (ec) break;
        }
    } else if (bRecursive) {
        fs::remove_all(host, ec);
    } else {
        fs::remove(host, ec);
    }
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
    if (fs::equivalent(from, to, ec)) return true;
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) {
        SetError(ec);
        return false;
    }
    return true;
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
    {
        FreeOverrides& o = Overrides();
        std::lock_guard<std::mutex> lock(o.mutex);
        auto it = o.bytes.find(VolumeKey(names[0]));
        if (it != o.bytes.end()) return static_cast<std::uint64_t>(it->second);
    }
    fs::path volume;
    std::error_code ec;
    if (!ToHostPath(Str(L"\\") + names[0], volume) || !fs::is_directory(fs::symlink_status(volume, ec))) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    fs::space_info info = fs::space(volume, ec);
    return ec ? 0 : static_cast<std::uint64_t>(info.available);
}

void FileSys::SetFreeBytesOverride(const Str& volume, std::int64_t bytes)
{
    FreeOverrides& o = Overrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    if (bytes < 0) o.bytes.erase(VolumeKey(volume));
    else o.bytes[VolumeKey(volume)] = bytes;
}

void FileSys::ClearFreeBytesOverrides()
{
    FreeOverrides& o = Overrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.bytes.clear();
}

bool WriteFileAtomically(const Str& path, const void* data, std::size_t bytes)
{
    fs::path host;
    if (!ToHostPath(path, host) || (!data && bytes > 0)) return false;
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(host, ec))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    static std::atomic<unsigned> s_nCounter{0};
    fs::path temp = host;
    temp += ".~" + std::to_string(getpid()) + "_" + std::to_string(s_nCounter++) + ".partial";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        SetLastErrorFromHost(errno);
        return false;
    }
    bool ok = std::fwrite(data, 1, bytes, f) == bytes && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    const int writeErrno = errno;
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        fs::rename(temp, host, ec);
        ok = !ec;
        if (!ok) SetError(ec);
    } else {
        SetLastErrorFromHost(writeErrno);
    }
    if (!ok) fs::remove(temp, ec);
    return ok;
}

} // namespace QXLib
