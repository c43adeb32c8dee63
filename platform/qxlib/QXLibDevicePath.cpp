/*
 * Maps device paths to host paths under one root folder. The root lives in a static guarded by a
 * mutex; it is either set explicitly or, on the first Get, taken from the environment or the
 * working folder. SplitDevicePath breaks a path into checked names. ToHostPath walks those names
 * down from the root, matching each existing entry ignoring case through FindEntry and refusing
 * links. Names that do not exist yet are appended as they were spelled. AddVolume and RemoveVolume
 * use the same matching on the top-level folders.
 */
#include "QXLibDevicePath.h"

#include "QXWinTypes.h"

#include <cstdlib>
#include <cwctype>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace QXLib {
namespace {

// Function-local statics are built on first use, so their order of construction does not depend on
// other files.
std::mutex& RootMutex()
{
    static std::mutex m;
    return m;
}

fs::path& RootPath()
{
    static fs::path p;
    return p;
}

bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Lengths must match first; case is folded one character at a time.
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    }
    return true;
}

// The existing entry of folder whose name equals name ignoring case; exact spelling wins.
bool FindEntry(const fs::path& folder, const Str& name, fs::path& found)
{
    std::error_code ec;
    fs::path exact = folder / name.ToUtf8();
    // symlink_status does not follow links, so a link counts as an existing entry and ToHostPath
    // can refuse it.
    if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) {
        found = exact;
        return true;
    }
    // An error while listing ends the search with false; among several names differing only in
    // case, the first in directory order wins.
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        Str entry = Str::FromUtf8(it->path().filename().string());
        if (EqualIgnoringCase(entry.W(), name.W())) {
            found = it->path();
            return true;
        }
    }
    return false;
}

} // namespace

bool IsValidFileName(const Str& name)
{
    // Refuses control characters and reserved ones: "a:b" fails, "Storage Card" passes; the length
    // is not checked here.
    if (!name.IsValid() || name == L"." || name == L"..") return false;
    for (wchar_t c : name.W()) {
        if (c < 0x20 || c == L'\\' || c == L'/' || c == L':' || c == L'*' || c == L'?' || c == L'"' ||
            c == L'<' || c == L'>' || c == L'|')
            return false;
    }
    return true;
}

bool DeviceRoot::Set(const fs::path& hostFolder)
{
    std::error_code ec;
    fs::create_directories(hostFolder, ec);
    fs::path absolute = fs::absolute(hostFolder, ec);
    // absolute resets ec on success, so only whether the absolute path is a folder decides the
    // result.
    if (ec || !fs::is_directory(absolute, ec)) return false;
    std::lock_guard<std::mutex> lock(RootMutex());
    RootPath() = absolute;
    return true;
}

fs::path DeviceRoot::Get()
{
    {
        std::lock_guard<std::mutex> lock(RootMutex());
        if (!RootPath().empty()) return RootPath();
    }
    const char* env = std::getenv("QX_DEVICE_ROOT");
    // If Set fails, the root stays empty, an empty path is returned, and the next Get tries again.
    Set(env && *env ? fs::path(env) : fs::current_path() / "DeviceRoot");
    std::lock_guard<std::mutex> lock(RootMutex());
    return RootPath();
}

bool DeviceRoot::AddVolume(const Str& name)
{
    if (!IsValidFileName(name)) return false;
    std::error_code ec;
    fs::path existing;
    // An existing entry in any case counts, but only a real folder returns true; a link to a
    // folder gives false because links are not followed.
    if (FindEntry(Get(), name, existing)) return fs::is_directory(fs::symlink_status(existing, ec));
    return fs::create_directory(Get() / name.ToUtf8(), ec);
}

bool DeviceRoot::RemoveVolume(const Str& name)
{
    fs::path existing;
    if (!IsValidFileName(name) || !FindEntry(Get(), name, existing)) return false;
    std::error_code ec;
    fs::remove_all(existing, ec);
    return !ec;
}

bool SplitDevicePath(const Str& devicePath, std::vector<Str>& names)
{
    names.clear();
    std::wstring current;
    auto flush = [&]() {
        // Empty names from doubled or leading separators, and ".", are dropped: "\Internal
        // Disk\\.\a" gives "Internal Disk", "a".
        if (current.empty() || current == L".") {
            current.clear();
            return true;
        }
        // The device ignores trailing blanks and dots of a name; so do we, which also stops
        // ".. " from sneaking past the check below.
        while (!current.empty() && (current.back() == L' ' || current.back() == L'.')) current.pop_back();
        // A name of only dots and blanks, such as "..", is emptied by the trim and refuses the
        // whole path.
        if (current.empty() || !IsValidFileName(Str(current))) return false;
        names.emplace_back(current);
        current.clear();
        return true;
    };
    for (wchar_t c : devicePath.W()) {
        if (c == L'\\' || c == L'/') {
            if (!flush()) return false;
        } else {
            current += c;
        }
    }
    // A trailing separator leaves current empty, so the path is still accepted.
    return flush();
}

bool ToHostPath(const Str& devicePath, fs::path& hostPath)
{
    std::vector<Str> names;
    if (!SplitDevicePath(devicePath, names)) {
        SetLastError(ERROR_BAD_PATHNAME);
        return false;
    }
    fs::path path = DeviceRoot::Get();
    // After the first missing name, the later names are appended unsearched, since nothing can
    // exist under a missing folder.
    bool bExisting = true;
    std::error_code ec;
    for (std::size_t i = 0; i < names.size(); ++i) {
        fs::path next;
        if (bExisting && FindEntry(path, names[i], next)) {
            if (fs::is_symlink(fs::symlink_status(next, ec))) {
                SetLastError(ERROR_ACCESS_DENIED);
                return false;
            }
            // Only a folder can hold the rest of the path.
            if (i + 1 < names.size() && !fs::is_directory(fs::symlink_status(next, ec))) {
                SetLastError(ERROR_PATH_NOT_FOUND);
                return false;
            }
            path = next;
        } else {
            bExisting = false;
            path /= names[i].ToUtf8();
        }
    }
    hostPath = path;
    return true;
}

} // namespace QXLib
