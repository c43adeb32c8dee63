// Traces (data columns) of the measurement CSV file.

#include "QXMtCsv.h"

namespace {

// Samples arrive one at a time; the room doubles when full (starting at this many), so a
// trace of n samples costs O(n) copying however long it is.
constexpr int k_nSampleGrowth = 256;

} // namespace

// m_nNumUsed of -1 means the sample array holds exactly the samples, with no spare room at its
// end.
QXMtCsv::Trace::Trace()
    : m_dRpmStamp(0.0), m_bHasRpmStamp(false), m_dTimeStamp(0.0), m_bHasTimeStamp(false), m_nNumUsed(-1)
{
}

QXMtCsv::Trace::Trace(const Trace& other) : Trace() { *this = other; }

QXMtCsv::Trace& QXMtCsv::Trace::operator=(const Trace& other)
{
    if (this != &other) {
        m_stcHeader = other.m_stcHeader;
        m_dRpmStamp = other.m_dRpmStamp;
        m_bHasRpmStamp = other.m_bHasRpmStamp;
        m_dTimeStamp = other.m_dTimeStamp;
        m_bHasTimeStamp = other.m_bHasTimeStamp;
        m_adSamples = other.m_adSamples;
        m_nNumUsed = other.m_nNumUsed;
    }
    return *this;
}

QXMtCsv::Trace::~Trace() = default;

QXMtCsv::Param QXMtCsv::Trace::GetHeader() const { return m_stcHeader; }

void QXMtCsv::Trace::SetHeader(const Param& header) { m_stcHeader = header; }

// When there is no spare room, counting starts at the current size and the array grows to 256, or
// doubles, capped at INT32_MAX. For example, 256 full samples grow to 512 with m_nNumUsed at 256.
// If the array cannot grow, false is returned and m_nNumUsed goes back to -1.
bool QXMtCsv::Trace::AddSample(double value)
{
    const int nElements = m_adSamples.GetNumElements();
    if (m_nNumUsed < 0 || m_nNumUsed >= nElements) {
        m_nNumUsed = nElements;
        const int nGrown = nElements < k_nSampleGrowth ? k_nSampleGrowth
                           : nElements > INT32_MAX / 2 ? INT32_MAX
                                                       : 2 * nElements;
        if (nElements == INT32_MAX || !m_adSamples.SetNumElements(nGrown)) {
            m_nNumUsed = -1;
            return false;
        }
    }
    m_adSamples[m_nNumUsed] = value;
    ++m_nNumUsed;
    return true;
}

// The new array has no spares, so the used count goes back to -1.
bool QXMtCsv::Trace::SetSamples(const QXLib::Array<double>& samples)
{
    m_adSamples = samples;
    m_nNumUsed = -1;
    return m_adSamples.GetNumElements() == samples.GetNumElements();
}

bool QXMtCsv::Trace::GetSamples(QXLib::Array<double>& out)
{
    TrimSpares(); // when this fails the copy carries the spares
    out.RemoveAll();
    return out.Copy(m_adSamples);
}

// Spares are cut off first so the size is the real count; if that fails, 0 is reported.
int QXMtCsv::Trace::GetNumSamples()
{
    if (!TrimSpares())
        return 0;
    return m_adSamples.GetNumElements();
}

void QXMtCsv::Trace::Clear()
{
    m_dRpmStamp = 0.0;
    m_bHasRpmStamp = false;
    m_dTimeStamp = 0.0;
    m_bHasTimeStamp = false;
    m_adSamples.RemoveAll();
    m_nNumUsed = -1;
}

// Shrinks the array to the used count and marks it exact. When it is already exact, nothing is
// done.
bool QXMtCsv::Trace::TrimSpares()
{
    if (m_nNumUsed < 0)
        return true;
    if (!m_adSamples.SetNumElements(m_nNumUsed))
        return false;
    m_nNumUsed = -1;
    return true;
}
