// Reading a measurement CSV file: a byte scanner cuts the file into cells and lines, and each
// non-empty cell is filed by its row and column into a fresh object, which replaces this
// one's content only when the whole file was read.

#include "QXMtCsv.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <string>
#include <strings.h>

#include "QXLibFile.h"
#include "QXLibLog.h"

namespace {

constexpr int k_nFileBufSize = 32768;
// Rows 0 to 43 hold label, value and an ignored cell per group; rows 44 to 57 a label and any
// number of values; then the trace id line, the trace label line and the data lines.
constexpr int k_nFirstMultiValueRow = QXMtCsv::k_nFirstMultiValueRow;
constexpr int k_nTraceIdRow = QXMtCsv::k_nNumStdRows;
constexpr int k_nTraceLabelRow = k_nTraceIdRow + 1;
constexpr int k_nFirstDataRow = k_nTraceLabelRow + 1;
constexpr int k_nCellsPerGroup = 3;

const char* const k_pszRpmStamp = QXMtCsv::c_apszLabels[56];
const char* const k_pszTimeStamp = QXMtCsv::c_apszLabels[57];
const char* const k_pszMissing = "***";

// Bytes of a file, read in blocks, with one byte of look-ahead.
class ByteSource {
public:
    explicit ByteSource(QXLib::File& file) : m_file(file), m_acBuf(k_nFileBufSize) {}

    bool IsValid() const { return m_acBuf.IsValid(); }

    // 1 with a byte, 0 at the end of the file, -1 on a read error.
    int Next(char* c)
    {
        if (m_nPos >= m_nLength) {
            std::uint32_t nRead = 0;
            if (!m_file.Read(m_acBuf.GetBufferPtr(), k_nFileBufSize, &nRead, -1))
                return -1;
            if (nRead == 0)
                return 0;
            m_nLength = nRead;
            m_nPos = 0;
        }
        *c = m_acBuf[static_cast<int>(m_nPos++)];
        return 1;
    }

    // Gives back the byte that Next has just handed out.
    void StepBack() { --m_nPos; }

private:
    QXLib::File& m_file;
    QXLib::Array<char> m_acBuf;
    std::uint32_t m_nLength = 0;
    std::uint32_t m_nPos = 0;
};

bool IsLabelColumn(int row, int col)
{
    if (row < k_nFirstMultiValueRow)
        return col % k_nCellsPerGroup == 0;
    return row < QXMtCsv::k_nNumStdRows && col == 0;
}

} // namespace

bool QXMtCsv::Read(const wchar_t* path, bool headerOnly)
{
    QXLib::File filCsv;
    if (path == nullptr || !filCsv.Open(QXLib::Str(path), QXLib::File::k_nOpenExisting, QXLib::File::k_nRead, k_nFileBufSize))
        return false;

    QXMtCsv parsed;
    if (parsed.m_astcStdParms.GetNumElements() != k_nNumStdRows)
        return false;
    if (!parsed.ParseFile(filCsv, headerOnly))
        return false;
    return TakeOver(parsed);
}

bool QXMtCsv::TakeOver(QXMtCsv& parsed)
{
    m_astcStdParms = parsed.m_astcStdParms;
    m_astcExtParms = parsed.m_astcExtParms;
    m_nNumExtParms = parsed.m_nNumExtParms;
    m_astcTraces = parsed.m_astcTraces;
    m_strCurLabel = parsed.m_strCurLabel;
    m_eLineMode = parsed.m_eLineMode;
    return m_astcStdParms.GetNumElements() == parsed.m_astcStdParms.GetNumElements() &&
           m_astcExtParms.GetNumElements() == parsed.m_astcExtParms.GetNumElements() &&
           m_astcTraces.GetNumElements() == parsed.m_astcTraces.GetNumElements();
}

bool QXMtCsv::ParseFile(QXLib::File& file, bool headerOnly)
{
    ByteSource src(file);
    if (!src.IsValid())
        return false;

    int row = 0;
    int col = 0;
    int lastDataCol = -1;
    std::string szText;
    bool bAtCellStart = true;
    bool bInQuotes = false;   // inside a quoted cell
    bool bQuoteClosed = false; // a quoted cell has ended; only a cell or line end may follow

    auto startCell = [&]() {
        szText.clear();
        bAtCellStart = true;
        bQuoteClosed = false;
    };
    auto append = [&](char c) {
        szText.push_back(c);
        if (static_cast<int>(szText.size()) > k_nMaxCellLen) {
            QXLOG(2, L"Text overrun: nTextIdx=%d, szText=%S", static_cast<int>(szText.size()), szText.c_str());
            return false;
        }
        return true;
    };

    for (;;) {
        char c = 0;
        const int nGot = src.Next(&c);
        if (nGot < 0)
            return false;
        if (nGot == 0) {
            if (bInQuotes) {
                QXLOG(2, "Unterminated quoted cell at row %d, column %d", row, col);
                return false;
            }
            // A last line without a line break keeps its last cell.
            return EndCell(szText.c_str(), row, col, &lastDataCol, headerOnly);
        }

        if (bInQuotes) {
            if (c == '"') {
                char cNext = 0;
                const int nNext = src.Next(&cNext);
                if (nNext < 0)
                    return false;
                if (nNext > 0 && cNext == '"') {
                    if (!append('"'))
                        return false;
                    continue;
                }
                if (nNext > 0)
                    src.StepBack();
                bInQuotes = false;
                bQuoteClosed = true;
                continue;
            }
            if (!append(c))
                return false;
            continue;
        }

        if (c == ',' || c == '\r' || c == '\n') {
            if (!EndCell(szText.c_str(), row, col, &lastDataCol, headerOnly))
                return false;
            if (c == ',') {
                if (col == INT_MAX)
                    return false;
                ++col;
                startCell();
                continue;
            }
            if (c == '\r') {
                char cNext = 0;
                const int nNext = src.Next(&cNext);
                if (nNext < 0)
                    return false;
                if (nNext == 0)
                    return true;
                if (cNext != '\n')
                    src.StepBack();
            }
            if (row == INT_MAX)
                return false;
            ++row;
            col = 0;
            lastDataCol = -1;
            startCell();
            continue;
        }

        if (bQuoteClosed) {
            QXLOG(2, "Malformed quoted cell at row %d, column %d", row, col);
            return false;
        }
        if (bAtCellStart && (c == ' ' || c == '\t'))
            continue;
        if (bAtCellStart && c == '"') {
            bInQuotes = true;
            bAtCellStart = false;
            continue;
        }
        bAtCellStart = false;
        if (!append(c))
            return false;
    }
}

bool QXMtCsv::EndCell(const char* text, int row, int col, int* lastDataCol, bool headerOnly)
{
    // A value belongs to the label cell of its own line and group only.
    if (IsLabelColumn(row, col))
        m_strCurLabel.Empty();
    if (*text == '\0')
        return true;

    // An empty cell between data cells is a missing sample, so later columns stay aligned.
    if (row >= k_nFirstDataRow && col > 0 && m_eLineMode == eLINE_DATA) {
        if (!EnsureTraceColumn(col)) {
            QXLOG(2, L"Error AddCell(%S, %d, %d)", text, row, col);
            return false;
        }
        for (int k = *lastDataCol + 1; k < col; ++k) {
            if (!AddCell(k_pszMissing, row, k, headerOnly)) {
                QXLOG(2, L"Error AddCell(%S, %d, %d)", k_pszMissing, row, k);
                return false;
            }
        }
    }
    if (!AddCell(text, row, col, headerOnly)) {
        QXLOG(2, L"Error AddCell(%S, %d, %d)", text, row, col);
        return false;
    }
    *lastDataCol = col;
    return true;
}

bool QXMtCsv::AddCell(const char* text, int row, int col, bool headerOnly)
{
    if (row < k_nNumStdRows)
        return AddParamCell(text, row, col);
    return AddTraceCell(text, row, col, headerOnly);
}

bool QXMtCsv::AddParamCell(const char* text, int row, int col)
{
    if (IsLabelColumn(row, col)) {
        if (FindParam(text) == nullptr && m_nNumExtParms >= k_nMaxExtParams) {
            QXLOG(2, "Too many parameters: %d", m_nNumExtParms + 1);
            return false;
        }
        // The label cell gives the parameter one empty value before its value cell is read.
        SetParam(Param(text, QXLib::Str("")));
        m_strCurLabel = QXLib::Str(text);
        return true;
    }
    if (!m_strCurLabel.IsValid())
        return true; // its label cell was empty

    if (row < k_nFirstMultiValueRow) {
        if (col % k_nCellsPerGroup == 1)
            SetParam(Param(m_strCurLabel.ToLPCSTR(), QXLib::Str(text)));
        return true;
    }
    if (col - 1 >= k_nMaxRowValues) {
        QXLOG(2, "Too many values in row %d: column %d", row, col);
        return false;
    }
    // A one-value parameter whose label stands on these rows takes its first value only, as
    // its own line could hold no more.
    Param* pParam = FindParam(m_strCurLabel.ToLPCSTR());
    if (pParam != nullptr && (col == 1 || TakesManyValues(pParam)))
        pParam->SetValue(col - 1, QXLib::Str(text));
    return true;
}

bool QXMtCsv::AddTraceCell(const char* text, int row, int col, bool headerOnly)
{
    if (col == 0)
        m_eLineMode = eLINE_DATA;
    // In a full read a stamp label only switches the line's kind: the trace of its column
    // would carry nothing, and a written file could not give it back.
    if (!headerOnly && row >= k_nFirstDataRow && TakeStampLabel(text, col))
        return true;
    // Nor does a stamp make a trace of its own: written files carry stamps only after data
    // lines, so a trace with nothing else would not come back.
    if (!headerOnly && row >= k_nFirstDataRow && (m_eLineMode == eLINE_RPM_STAMPS || m_eLineMode == eLINE_TIME_STAMPS) &&
        col >= m_astcTraces.GetNumElements())
        return true;
    if (!EnsureTraceColumn(col))
        return false;
    Trace& stcTrace = m_astcTraces[col];

    if (row == k_nTraceIdRow) {
        stcTrace.m_stcHeader.SetValue(0, QXLib::Str(text));
        return true;
    }
    if (row == k_nTraceLabelRow) {
        stcTrace.m_stcHeader.m_strLabel = QXLib::Str(text);
        return true;
    }
    if (headerOnly)
        return true;

    if (m_eLineMode == eLINE_NONE)
        return true;

    bool bOk = false;
    const double d = ParseNumber(text, &bOk);
    if (!bOk)
        return false;
    switch (m_eLineMode) {
    case eLINE_DATA:
        return stcTrace.AddSample(d);
    case eLINE_RPM_STAMPS:
        stcTrace.m_dRpmStamp = d;
        stcTrace.m_bHasRpmStamp = true;
        return true;
    default:
        stcTrace.m_dTimeStamp = d;
        stcTrace.m_bHasTimeStamp = true;
        return true;
    }
}

bool QXMtCsv::TakeStampLabel(const char* text, int col)
{
    // The stamp labels start with their capital letter; the rest may be in any case.
    if (col == 0 && text[0] == k_pszRpmStamp[0] && strcasecmp(text, k_pszRpmStamp) == 0) {
        m_eLineMode = eLINE_RPM_STAMPS;
        return true;
    }
    if (col == 0 && text[0] == k_pszTimeStamp[0] && strcasecmp(text, k_pszTimeStamp) == 0) {
        m_eLineMode = eLINE_TIME_STAMPS;
        return true;
    }
    return false;
}

bool QXMtCsv::EnsureTraceColumn(int col)
{
    if (col >= k_nMaxTraces) {
        QXLOG(2, "Too many traces: column %d", col);
        return false;
    }
    return m_astcTraces.GetNumElements() > col || m_astcTraces.SetNumElements(col + 1);
}

bool QXMtCsv::IsCsvFileName(const wchar_t* path)
{
    if (!QXLib::_IsValidPtr(path))
        return false;
    const std::size_t nLen = std::wcslen(path);
    if (nLen <= 4)
        return false;
    return QXLib::Str(path + nLen - 4).CompareIC(QXLib::Str(L".csv")) == 0;
}

bool QXMtCsv::IsValidCsvFile(const wchar_t* path)
{
    if (!QXLib::_IsValidPtr(path))
        return false;
    QXLib::File filCsv;
    if (!filCsv.Open(QXLib::Str(path), QXLib::File::k_nOpenExisting, QXLib::File::k_nRead, k_nFileBufSize)) {
        QXLOG(2, L"Error opening: %s", path);
        return false;
    }
    // The 61st line is the first data line; it must be there and not blank.
    QXLib::Str strLine;
    for (int i = 0; i <= k_nFirstDataRow; ++i) {
        if (!ReadLine(filCsv, strLine))
            return false;
    }
    return strLine.IsValid();
}

bool QXMtCsv::ReadLine(QXLib::File& file, QXLib::Str& line)
{
    line.Empty();
    if (!file.IsValid())
        return false;
    std::string szLine;
    bool bGotLine = false;
    for (;;) {
        char c = 0;
        std::uint32_t nRead = 0;
        if (!file.Read(&c, 1, &nRead, -1))
            break;
        if (nRead == 0) {
            bGotLine = !szLine.empty(); // a last line without a line break
            break;
        }
        if (c == '\n') {
            bGotLine = true;
            break;
        }
        szLine.push_back(c);
    }
    line = QXLib::Str(szLine.c_str());
    line.Trim();
    return bGotLine;
}
