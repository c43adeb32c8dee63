/*
 * Implements the shared test helpers. A log capture installs a sink that records each log record
 * under a mutex, and it restores the log's enabled flag when it ends. A temporary device root
 * gives each instance its own host folder and points the device root at it, so HostPath and the
 * file helpers map device paths into that folder. A virtual clock switch is included too. RunUntil
 * alternates between letting other threads settle and advancing virtual time to the next deadline
 * until its predicate holds.
 */
#include "TestSupport.h"

#include "QXLibClock.h"
#include "QXLibDevicePath.h"
#include "QXLibFileChanges.h"
#include "QXLibFileSys.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace QXTest {

LogCapture::LogCapture() : m_wasEnabled(QXLib::Log::c_bIsEnabled.load())
{
    // Logging is forced on so that records reach the sink even when the run has logging off; the
    // destructor puts back the value saved in m_wasEnabled.
    QXLib::Log::c_bIsEnabled = true;
    // The sink runs on whichever thread logs, so each append takes the mutex. It captures this, so
    // it must be removed before the object dies, which the destructor does first.
    m_sinkId = QXLib::Log::Instance()->AddSink([this](const QXLib::LogRecord& r) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(r);
    });
}

LogCapture::~LogCapture()
{
    QXLib::Log::Instance()->RemoveSink(m_sinkId);
    QXLib::Log::c_bIsEnabled = m_wasEnabled;
}

std::vector<QXLib::LogRecord> LogCapture::Records() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy taken under the lock, so the caller can iterate over it while other threads
    // keep logging.
    return m_records;
}

int LogCapture::Count(const std::string& piece) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const auto& r : m_records) n += r.text.find(piece) != std::string::npos ? 1 : 0;
    return n;
}

int LogCapture::CountErrors() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    // Any record with severity 2 or above counts as an error.
    for (const auto& r : m_records) n += r.severity >= 2 ? 1 : 0;
    return n;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.clear();
}

TempDeviceRoot::TempDeviceRoot()
{
    // The process id plus this counter keeps folder names distinct between instances and between
    // concurrent test processes, e.g. qxdev_1234_0, then qxdev_1234_1.
    static std::atomic<unsigned> s_nCounter{0};
    m_root = std::filesystem::temp_directory_path() /
             ("qxdev_" + std::to_string(getpid()) + "_" + std::to_string(s_nCounter++));
    // Clears any leftover folder of the same name, so each root starts empty.
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root / "Internal Disk");
    QXLib::DeviceRoot::Set(m_root);
    // Free-space overrides are cleared here and again in the destructor, so one test's overrides
    // never reach the next test.
    QXLib::FileSys::ClearFreeBytesOverrides();
}

TempDeviceRoot::~TempDeviceRoot()
{
    QXLib::FileSys::ClearFreeBytesOverrides();
    QXLib::FileChanges::EndRunAfter(-1);
    QXLib::FileChanges::SetSyncObserver(nullptr);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

std::filesystem::path TempDeviceRoot::HostPath(const QXLib::Str& devicePath) const
{
    std::filesystem::path host;
    // An empty path signals that ToHostPath refused the device path.
    return QXLib::ToHostPath(devicePath, host) ? host : std::filesystem::path();
}

bool TempDeviceRoot::WriteFile(const QXLib::Str& devicePath, const std::string& bytes) const
{
    const std::filesystem::path host = HostPath(devicePath);
    // A refused mapping fails without touching the host file system.
    if (host.empty()) return false;
    std::error_code ec;
    // Errors are ignored here; a folder that cannot be made shows up as a failed stream below.
    std::filesystem::create_directories(host.parent_path(), ec);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out << bytes;
    // True only if the file opened and every byte was written.
    return static_cast<bool>(out);
}

std::string TempDeviceRoot::ReadFile(const QXLib::Str& devicePath) const
{
    // A file that is missing or cannot be opened yields an empty string.
    std::ifstream in(HostPath(devicePath), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempDeviceRoot::InsertCard(const QXLib::Str& name) const { return QXLib::DeviceRoot::AddVolume(name); }
bool TempDeviceRoot::RemoveCard(const QXLib::Str& name) const { return QXLib::DeviceRoot::RemoveVolume(name); }

VirtualClock::VirtualClock()
{
    QXLib::Clock::SetVirtual(true);
    QXLib::Clock::ResetVirtual();
}

VirtualClock::~VirtualClock() { QXLib::Clock::SetVirtual(false); }

void VirtualClock::Advance(std::uint64_t ms) const { QXLib::Clock::Advance(ms); }

void Settle()
{
    // The predicate never holds, so the wait ends only when the other threads have settled.
    QXLib::Clock::WaitUntilSettled([] { return false; });
}

bool RunUntil(const std::function<bool()>& pred, std::uint64_t maxMs, const std::function<void()>& pump,
              std::uint32_t stepMs)
{
    using QXLib::Clock;
    // Each look runs pump first, so messages it handles can make pred true.
    auto look = [&] {
        if (pump) pump();
        return pred();
    };
    if (!Clock::IsVirtual()) {
        // A test of real-time behaviour: poll.
        const QXLib::Timeout limit(static_cast<std::uint32_t>(std::min<std::uint64_t>(maxMs, QXLib::k_nInfinite - 1)));
        while (!look()) {
            if (limit.IsExpired()) return false;
            Clock::Sleep(1);
        }
        return true;
    }
    const std::uint64_t end = Clock::GetTickCount64() + maxMs;
    for (;;) {
        // The predicate is checked before and after settling. A condition that already holds costs
        // no virtual time, and one that the other threads make true returns before time moves.
        if (look()) return true;
        Settle();
        if (look()) return true;
        const std::uint64_t now = Clock::GetTickCount64();
        if (now >= end) return false;
        std::uint64_t next = 0;
        // If no thread has a future deadline, time steps by stepMs instead; e.g. now 1000 with a
        // deadline of 1000 and stepMs 10 gives next 1010.
        if (!Clock::GetNextDeadline(next) || next <= now) next = now + stepMs;
        // Never advances past end. With end 1005 and next 1010 it advances 5; the next round looks
        // twice, then returns false because now >= end.
        Clock::Advance(std::min(next, end) - now);
    }
}

} // namespace QXTest
