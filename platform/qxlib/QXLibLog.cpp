/*
 * Log is one process-wide object that fans records out to registered sinks. Printf formats its
 * arguments, brings the text to UTF-8 and hands it to Write. Write copies the sink list under
 * m_mutex, then calls each sink while holding m_dispatch. RemoveSink takes m_dispatch too, so it
 * waits until no call is in progress. Traces (severity 0) are dropped before any work while
 * logging is switched off.
 */
#include "QXLibLog.h"

#include "QXLibStr.h"

#include <cstdarg>
#include <cstring>

namespace QXLib {

std::atomic<bool> Log::c_bIsEnabled{false};

Log* Log::Instance()
{
    static Log* s_pLog = new Log; // never destroyed: threads and destructors log until the end
    return s_pLog;
}

namespace {
std::string baseName(const char* file)
{
    if (!file) return {};
    const char* slash = std::strrchr(file, '/');
    const char* back = std::strrchr(file, '\\');
    // Keeps whichever separator comes later, so "a/b\c.cpp" and "a\b/c.cpp" both give "c.cpp".
    const char* cut = std::max(slash, back);
    return cut ? cut + 1 : file;
}
} // namespace

void Log::Write(int severity, const char* file, int line, const std::string& textUtf8)
{
    // This check runs before the record is built, so a disabled trace costs no copying.
    if (severity == 0 && !c_bIsEnabled.load()) return;
    LogRecord record{severity, baseName(file), line, textUtf8};
    std::vector<std::pair<int, Sink>> sinks;
    // The dispatch lock is taken before the copy and held through every sink call. It is
    // recursive, so a sink that logs on the same thread enters again instead of blocking.
    std::lock_guard<std::recursive_mutex> dispatch(m_dispatch);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        sinks = m_sinks; // as they are now: one removed meanwhile is not called
    }
    for (auto& [id, sink] : sinks) sink(record);
}

void Log::Printf(int severity, const char* file, int line, const char* fmt, ...)
{
    if (severity == 0 && !c_bIsEnabled.load()) return;
    va_list args;
    va_start(args, fmt);
    const std::string text = FormatNarrowV(fmt, args);
    va_end(args);
    // The narrow text goes through Str to reach UTF-8, the form every record carries.
    Write(severity, file, line, Str(text.c_str()).ToUtf8());
}

void Log::Printf(int severity, const char* file, int line, const wchar_t* fmt, ...)
{
    if (severity == 0 && !c_bIsEnabled.load()) return;
    va_list args;
    va_start(args, fmt);
    const Str text(FormatWideV(fmt, args));
    va_end(args);
    Write(severity, file, line, text.ToUtf8());
}

int Log::AddSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sinks.emplace_back(m_nextSinkId, std::move(sink));
    // Ids start at 1 and only increase, so a removed id is never handed out again.
    return m_nextSinkId++;
}

void Log::RemoveSink(int id)
{
    std::lock_guard<std::recursive_mutex> dispatch(m_dispatch);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Needs m_dispatch first, in the same order Write uses, so the sink is not erased while
    // another thread is inside it.
    std::erase_if(m_sinks, [id](const auto& entry) { return entry.first == id; });
}

LogBlock::LogBlock(const char* name, const char* file, int line)
    : m_name(name ? name : ""), m_file(file ? file : ""), m_line(line)
{
    Log::Instance()->Printf(0, m_file.c_str(), m_line, "Enter %s", m_name.c_str());
}

LogBlock::~LogBlock() { Log::Instance()->Printf(0, m_file.c_str(), m_line, "Exit %s", m_name.c_str()); }

} // namespace QXLib
