/*
 * Keeps one process-wide State behind a mutex: free-byte overrides per volume, a countdown of
 * allowed changes, an ended flag and a sync observer. Callers announce each change with Begin,
 * which counts the run down and reports its end. TakeSpace and ReturnSpace move a volume's
 * override when it is keyed by the lower-case first name of the host path below the device root.
 * FreeBytesAt reports that override, or else asks the host file system.
 */
#include "QXLibFileChanges.h"

#include "QXLibDevicePath.h"
#include "QXWinTypes.h"

#include <cwctype>
#include <map>
#include <mutex>

namespace QXLib::FileChanges {
namespace {

struct State {
    std::mutex mutex;
    std::map<std::wstring, std::int64_t> freeBytes; // by lower-case volume name
    // The number of further Begin calls that succeed before the run ends.
    int changesLeft = -1;                           // -1: the run never ends
    bool ended = false;
    SyncObserver observer;
};

State& Shared()
{
    // A function-local static is constructed once and thread-safely on first use.
    static State s;
    return s;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

// The lower-case name of the volume a host path lies on; empty outside the device root.
std::wstring VolumeKeyOf(const std::filesystem::path& host)
{
    // Purely textual, with no file system access. A path outside the root comes out starting with
    // "..".
    const std::filesystem::path relative = host.lexically_relative(DeviceRoot::Get());
    if (relative.empty() || *relative.begin() == "..")
        return {};
    // The first component names the volume: root/Storage Card/a.txt gives "storage card".
    return Lower(relative.begin()->wstring());
}

} // namespace

bool Begin(bool* pDiesNow)
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    bool diesNow = false;
    // After EndRunAfter(2), the first Begin leaves 1 and the second leaves 0; the third ends the
    // run with diesNow true. From then on every Begin fails with diesNow false.
    if (!s.ended && s.changesLeft >= 0) {
        if (s.changesLeft == 0)
            s.ended = diesNow = true;
        else
            --s.changesLeft;
    }
    if (pDiesNow)
        *pDiesNow = diesNow;
    // The error is set on every failure, including the call during which the run ends.
    if (s.ended)
        SetLastError(ERROR_GEN_FAILURE);
    return !s.ended;
}

bool TakeSpace(const std::filesystem::path& host, std::uint64_t bytes)
{
    const std::wstring key = VolumeKeyOf(host);
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    // An empty key (outside the root) and a volume without an override both skip the accounting.
    auto it = key.empty() ? s.freeBytes.end() : s.freeBytes.find(key);
    if (it == s.freeBytes.end())
        return true;
    // A negative room is treated as full before the cast. With 100 bytes left, taking 100 leaves
    // 0, and taking 1 more fails.
    if (it->second < 0 || static_cast<std::uint64_t>(it->second) < bytes) {
        SetLastError(ERROR_DISK_FULL);
        return false;
    }
    // Room is deducted only when the whole amount fits.
    it->second -= static_cast<std::int64_t>(bytes);
    return true;
}

void ReturnSpace(const std::filesystem::path& host, std::uint64_t bytes)
{
    const std::wstring key = VolumeKeyOf(host);
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = key.empty() ? s.freeBytes.end() : s.freeBytes.find(key);
    if (it != s.freeBytes.end())
        it->second += static_cast<std::int64_t>(bytes);
}

std::uint64_t FreeBytesAt(const std::filesystem::path& host)
{
    const std::wstring key = VolumeKeyOf(host);
    if (const auto bytes = key.empty() ? std::nullopt : FreeBytesOverride(key))
        return static_cast<std::uint64_t>(*bytes > 0 ? *bytes : 0);
    std::filesystem::path existing = host;
    std::error_code ec;
    // space() needs an existing path, so the walk climbs to the nearest existing ancestor. It
    // stops at an empty path or at the root, whose parent is itself.
    while (!existing.empty() && !std::filesystem::exists(existing, ec) && existing != existing.parent_path())
        existing = existing.parent_path();
    const std::filesystem::space_info info = std::filesystem::space(existing, ec);
    // A failed query reports 0 free bytes.
    return ec ? 0 : static_cast<std::uint64_t>(info.available);
}

std::optional<std::int64_t> FreeBytesOverride(const std::wstring& volumeKey)
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.freeBytes.find(Lower(volumeKey));
    if (it == s.freeBytes.end())
        return std::nullopt;
    return it->second;
}

void SetFreeBytesOverride(const std::wstring& volumeKey, std::int64_t bytes)
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A negative value removes the override, so the volume's room becomes unlimited again.
    if (bytes < 0)
        s.freeBytes.erase(Lower(volumeKey));
    else
        s.freeBytes[Lower(volumeKey)] = bytes;
}

void ClearFreeBytesOverrides()
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.freeBytes.clear();
}

void EndRunAfter(int changes)
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Every negative count becomes -1. Clearing the ended flag starts a new run.
    s.changesLeft = changes < 0 ? -1 : changes;
    s.ended = false;
}

bool HasRunEnded()
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.ended;
}

void SetSyncObserver(SyncObserver observer)
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.observer = std::move(observer);
}

void NotifySync(const std::filesystem::path& path, bool folder)
{
    // The observer is copied under the lock and called after the lock is released. std::mutex is
    // not recursive, so an observer that calls back into these functions would otherwise deadlock.
    SyncObserver observer;
    {
        State& s = Shared();
        std::lock_guard<std::mutex> lock(s.mutex);
        observer = s.observer;
    }
    if (observer)
        observer(path, folder);
}

} // namespace QXLib::FileChanges
