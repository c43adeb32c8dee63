#pragma once
// Helpers shared by the tests of every folder.

#include "QXLibLog.h"

#include <mutex>
#include <string>
#include <vector>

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

} // namespace QXTest
