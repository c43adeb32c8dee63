#pragma once
// KlvSpectrumCsv: one spectrum as a measurement CSV file: the acquisition's parameter rows, an
// X-axis trace of the line frequencies and a Y-axis trace of the levels with their overall.

#include "QXLibBuf.h"

class KlvAcqParams;
class QXMtCsv;

class KlvSpectrumCsv {
public:
    // Writes the file; each failed step is logged and the next still runs.
    static void Write(KlvAcqParams& params, int nChan, const wchar_t* pszFile, const QXLib::Array<double>& arrSpectrum,
                      double fOverall);
    // n frequencies from fMin to fMax into the file's first trace (added when missing; an
    // existing one must be an X-axis trace without text). False for fewer than two points.
    static bool AddXAxisTrace(QXMtCsv& csv, int n, double fMin, double fMax);
    static bool AddYAxisTrace(QXMtCsv& csv, double fOverall, const QXLib::Array<double>& arrSpectrum);
};
