#pragma once
// QXLib::DefaultLogger: the program's log file "\QXLog.txt" under the device root. Init opens
// the file (a file past 1 MiB is moved to "\QXLog.old.txt" first), Start writes a mark line
// (the time and whether the clock is virtual or real) and attaches the file to the log; Stop
// detaches and closes. One line per record: local time, severity, source file and line, text.

#include "QXLibStr.h"

#include <cstdio>
#include <mutex>

namespace QXLib {

class DefaultLogger {
public:
    DefaultLogger() = default;
    ~DefaultLogger();
    DefaultLogger(const DefaultLogger&) = delete;
    DefaultLogger& operator=(const DefaultLogger&) = delete;

    bool Init();
    bool Start();
    void Stop();
    bool IsStarted() const { return m_nSinkId != 0; }

    static Str GetLogPath();

private:
    std::mutex m_mutex;
    std::FILE* m_pFile = nullptr;
    int m_nSinkId = 0;
};

} // namespace QXLib
