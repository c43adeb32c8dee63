// A spectrum as a measurement CSV file.

#include "KlvSpectrumCsv.h"

#include "KlvAcqParams.h"
#include "QXLibLog.h"
#include "QXMtCsv.h"

void KlvSpectrumCsv::Write(KlvAcqParams& params, int nChan, const wchar_t* pszFile,
                           const QXLib::Array<double>& arrSpectrum, double fOverall)
{
    QXMtCsv csv;
    params.WriteCsvParams(csv, nChan);
    // The X axis holds one point per line plus the point at zero: 400 lines up to 1000 Hz give 401
    // points spaced 2.5 Hz apart.
    if (!AddXAxisTrace(csv, params.GetNumLines() + 1, 0.0, params.GetFMax()))
        QXLOG_VERIFY();
    if (!AddYAxisTrace(csv, fOverall, arrSpectrum))
        QXLOG_VERIFY();
    if (!csv.Write(pszFile))
        QXLOG_VERIFY();
}

bool KlvSpectrumCsv::AddXAxisTrace(QXMtCsv& csv, int n, double fMin, double fMax)
{
    // Two points at least: the step divides by n - 1.
    if (n < 2 || !(fMin < fMax))
        return false;
    QXMtCsv::Trace* trace = nullptr;
    // An existing first trace is reused only when its header equals an X-Axis header with empty
    // text; any other first trace makes the call fail.
    if (!csv.GetTrace(0, &trace)) {
        if (!csv.AddTrace(QXMtCsv::Param("X-Axis", QXLib::Str(L"Overall")), &trace))
            return false;
    } else if (!(trace->GetHeader() == QXMtCsv::Param("X-Axis", QXLib::Str(L"")))) {
        return false;
    }
    // Cleared first so a reused trace holds exactly n samples.
    trace->Clear();
    for (int i = 0; i < n; ++i)
        if (!trace->AddSample(i * (fMax - fMin) / (n - 1)))
            return false;
    return true;
}

bool KlvSpectrumCsv::AddYAxisTrace(QXMtCsv& csv, double fOverall, const QXLib::Array<double>& arrSpectrum)
{
    QXMtCsv::Trace* trace = nullptr;
    // The overall level rides in the trace header's value and the spectrum in its samples.
    return csv.AddTrace(QXMtCsv::Param("Y-Axis", fOverall), &trace) && trace->SetSamples(arrSpectrum);
}
