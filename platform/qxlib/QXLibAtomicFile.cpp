// Files replaced in one step: the new content goes to a temporary file beside the target
// ("<name>.~<process>_<n>.partial"), is synced, renamed over the target, and the folder is
// synced so that the new name survives a power loss too. Temporaries that an ended run left
// behind (a kill, a power loss) are removed when the folder is next written, and at start.

#include "QXHostErrors.h"
#include "QXLibDevicePath.h"
#include "QXLibFileChanges.h"
#include "QXLibFileSys.h"
#include "QXWinTypes.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace QXLib {
namespace {

constexpr const char* k_szPartialMark = ".~";
constexpr const char* k_szPartialSuffix = ".partial";
constexpr std::size_t k_nCopyBlock = 64 * 1024;

// Temporaries this process is writing now; every other one of ours is a leftover.
struct InFlight {
    std::mutex mutex;
    std::set<std::string> names;
};

InFlight& Writing()
{
    static InFlight w;
    return w;
}

void SetErrnoError(int value) { SetLastErrorFromHost(value); }

// The process that wrote a temporary, from its name; false for any other name.
bool PartialWriter(const std::string& name, long& pid)
{
    const std::size_t suffix = name.size() - std::char_traits<char>::length(k_szPartialSuffix);
    if (name.size() <= std::char_traits<char>::length(k_szPartialSuffix) || name.compare(suffix, std::string::npos, k_szPartialSuffix) != 0)
        return false;
    const std::size_t mark = name.rfind(k_szPartialMark, suffix);
    if (mark == std::string::npos)
        return false;
    const std::string numbers = name.substr(mark + 2, suffix - mark - 2); // "<pid>_<n>"
    const std::size_t underscore = numbers.find('_');
    constexpr std::size_t k_nMaxPidDigits = 9;
    if (underscore == 0 || underscore == std::string::npos || underscore > k_nMaxPidDigits || underscore + 1 == numbers.size() ||
        numbers.find_first_not_of("0123456789_") != std::string::npos || numbers.find('_', underscore + 1) != std::string::npos)
        return false;
    pid = std::stol(numbers.substr(0, underscore));
    return true;
}

bool IsStale(const fs::path& file)
{
    long pid = 0;
    if (!PartialWriter(file.filename().string(), pid))
        return false;
    if (pid == static_cast<long>(::getpid())) {
        InFlight& w = Writing();
        std::lock_guard<std::mutex> lock(w.mutex);
        return w.names.count(file.string()) == 0;
    }
    // Another process's: stale once that process is gone.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int RemoveStaleIn(const fs::path& folder, bool recursive)
{
    int removed = 0;
    if (FileChanges::HasRunEnded())
        return removed;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (recursive && fs::is_directory(status))
            removed += RemoveStaleIn(it->path(), true);
        else if (fs::is_regular_file(status) && IsStale(it->path())) {
            std::error_code removeError;
            const std::uint64_t size = fs::file_size(it->path(), removeError);
            if (fs::remove(it->path(), removeError)) {
                FileChanges::ReturnSpace(it->path(), removeError ? 0 : size);
                ++removed;
            }
        }
    }
    return removed;
}

bool SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        SetErrnoError(errno);
        return false;
    }
    // A file system that cannot sync a folder (EINVAL) keeps its names by other means.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    if (!synced) {
        SetErrnoError(error);
        return false;
    }
    FileChanges::NotifySync(folder, true);
    return true;
}

void Track(const fs::path& temp, bool writing)
{
    InFlight& w = Writing();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (writing)
        w.names.insert(temp.string());
    else
        w.names.erase(temp.string());
}

// Writes size bytes from fill into a new temporary beside target and renames it over target.
// Whatever fails, the target keeps its old content and no temporary stays; only a run that
// ends during the write leaves its temporary, half written, as a kill would.
template <class Fill>
bool Commit(const fs::path& target, std::uint64_t size, Fill fill)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (fs::is_directory(status)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const fs::path folder = target.parent_path();
    bool diesNow = false;
    const bool go = FileChanges::Begin(&diesNow);
    if (!go && !diesNow)
        return false;
    if (go)
        RemoveStaleIn(folder, false);
    if (go && !FileChanges::TakeSpace(target, size))
        return false;
    const std::uint64_t oldSize = fs::is_regular_file(status) ? fs::file_size(target, ec) : 0;
    static std::atomic<unsigned> s_nCounter{0};
    fs::path temp = target;
    temp += k_szPartialMark + std::to_string(::getpid()) + "_" + std::to_string(s_nCounter++) + k_szPartialSuffix;
    Track(temp, true);
    int error = 0;
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool written = f != nullptr;
    if (!written) {
        error = errno;
    } else {
        errno = 0;
        written = fill(f, go ? size : size / 2) && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
        error = errno;
        written = std::fclose(f) == 0 && written;
        if (!error)
            error = errno;
    }
    Track(temp, false);
    if (!go)
        return false;
    if (!written) {
        SetErrnoError(error ? error : EIO);
        fs::remove(temp, ec);
        FileChanges::ReturnSpace(target, size);
        return false;
    }
    FileChanges::NotifySync(temp, false);
    fs::rename(temp, target, ec);
    if (ec) {
        SetErrnoError(ec.value());
        fs::remove(temp, ec);
        FileChanges::ReturnSpace(target, size);
        return false;
    }
    FileChanges::ReturnSpace(target, oldSize);
    // Renamed but the name not yet lasting: not reported as saved.
    return SyncFolder(folder);
}

} // namespace

bool WriteHostFileAtomically(const fs::path& target, const void* data, std::size_t bytes)
{
    if (!data && bytes > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return Commit(target, bytes, [data](std::FILE* f, std::uint64_t n) {
        return n == 0 || std::fwrite(data, 1, static_cast<std::size_t>(n), f) == n;
    });
}

bool CopyHostFileAtomically(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    const std::uint64_t size = fs::file_size(source, ec);
    std::FILE* in = ec ? nullptr : std::fopen(source.c_str(), "rb");
    if (!in) {
        SetErrnoError(ec ? ec.value() : errno);
        return false;
    }
    const bool ok = Commit(target, size, [in](std::FILE* f, std::uint64_t n) {
        std::vector<char> block(k_nCopyBlock);
        while (n > 0) {
            const std::size_t want = n < block.size() ? static_cast<std::size_t>(n) : block.size();
            const std::size_t got = std::fread(block.data(), 1, want, in);
            if (got == 0 || std::fwrite(block.data(), 1, got, f) != got)
                return false;
            n -= got;
        }
        return true;
    });
    std::fclose(in);
    return ok;
}

bool WriteFileAtomically(const Str& path, const void* data, std::size_t bytes)
{
    fs::path host;
    if (!ToHostPath(path, host))
        return false;
    return WriteHostFileAtomically(host, data, bytes);
}

int FileSys::RemoveStaleTemporaries(const Str& folder, bool recursive)
{
    fs::path host;
    std::error_code ec;
    if (!ToHostPath(folder, host) || !fs::is_directory(fs::symlink_status(host, ec)))
        return 0;
    return RemoveStaleIn(host, recursive);
}

int RemoveStaleHostTemporaries(const fs::path& folder, bool recursive) { return RemoveStaleIn(folder, recursive); }

} // namespace QXLib
