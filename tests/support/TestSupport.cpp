#include "TestSupport.h"

namespace QXTest {

LogCapture::LogCapture() : m_wasEnabled(QXLib::Log::c_bIsEnabled.load())
{
    QXLib::Log::c_bIsEnabled = true;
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
    for (const auto& r : m_records) n += r.severity >= 2 ? 1 : 0;
    return n;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.clear();
}

} // namespace QXTest
