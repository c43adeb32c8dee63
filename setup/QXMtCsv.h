#pragma once
// QXMtCsv: one measurement CSV file in memory, shared by both tools.
//
// 58 standard parameter rows with fixed labels, any number of extension parameters (extension
// parameter k is written on parameter line k mod 58, column group k div 58), and traces (data
// columns) with a header, samples and optional RPM and time stamps. All texts are 8-bit
// (Latin-1) texts kept in QXLib::Str; paths are wide.
//
// References and pointers handed out point into QXLib::Array instances and stay valid only
// until that array changes size.

#include <cstdarg>

#include "QXLibBuf.h"
#include "QXLibStr.h"

namespace QXLib {
class File;
}
class QXMtCsvLineBuf;

class QXMtCsv {
public:
    // A parameter row: a label, further labels it is found under, and its values.
    class Param {
    public:
        class Value {
        public:
            Value();

            // Takes the text trimmed; a number text also sets the number ("***" the missing one).
            void SetText(const QXLib::Str& text);
            // The text, trimmed, is empty or "N/A" (case ignored).
            bool IsEmptyOrNA() const;
            // Texts compare ignoring case; numbers within +-0.001 of zero are all equal,
            // others only when exactly equal. The missing number equals nothing.
            bool operator==(const Value& other) const;

            QXLib::Str m_strText; // the text as written to the file
            double m_dValue;      // the number
            bool m_bIsText;       // true unless m_strText is a number
            bool m_bIsSet;        // given a text or a number
        };

        Param();
        Param(const Param& other);
        explicit Param(const char* label);
        Param(const char* label, const QXLib::Str& value);
        Param(const char* label, double value);
        Param& operator=(const Param& other);
        virtual ~Param();

        // The label or an alias equals the text, ignoring case.
        bool Matches(const char* label) const;
        bool Matches(const QXLib::Str& label) const;
        QXLib::Str GetLabel() const;
        void AddAlias(const char* alias);

        // Empty when there is no such value.
        QXLib::Str GetValueText() const;
        QXLib::Str GetValueText(int index) const;
        // Grow the values to index + 1 as needed; the form without an index sets value 0.
        void SetValue(const QXLib::Str& text);
        void SetValue(int index, const QXLib::Str& text);
        void SetValue(double number);
        void SetValue(int index, double number);

        // This label or one of this parameter's aliases matches the other's label, and all
        // values are equal pairwise. Not symmetric: the other's aliases play no part.
        bool operator==(const Param& other) const;
        bool operator!=(const Param& other) const;

        QXLib::Str m_strLabel;
        QXLib::Array<QXLib::Str> m_astrAliases; // never written to a file
        QXLib::Array<Value> m_astcValues;
    };

    // A data column.
    class Trace {
    public:
        Trace();
        Trace(const Trace& other);
        Trace& operator=(const Trace& other);
        virtual ~Trace();

        Param GetHeader() const;
        void SetHeader(const Param& header);

        // Appends in steps of 256 elements, the spares counted apart in m_nNumUsed.
        bool AddSample(double value);
        bool SetSamples(const QXLib::Array<double>& samples);
        bool GetSamples(QXLib::Array<double>& out);
        // Trims the spares first; 0 when that fails.
        int GetNumSamples();
        // Stamps and samples go; the header stays.
        void Clear();

        Param m_stcHeader; // label = trace label, first value = trace id
        double m_dRpmStamp;
        bool m_bHasRpmStamp;
        double m_dTimeStamp;
        bool m_bHasTimeStamp;
        QXLib::Array<double> m_adSamples;
        int m_nNumUsed; // -1: m_adSamples holds exactly the samples; else the used front part

    private:
        // Drops the spare elements; false when the resize fails.
        bool TrimSpares();
    };

    static constexpr int k_nNumStdRows = 58;
    // Standard rows from this one on hold any number of values; every other parameter, the
    // extension parameters too, holds one.
    static constexpr int k_nFirstMultiValueRow = 44;
    // 58 parameter labels, then the cell separator and the text of an empty cell.
    static const char* const c_apszLabels[k_nNumStdRows + 2];

    QXMtCsv();
    QXMtCsv(const QXMtCsv&) = delete;
    QXMtCsv& operator=(const QXMtCsv&) = delete;
    virtual ~QXMtCsv();

    // Reads a file; the object changes only when the whole file was read.
    virtual bool Read(const wchar_t* path, bool headerOnly);
    // Writes the file through a temporary file renamed over the target; an existing file stays
    // intact on failure.
    virtual bool Write(const wchar_t* path);

    // A list of labels is a count followed by that many const char* labels, tried in order;
    // with a count below 1 the first label is still tried.
    virtual bool IsValueMissing(int count, ...);
    virtual bool IsValueMissing(const char* label);
    // The shared empty parameter when none is found.
    virtual const Param& GetParam(int count, ...);
    virtual const Param& GetParam(const char* label);
    virtual QXLib::Str GetText(int count, ...);
    virtual QXLib::Str GetText(const char* label);
    // 0.0 when absent, without a value or text; the missing number for "***".
    virtual double GetDouble(int count, ...);
    virtual double GetDouble(const char* label);
    // GetDouble truncated toward zero; the missing number gives 0, large values are clamped.
    virtual int GetInt(int count, ...);
    virtual int GetInt(const char* label);
    virtual void SetParam(const char* label, double value);
    virtual void SetParam(const char* label, const char* value);
    virtual void SetParam(const char* label, const QXLib::Str& value);
    virtual void SetParam(const Param& param);
    // Pads the extension parameters to a new column group, then adds count blank ones.
    virtual void AddBlankExtParams(int count);
    virtual void ClearExtParams();
    virtual void RenameParam(const char* label, const QXLib::Str& newLabel);
    virtual int GetNumTraces();
    virtual void ClearTraces();
    virtual bool GetTrace(const char* label, Trace** out);
    virtual bool GetTrace(const Param& header, Trace** out);
    virtual bool GetTrace(int index, Trace** out);
    virtual int FindTrace(const char* label);
    virtual bool AddTrace(const Param& header, Trace** out);
    virtual bool HasTraceData();
    virtual int GetSizeInBytes();

    bool InitStdRows();

    // "N/A": the text callers write for a value that is not available.
    static const char* GetNotAvailableText();
    // Six decimals, trailing zeros dropped, "***" for the missing number (and infinities); an
    // exponent only for magnitudes of 1e200 and more, whose fixed text would not fit.
    // The text lives in a per-thread buffer until the next call on the same thread.
    static const char* FormatNumber(double x);
    // ok tells whether the text is a well-formed number (or a missing-number text).
    static double ParseNumber(const char* text, bool* ok);

    // The path ends in ".csv" (case ignored) after at least one character.
    static bool IsCsvFileName(const wchar_t* path);
    // The file holds a first data line (its 61st line is not blank).
    static bool IsValidCsvFile(const wchar_t* path);

    // Bounds on what a file may ask for, checked before anything grows.
    static constexpr int k_nMaxTraces = 256;
    static constexpr int k_nMaxRowValues = 256;
    static constexpr int k_nMaxExtParams = 256;
    // A cell holds at most this many characters.
    static constexpr int k_nMaxCellLen = 254;

private:
    // Files one non-empty cell by its row and column.
    bool AddCell(const char* text, int row, int col, bool headerOnly);
    // One line of 8-bit text ending at LF (CR kept, then trimmed with the rest); false at the
    // end of the file with nothing read, or on a read error.
    static bool ReadLine(QXLib::File& file, QXLib::Str& line);

    enum LineMode { eLINE_NONE = 0, eLINE_DATA = 1, eLINE_RPM_STAMPS = 2, eLINE_TIME_STAMPS = 3 };

    Param* FindParam(const char* label);
    // The parameter is a standard row that holds any number of values.
    bool TakesManyValues(const Param* param) const;
    Param* FindStdRow(const char* label);
    Param* FindExtParam(const char* label);
    Param* FindParamOfList(int count, va_list args);
    int FindTraceByHeader(const Param& header);

    // The byte scanner: cuts the file into cells and lines and files them.
    bool ParseFile(QXLib::File& file, bool headerOnly);
    // Ends a cell: keeps the current label to its own line and group, fills skipped data cells.
    bool EndCell(const char* text, int row, int col, int* lastDataCol, bool headerOnly);
    bool AddParamCell(const char* text, int row, int col);
    bool AddTraceCell(const char* text, int row, int col, bool headerOnly);
    // A stamp label in column 0 switches the line mode to its stamps; true when it was one.
    bool TakeStampLabel(const char* text, int col);
    // Grows the traces to hold column col; false beyond the bound or when memory is short.
    bool EnsureTraceColumn(int col);
    // Takes over what a fresh reader parsed.
    bool TakeOver(QXMtCsv& parsed);
    // Adds an extension parameter at the end; the room doubles when full, so n of them cost
    // copying in proportion to n (a parameter is no cheap element to copy).
    bool AppendExtParam(const Param& param);

    // The writer builds the whole text, then hands it to disk in one atomic step.
    bool WriteLines(QXMtCsvLineBuf& out);
    bool WriteParamLine(QXMtCsvLineBuf& out, int row);
    bool WriteTraceIdLine(QXMtCsvLineBuf& out);
    bool WriteTraceLabelLine(QXMtCsvLineBuf& out);
    bool WriteDataLine(QXMtCsvLineBuf& out, int sample);
    // The RPM stamp line (rpm) or the time stamp line; nothing when a trace lacks its stamp.
    bool WriteStampLine(QXMtCsvLineBuf& out, bool rpm);
    bool CheckTraceSizes();

    QXLib::Array<Param> m_astcStdParms; // exactly 58; row i is parameter line i
    QXLib::Array<Param> m_astcExtParms; // in order of creation; the first m_nNumExtParms are used
    int m_nNumExtParms;                 // the rest is spare room
    QXLib::Array<Trace> m_astcTraces;   // in column order
    QXLib::Str m_strCurLabel;           // label whose value cells the reader is taking
    int m_eLineMode;                    // the reader's kind of line from row 60 on
};
