#pragma once
// The log: severity 0 lines are traces, written only while Log::c_bIsEnabled is set;
// severity 1 warnings, 2 errors. Every record carries the source file and line.
// Records go to the sinks: the log file (DefaultLogger) and any a test adds.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "QXWinTypes.h"

namespace QXLib {

struct LogRecord {
    int severity = 0;
    std::string file; // source file, folder stripped
    int line = 0;
    std::string text; // UTF-8
};

class Log {
public:
    static Log* Instance();
    static std::atomic<bool> c_bIsEnabled;

    void Printf(int severity, const char* file, int line, const char* fmt, ...);
    void Printf(int severity, const char* file, int line, const wchar_t* fmt, ...);
    void Write(int severity, const char* file, int line, const std::string& textUtf8);

    using Sink = std::function<void(const LogRecord&)>;
    int AddSink(Sink sink);  // returns an id for RemoveSink
    // Returns once no thread is inside the sink any more, so its owner may go.
    void RemoveSink(int id);

private:
    std::mutex m_mutex;
    std::recursive_mutex m_dispatch; // held while sinks run; a sink may log again
    std::vector<std::pair<int, Sink>> m_sinks;
    int m_nextSinkId = 1;
};

// Logs the entry and exit of a named block (trace severity).
class LogBlock {
public:
    LogBlock(const char* name, const char* file = "", int line = 0);
    ~LogBlock();
    LogBlock(const LogBlock&) = delete;
    LogBlock& operator=(const LogBlock&) = delete;

private:
    std::string m_name;
    std::string m_file;
    int m_line;
};

// A pointer or handle as the number a "%x" log field shows (the device's are 32 bits wide).
inline unsigned LogHex(const void* pointer) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(pointer)); }

} // namespace QXLib

#define QXLOG(severity, ...) ::QXLib::Log::Instance()->Printf((severity), __FILE__, __LINE__, __VA_ARGS__)
// A check that failed, with the thread's last error, as the device's checks log it.
#define QXLOG_VERIFY() QXLOG(2, "VERIFY (0x%08X)", static_cast<unsigned>(::GetLastError()))
#define QXLOG_BLOCK(name) ::QXLib::LogBlock qxLogBlock_##__LINE__((name), __FILE__, __LINE__)
