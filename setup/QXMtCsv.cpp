// The measurement CSV file in memory: standard rows, extension parameters and traces.

#include "QXMtCsv.h"

#include <climits>
#include <cmath>
#include <vector>

#include "QXLibLog.h"
#include "QXWinTypes.h"

// Rows 7, 8, 37 to 43 and 50 to 55 map to -1, so they get an empty label; "No. of Samples" (index
// 24) and labels 42 to 53 map to no row at all.
const char* const QXMtCsv::c_apszLabels[k_nNumStdRows + 2] = {
    "Date/Time", "Application", "User ID", "Unit ID", "Data Version", "Route ID", "Point ID",
    "Trigger Type", "Trigger Level", "Slope", "Transducer Units", "Sensitivity", "Transducer Offset",
    "Display Units", "High Pass Filter", "Coupling Type", "Channel Input", "Freq Type",
    "Max Freq / Orders", "No. of Averages", "Average Type", "Overlap (%)", "Detection",
    "No. of Lines", "No. of Samples", "Window Type", "Input Range Mode", "Fixed Range Value",
    "Auto Mode", "Meas. Type", "Meas. Domain", "Trigger Hysteresis", "Trigger Pullup",
    "Bin Zeroing", "Rec Start Mode", "Rec Trig Level", "Units String", "Y-axis Units",
    "X-axis Units", "View Signal", "Y-axis Display", "Sensor Type", "Input Channels",
    "InputChannels", "Sensor", "Sensor Units", "Sensor Sens", "Sensor ICP", "Sensor Offset",
    "Input Range", "Units", "Detection", "High-Pass", "Y-Axis", "RPM", "Acq. Errors",
    "RPM Stamp", "Time Stamp",
    ",", " ",
};

namespace {

// Label table index of each standard row; -1 for the rows without a label.
constexpr int k_anRowLabel[QXMtCsv::k_nNumStdRows] = {
    0,  1,  2,  3,  4,  5,  6,  -1, -1, 7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
    18, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, -1, -1, -1,
    -1, -1, -1, -1, 36, 37, 38, 39, 40, 41, -1, -1, -1, -1, -1, -1, 54, 55,
};
// The standard row labelled "No. of Lines" (label 23 in k_anRowLabel); InitStdRows also lets it
// answer to "No. of Samples".
constexpr int k_nRowNumLines = 25;
// The first growth of the extension array jumps straight to 64 slots, so small files never
// reallocate.
constexpr int k_nMinExtRoom = 64;
constexpr int k_nLabelNumSamples = 24;

// Callers must not change it; it lives until the program ends.
const QXMtCsv::Param& SharedEmptyParam()
{
    // A function-local static is built once, on first use; GetParam returns it when no label
    // matches, so callers always get a reference.
    static const QXMtCsv::Param s_stcEmpty;
    return s_stcEmpty;
}

// Gives the first value's number, or 0.0 when there are no values or the first value is text; a
// NaN missing number passes through unchanged.
double ToDouble(const QXMtCsv::Param& param)
{
    if (param.m_astcValues.GetNumElements() < 1 || param.m_astcValues[0].m_bIsText)
        return 0.0;
    return param.m_astcValues[0].m_dValue;
}

// Truncates toward zero after clamping, e.g. -2.7 gives -2, 3e9 gives INT_MAX and NaN gives 0, so
// the cast never sees an out-of-range value.
int ToInt(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (d <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(d);
}

// A parameter counts as missing when absent, when it has no values, or when its first value is
// empty or "N/A"; later values are never looked at.
bool IsMissing(const QXMtCsv::Param* pParam)
{
    return pParam == nullptr || pParam->m_astcValues.GetNumElements() < 1 || pParam->m_astcValues[0].IsEmptyOrNA();
}

} // namespace

// A failed row allocation is only logged; construction still completes.
QXMtCsv::QXMtCsv() : m_nNumExtParms(0), m_eLineMode(eLINE_NONE)
{
    if (!InitStdRows())
        QXLOG_VERIFY();
}

QXMtCsv::~QXMtCsv() = default;

bool QXMtCsv::InitStdRows()
{
    if (!m_astcStdParms.SetNumElements(k_nNumStdRows))
        return false;
    for (int i = 0; i < k_nNumStdRows; ++i) {
        const int nLabel = k_anRowLabel[i];
        m_astcStdParms[i].m_strLabel = QXLib::Str(nLabel < 0 ? "" : c_apszLabels[nLabel]);
    }
    // After this, a search for "No. of Samples" finds row 25, so reads and SetParam under either
    // label reach the same values.
    m_astcStdParms[k_nRowNumLines].AddAlias(c_apszLabels[k_nLabelNumSamples]);
    return true;
}

// ---- Finding parameters -------------------------------------------------------------------

QXMtCsv::Param* QXMtCsv::FindStdRow(const char* label)
{
    const QXLib::Str strLabel(label);
    // Search is linear in row order and the first match wins, so a row with an alias is found
    // under both of its labels.
    for (int i = 0; i < m_astcStdParms.GetNumElements(); ++i) {
        if (m_astcStdParms[i].Matches(strLabel))
            return &m_astcStdParms[i];
    }
    return nullptr;
}

QXMtCsv::Param* QXMtCsv::FindExtParam(const char* label)
{
    const QXLib::Str strLabel(label);
    // Only the used slots are searched; spare room beyond m_nNumExtParms is never matched.
    for (int i = 0; i < m_nNumExtParms; ++i) {
        if (m_astcExtParms[i].Matches(strLabel))
            return &m_astcExtParms[i];
    }
    return nullptr;
}

// Standard rows shadow extension parameters, so an extension parameter whose label equals a
// standard label is never returned.
QXMtCsv::Param* QXMtCsv::FindParam(const char* label)
{
    Param* pParam = FindStdRow(label);
    return pParam != nullptr ? pParam : FindExtParam(label);
}

bool QXMtCsv::TakesManyValues(const Param* param) const
{
    // Compares by address, so only a pointer into m_astcStdParms counts; a copy of a multi-value
    // row returns false.
    const Param* first = m_astcStdParms.GetBufferPtrRO();
    const int nRows = m_astcStdParms.GetNumElements();
    for (int row = k_nFirstMultiValueRow; row < nRows; ++row) {
        if (param == first + row)
            return true;
    }
    return false;
}

QXMtCsv::Param* QXMtCsv::FindParamOfList(int count, va_list args)
{
    // Every label is read off the list, but after the first hit the rest are not searched; null
    // labels are skipped. For GetInt(2, "A", "B") where only "B" exists, "B" is used.
    const int nLabels = count < 1 ? 1 : count;
    Param* pFound = nullptr;
    for (int i = 0; i < nLabels; ++i) {
        const char* pszLabel = va_arg(args, const char*);
        if (pFound == nullptr && pszLabel != nullptr)
            pFound = FindParam(pszLabel);
    }
    return pFound;
}

bool QXMtCsv::IsValueMissing(int count, ...)
{
    va_list args;
    va_start(args, count);
    const Param* pParam = FindParamOfList(count, args);
    va_end(args);
    return IsMissing(pParam);
}

bool QXMtCsv::IsValueMissing(const char* label) { return IsMissing(FindParam(label)); }

const QXMtCsv::Param& QXMtCsv::GetParam(int count, ...)
{
    va_list args;
    va_start(args, count);
    const Param* pParam = FindParamOfList(count, args);
    va_end(args);
    // The reference points into a parameter array and is valid only until that array is resized,
    // e.g. by a SetParam that appends.
    return pParam != nullptr ? *pParam : SharedEmptyParam();
}

const QXMtCsv::Param& QXMtCsv::GetParam(const char* label)
{
    const Param* pParam = FindParam(label);
    return pParam != nullptr ? *pParam : SharedEmptyParam();
}

QXLib::Str QXMtCsv::GetText(int count, ...)
{
    va_list args;
    va_start(args, count);
    const Param* pParam = FindParamOfList(count, args);
    va_end(args);
    return pParam != nullptr ? pParam->GetValueText() : QXLib::Str();
}

QXLib::Str QXMtCsv::GetText(const char* label) { return GetParam(label).GetValueText(); }

double QXMtCsv::GetDouble(int count, ...)
{
    va_list args;
    va_start(args, count);
    const Param* pParam = FindParamOfList(count, args);
    va_end(args);
    return pParam != nullptr ? ToDouble(*pParam) : 0.0;
}

double QXMtCsv::GetDouble(const char* label) { return ToDouble(GetParam(label)); }

int QXMtCsv::GetInt(int count, ...)
{
    va_list args;
    va_start(args, count);
    const Param* pParam = FindParamOfList(count, args);
    va_end(args);
    return pParam != nullptr ? ToInt(ToDouble(*pParam)) : 0;
}

int QXMtCsv::GetInt(const char* label) { return ToInt(GetDouble(label)); }

// ---- Changing parameters ------------------------------------------------------------------

void QXMtCsv::SetParam(const char* label, double value) { SetParam(Param(label, value)); }

void QXMtCsv::SetParam(const char* label, const char* value) { SetParam(Param(label, QXLib::Str(value))); }

void QXMtCsv::SetParam(const char* label, const QXLib::Str& value) { SetParam(Param(label, value)); }

void QXMtCsv::SetParam(const Param& param)
{
    // Only the values are replaced, so setting "No. of Samples" updates row 25 under its own
    // label. An unknown label becomes a new extension parameter carrying the given label.
    const char* pszLabel = param.m_strLabel.ToLPCSTR();
    Param* pParam = FindStdRow(pszLabel);
    if (pParam == nullptr)
        pParam = FindExtParam(pszLabel);
    if (pParam != nullptr) {
        // The row keeps its own label and aliases.
        pParam->m_astcValues = param.m_astcValues;
        return;
    }
    // A failed append is only logged; the caller gets no error.
    if (!AppendExtParam(param))
        QXLOG(2, "Error m_astcExtParms.SetNumElements(%d)", m_nNumExtParms + 1);
}

bool QXMtCsv::AppendExtParam(const Param& param)
{
    // The count is an int, so no parameter is added once it reaches INT_MAX.
    if (m_nNumExtParms == INT_MAX)
        return false;
    // Spare slots left by earlier growth are reused before any resize.
    if (m_nNumExtParms < m_astcExtParms.GetNumElements()) {
        m_astcExtParms[m_nNumExtParms++] = param;
        return true;
    }
    const Param copy(param); // param may be one of ours, which the resize moves
    const int room = m_astcExtParms.GetNumElements();
    // Growth goes 0 to 64, 64 to 128, and so on by doubling, capped at INT_MAX once the room
    // passes INT_MAX / 2.
    const int grown = room < k_nMinExtRoom ? k_nMinExtRoom : room > INT_MAX / 2 ? INT_MAX : 2 * room;
    if (!m_astcExtParms.SetNumElements(grown))
        return false;
    m_astcExtParms[m_nNumExtParms++] = copy;
    return true;
}

void QXMtCsv::AddBlankExtParams(int count)
{
    // Blanks are appended directly, not through SetParam, so each one takes a new slot even though
    // all share the empty label.
    Param stcBlank("", QXLib::Str(""));
    while (m_nNumExtParms % k_nNumStdRows != 0) {
        if (!AppendExtParam(stcBlank))
            return;
    }
    for (int i = 0; i < count; ++i) {
        if (!AppendExtParam(stcBlank))
            return;
    }
}

void QXMtCsv::ClearExtParams()
{
    // The spare room goes too, so the next append regrows from 64.
    m_astcExtParms.RemoveAll();
    m_nNumExtParms = 0;
}

void QXMtCsv::RenameParam(const char* label, const QXLib::Str& newLabel)
{
    Param* pParam = FindParam(label);
    // Only the first match is renamed, a standard row before an extension parameter; aliases stay
    // as they were.
    if (pParam != nullptr && pParam->m_strLabel.IsValid())
        pParam->m_strLabel = QXLib::Str(newLabel.ToLPCSTR()); // labels are 8-bit texts
}

// ---- Traces -------------------------------------------------------------------------------

int QXMtCsv::GetNumTraces() { return m_astcTraces.GetNumElements(); }

void QXMtCsv::ClearTraces() { m_astcTraces.RemoveAll(); }

bool QXMtCsv::GetTrace(const char* label, Trace** out) { return GetTrace(FindTrace(label), out); }

bool QXMtCsv::GetTrace(const Param& header, Trace** out) { return GetTrace(FindTraceByHeader(header), out); }

bool QXMtCsv::GetTrace(int index, Trace** out)
{
    // A null out just tests whether the index exists.
    if (index < 0 || index >= m_astcTraces.GetNumElements())
        return false;
    if (out != nullptr)
        *out = &m_astcTraces[index];
    return true;
}

int QXMtCsv::FindTrace(const char* label)
{
    const QXLib::Str strLabel(label);
    for (int i = 0; i < m_astcTraces.GetNumElements(); ++i) {
        if (m_astcTraces[i].m_stcHeader.Matches(strLabel))
            return i;
    }
    return -1;
}

int QXMtCsv::FindTraceByHeader(const Param& header)
{
    for (int i = 0; i < m_astcTraces.GetNumElements(); ++i) {
        // Uses Param's asymmetric equality: the stored header's aliases count but the argument's
        // do not, and all values must match too.
        if (m_astcTraces[i].m_stcHeader == header)
            return i;
    }
    return -1;
}

bool QXMtCsv::AddTrace(const Param& header, Trace** out)
{
    Trace stcTrace;
    stcTrace.m_stcHeader = header;
    // Duplicate headers are not rejected; the pointer handed out stays valid only until the next
    // append resizes m_astcTraces.
    if (!m_astcTraces.Append(stcTrace))
        return false;
    return GetTrace(m_astcTraces.GetNumElements() - 1, out);
}

bool QXMtCsv::HasTraceData()
{
    bool bHasData = false;
    // The loop never stops early, so GetNumSamples trims the spares of every trace as a side
    // effect.
    for (int i = 0; i < m_astcTraces.GetNumElements(); ++i) {
        if (m_astcTraces[i].GetNumSamples() > 0)
            bHasData = true;
    }
    return bHasData;
}

int QXMtCsv::GetSizeInBytes()
{
    // An estimate that counts the object, the current label, one Param per standard row and per
    // used extension parameter, and each Trace with its samples; value and alias storage is not
    // counted. For 2 traces of 1000 samples, the samples add 16000 bytes.
    long long nBytes = static_cast<long long>(sizeof(QXMtCsv));
    nBytes += static_cast<long long>(m_strCurLabel.GetLength() + 1) * static_cast<long long>(sizeof(wchar_t));
    nBytes += static_cast<long long>(m_astcStdParms.GetNumElements() + m_nNumExtParms) * static_cast<long long>(sizeof(Param));
    for (int i = 0; i < m_astcTraces.GetNumElements(); ++i) {
        nBytes += static_cast<long long>(sizeof(Trace));
        nBytes += static_cast<long long>(m_astcTraces[i].GetNumSamples()) * static_cast<long long>(sizeof(double));
    }
    return nBytes > INT_MAX ? INT_MAX : static_cast<int>(nBytes);
}
