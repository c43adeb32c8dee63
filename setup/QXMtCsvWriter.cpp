// Writing a measurement CSV file: 58 parameter lines, then the trace id, label, data and
// stamp lines.

#include "QXMtCsv.h"

#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXMtCsvLineBuf.h"
#include "QXWinTypes.h"

namespace {

// Size of the first buffer taken for the file text; it grows when the text needs more.
constexpr int k_nLineBufSize = 140800;

const char* const k_pszRpmStamp = QXMtCsv::c_apszLabels[56];
const char* const k_pszTimeStamp = QXMtCsv::c_apszLabels[57];
// Separator and empty-cell texts are the label table entries just past the standard rows.
const char* const k_pszSeparator = QXMtCsv::c_apszLabels[QXMtCsv::k_nNumStdRows];
const char* const k_pszEmptyCell = QXMtCsv::c_apszLabels[QXMtCsv::k_nNumStdRows + 1];

// A parameter cell: an empty text is written as a blank; every cell ends with a separator.
bool AppendParamCell(QXMtCsvLineBuf& out, const QXLib::Str& text)
{
    // A non-empty text goes through AppendField; an empty one is written as the empty-cell text.
    const bool bOk = text.IsValid() ? out.AppendField(text.ToLPCSTR()) : out.Append(k_pszEmptyCell);
    return bOk && out.Append(k_pszSeparator);
}

} // namespace

// Checks the trace lengths, builds the whole text in memory, then writes it to the path in one
// atomic step. Nothing is written unless every step succeeds, and any failure returns false.
bool QXMtCsv::Write(const wchar_t* path)
{
    bool bOk = CheckTraceSizes();

    // No buffer is taken when the size check has already failed.
    QXMtCsvLineBuf out(bOk ? k_nLineBufSize : 0);
    if (bOk && !out.IsValid()) {
        QXLOG(2, "Could not create temporary buffer");
        bOk = false;
    }
    if (bOk)
        bOk = WriteLines(out);
    if (bOk && (path == nullptr || !QXLib::WriteFileAtomically(QXLib::Str(path), out.GetData(), static_cast<std::size_t>(out.GetLength())))) {
        QXLOG(2, "Could not create CSV file (%d)", static_cast<int>(GetLastError()));
        bOk = false;
    }
    return bOk;
}

// GetNumSamples trims each trace's spares as a side effect. Every trace is compared with trace 0,
// and each mismatch is logged rather than stopping at the first one.
bool QXMtCsv::CheckTraceSizes()
{
    const int nTraces = m_astcTraces.GetNumElements();
    if (nTraces < 2)
        return true;
    bool bOk = true;
    const int nFirst = m_astcTraces[0].GetNumSamples();
    for (int i = 1; i < nTraces; ++i) {
        const int nSamples = m_astcTraces[i].GetNumSamples();
        if (nSamples != nFirst) {
            QXLOG(2, "Trace size mismatch: Trace[%d]:%d != Trace[0]:%d", i, nSamples, nFirst);
            bOk = false;
        }
    }
    return bOk;
}

bool QXMtCsv::WriteLines(QXMtCsvLineBuf& out)
{
    for (int i = 0; i < k_nNumStdRows; ++i) {
        if (!WriteParamLine(out, i)) {
            QXLOG(2, "Could not generate parameter line");
            return false;
        }
    }
    if (m_astcTraces.GetNumElements() < 1)
        return true;

    if (!WriteTraceIdLine(out)) {
        QXLOG(2, "Could not generate trace id line");
        return false;
    }
    if (!WriteTraceLabelLine(out)) {
        QXLOG(2, "Could not generate trace label line");
        return false;
    }
    // CheckTraceSizes has made all traces the same length and trimmed them, so each m_adSamples
    // index below nSamples is in range in WriteDataLine.
    const int nSamples = m_astcTraces[0].GetNumSamples();
    for (int s = 0; s < nSamples; ++s) {
        if (!WriteDataLine(out, s)) {
            QXLOG(2, "Could not generate trace data line");
            return false;
        }
    }
    if (nSamples > 0) {
        if (!WriteStampLine(out, true)) {
            QXLOG(2, "Could not write RPM stamp");
            return false;
        }
        if (!WriteStampLine(out, false)) {
            QXLOG(2, "Could not write time stamp");
            return false;
        }
    }
    return true;
}

bool QXMtCsv::WriteParamLine(QXMtCsvLineBuf& out, int row)
{
    const Param& stcRow = m_astcStdParms[row];
    bool bOk = AppendParamCell(out, stcRow.m_strLabel);
    // A one-value row writes its first value only: more would shift the groups after it.
    const int nHeld = stcRow.m_astcValues.GetNumElements();
    // Rows before k_nFirstMultiValueRow write at most one value; for example, three held values on
    // row 10 give one cell.
    const int nValues = row < k_nFirstMultiValueRow && nHeld > 1 ? 1 : nHeld;
    // A parameter without values still gets one blank, so the group keeps its label, value and
    // third cell.
    if (nValues < 1)
        bOk = bOk && AppendParamCell(out, QXLib::Str());
    for (int i = 0; i < nValues && bOk; ++i)
        bOk = AppendParamCell(out, stcRow.m_astcValues[i].m_strText);
    // This blank is the group's third cell, which the reader ignores.
    bOk = bOk && AppendParamCell(out, QXLib::Str());

    // Extension parameter k sits on line k mod 58, in column group k div 58.
    for (int k = row; k < m_nNumExtParms && bOk; k += k_nNumStdRows) {
        const Param& stcExt = m_astcExtParms[k];
        bOk = AppendParamCell(out, stcExt.m_strLabel) && AppendParamCell(out, stcExt.GetValueText()) && AppendParamCell(out, QXLib::Str());
    }
    return bOk && out.Append("\n");
}

bool QXMtCsv::WriteTraceIdLine(QXMtCsvLineBuf& out)
{
    bool bOk = true;
    for (int i = 0; i < m_astcTraces.GetNumElements() && bOk; ++i) {
        if (i > 0)
            bOk = out.Append(k_pszSeparator);
        const Param& stcHeader = m_astcTraces[i].m_stcHeader;
        // An id that was never set leaves the cell empty between the separators.
        if (bOk && stcHeader.m_astcValues.GetNumElements() > 0 && stcHeader.m_astcValues[0].m_bIsSet)
            bOk = out.AppendField(stcHeader.m_astcValues[0].m_strText.ToLPCSTR());
    }
    return bOk && out.Append("\n");
}

bool QXMtCsv::WriteTraceLabelLine(QXMtCsvLineBuf& out)
{
    bool bOk = true;
    for (int i = 0; i < m_astcTraces.GetNumElements() && bOk; ++i) {
        if (i > 0)
            bOk = out.Append(k_pszSeparator);
        bOk = bOk && out.AppendField(m_astcTraces[i].m_stcHeader.m_strLabel.ToLPCSTR());
    }
    return bOk && out.Append("\n");
}

bool QXMtCsv::WriteDataLine(QXMtCsvLineBuf& out, int sample)
{
    bool bOk = true;
    for (int i = 0; i < m_astcTraces.GetNumElements() && bOk; ++i) {
        if (i > 0)
            bOk = out.Append(k_pszSeparator);
        bOk = bOk && out.Append(FormatNumber(m_astcTraces[i].m_adSamples[sample]));
    }
    return bOk && out.Append("\n");
}

bool QXMtCsv::WriteStampLine(QXMtCsvLineBuf& out, bool rpm)
{
    // The first trace's column holds the label; its own stamp is never written.
    const int nTraces = m_astcTraces.GetNumElements();
    // The line is left out if any trace from 1 onward lacks this stamp. With a single trace, only
    // the label is written.
    for (int i = 1; i < nTraces; ++i) {
        if (!(rpm ? m_astcTraces[i].m_bHasRpmStamp : m_astcTraces[i].m_bHasTimeStamp))
            return true;
    }
    bool bOk = out.Append(rpm ? k_pszRpmStamp : k_pszTimeStamp);
    for (int i = 1; i < nTraces && bOk; ++i) {
        const Trace& stcTrace = m_astcTraces[i];
        bOk = out.Append(k_pszSeparator) && out.Append(FormatNumber(rpm ? stcTrace.m_dRpmStamp : stcTrace.m_dTimeStamp));
    }
    return bOk && out.Append("\n");
}
