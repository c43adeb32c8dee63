/*
 * Keeps one log file on the device root and feeds it from the log. Init opens it for appending and
 * moves it aside first when it is too big; Start writes a run mark and adds a sink to the log that
 * captures this; Stop removes that sink and then closes the file. Init must succeed before Start,
 * which fails while m_pFile is null. m_pFile is shared by the sink, Init and Stop, always under
 * m_mutex.
 */
#include "QXLibDefaultLogger.h"

#include "QXLibClock.h"
#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibTime.h"

namespace QXLib {
namespace {
const wchar_t* const k_szLogPath = L"\\QXLog.txt";
const wchar_t* const k_szOldLogPath = L"\\QXLog.old.txt";
constexpr std::uint64_t k_nMaxLogBytes = 1024 * 1024;

Str LocalNow() { return Time().ToLocal().ToStr(L"YYYY-MM-DD hh:mm:ss"); }
} // namespace

DefaultLogger::~DefaultLogger() { Stop(); }

Str DefaultLogger::GetLogPath() { return k_szLogPath; }

bool DefaultLogger::Init()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pFile) return true;
    // The size is looked at only here, so the file can grow past 1 MiB during a run and is moved
    // at the next Init.
    if (FileSys::GetFileSize(k_szLogPath) > k_nMaxLogBytes) FileSys::Rename(k_szLogPath, k_szOldLogPath);
    std::filesystem::path host;
    if (!ToHostPath(k_szLogPath, host)) return false;
    // "ab" appends, so earlier runs' lines stay, each run set apart by the mark line from Start.
    m_pFile = std::fopen(host.c_str(), "ab");
    return m_pFile != nullptr;
}

bool DefaultLogger::Start()
{
    // A nonzero sink id means the sink is already attached, so a second Start adds no second sink.
    if (m_nSinkId != 0) return true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pFile) return false;
        // One file collects every run; the mark says where a run begins and which clock dates
        // its lines (a headless run's are virtual).
        const Str when = LocalNow();
        std::fprintf(m_pFile, "==== %s run start, %s clock ====\n", when.ToLPCSTR(),
                     Clock::IsVirtual() ? "virtual" : "real");
        std::fflush(m_pFile);
    }
    // The time is formatted before the lock is taken, so the lock covers only the write; m_pFile
    // is checked again because Stop sets it to null.
    m_nSinkId = Log::Instance()->AddSink([this](const LogRecord& r) {
        const Str when = LocalNow();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pFile) return;
        std::fprintf(m_pFile, "%s %d %s(%d): %s\n", when.ToLPCSTR(), r.severity, r.file.c_str(), r.line,
                     r.text.c_str());
        std::fflush(m_pFile);
    });
    return true;
}

void DefaultLogger::Stop()
{
    // The sink is removed before the file is closed, and the destructor calls Stop, so the sink is
    // gone before the object it captures is destroyed.
    if (m_nSinkId != 0) Log::Instance()->RemoveSink(m_nSinkId);
    m_nSinkId = 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
}

} // namespace QXLib
