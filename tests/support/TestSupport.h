#pragma once
// Helpers shared by the tests of every folder.

#include "QXLibLog.h"
#include "QXLibStr.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>

#include <mutex>
#include <string>
#include <vector>

namespace QXLib {
// Readable texts in test failure messages.
inline void PrintTo(const Str& s, std::ostream* os) { *os << '"' << s.ToUtf8() << '"'; }
} // namespace QXLib

namespace QXTest {

// Collects every log record written while it is alive (trace lines included).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<QXLib::LogRecord> Records() const;
    // Records whose text contains the given piece.
    int Count(const std::string& piece) const;
    bool Contains(const std::string& piece) const { return Count(piece) > 0; }
    int CountErrors() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<QXLib::LogRecord> m_records;
    int m_sinkId;
    bool m_wasEnabled;
};

// A fresh temporary device root for one test, with the volume "Internal Disk"; removed
// afterwards with everything in it, free-space overrides included.
class TempDeviceRoot {
public:
    TempDeviceRoot();
    ~TempDeviceRoot();
    TempDeviceRoot(const TempDeviceRoot&) = delete;
    TempDeviceRoot& operator=(const TempDeviceRoot&) = delete;

    const std::filesystem::path& Host() const { return m_root; }
    // Host path of a device path (empty when the mapping refuses it).
    std::filesystem::path HostPath(const QXLib::Str& devicePath) const;
    // Whole-file helpers that bypass the code under test; folders are created as needed.
    bool WriteFile(const QXLib::Str& devicePath, const std::string& bytes) const;
    std::string ReadFile(const QXLib::Str& devicePath) const;
    // Card insertion and removal ("Storage Card", "SD Card").
    bool InsertCard(const QXLib::Str& name) const;
    bool RemoveCard(const QXLib::Str& name) const;

private:
    std::filesystem::path m_root;
};

// Puts the one clock in virtual mode at its fixed start for one test; real mode afterwards.
class VirtualClock {
public:
    VirtualClock();
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;
    void Advance(std::uint64_t ms) const;
};

// Virtual clock: every other thread of the run takes its turns until each one waits; no time
// passes. Real clock: nothing.
void Settle();

// Lets the other threads run and virtual time pass, from one deadline to the next (or in
// steps of stepMs when no thread has a deadline, for the test thread's own timers), until
// pred holds (true) or maxMs of virtual time has passed (false). pump runs before each look,
// e.g. to handle the test thread's messages. On the real clock it polls for up to maxMs.
bool RunUntil(const std::function<bool()>& pred, std::uint64_t maxMs = 3'600'000,
              const std::function<void()>& pump = {}, std::uint32_t stepMs = 10);

} // namespace QXTest
