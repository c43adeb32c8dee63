#pragma once
// QXFRFFile: the FRF tool's file: the complete parameter set as the rows and extension
// parameters of a measurement CSV file and, for a measurement, one response channel's FRF as
// six columns (frequency, magnitude, phase, coherence, real, imaginary). A setup file is the
// same file without columns. Also the conversion between the document's scaled integers and
// the file's doubles.
//
// Reading parses into a fresh file and a copy of the parameter set, and hands both over only
// when everything was read; a truncated, corrupt or foreign file changes nothing.

#include "FRFParams.h"
#include "QXLibBuf.h"
#include "QXLibStr.h"

class QXMtCsv;

namespace FRFTool {

class QXFRFFile {
public:
    explicit QXFRFFile(const wchar_t* appName);
    virtual ~QXFRFFile() = default;

    QXLib::Str GetAppName() const { return m_strAppName; }

    virtual bool Read(const wchar_t* path, FRFParams& params, QXLib::Array<double>& points,
                      QXLib::Array<double>& magnitude, QXLib::Array<double>& phase, QXLib::Array<double>& coherence);
    virtual bool ReadScaled(const wchar_t* path, FRFParams& params, QXLib::Array<long>& magnitude,
                            QXLib::Array<long>& phase, QXLib::Array<long>& coherence, double& magnitudeScale,
                            double& phaseScale, double& coherenceScale);
    virtual bool Write(const wchar_t* path, FRFParams& params, const QXLib::Array<double>& points,
                       const QXLib::Array<double>& magnitude, const QXLib::Array<double>& phase,
                       const QXLib::Array<double>& coherence);
    virtual bool WriteScaled(const wchar_t* path, FRFParams& params, const QXLib::Array<long>& magnitude,
                             const QXLib::Array<long>& phase, const QXLib::Array<long>& coherence,
                             double magnitudeScale, double phaseScale, double coherenceScale);
    // Doubles to integers of the scale (0.0: chosen from the largest value and handed back);
    // halves round away from zero, results stay within 32 bits.
    virtual bool ToScaled(const QXLib::Array<double>& in, QXLib::Array<long>& out, double& scale);
    virtual bool FromScaled(const QXLib::Array<long>& in, QXLib::Array<double>& out, double scale);
    virtual void MakeXAxis(const FRFParams& params, int n, QXLib::Array<double>& out);

private:
    void WriteParams(QXMtCsv& csv, FRFParams& params);
    // False when a required key is missing or unreadable: not a file of this tool.
    bool ReadParams(QXMtCsv& csv, FRFParams& params);

    QXLib::Str m_strAppName;
};

} // namespace FRFTool
