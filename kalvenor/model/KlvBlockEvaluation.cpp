// One acquired block into graded results and, when wanted, a kept spectrum.

#include "KlvBlockEvaluation.h"

#include "KlvAcqParams.h"
#include "KlvBandProc.h"
#include "KlvSpectrumCsv.h"
#include "QXAqeScaling.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"

namespace {

// The detection an envelope spectrum is rescaled to before it is written; the written parameters
// record it too.
constexpr int k_nSpectrumDetection = 2;
// The display units written for an envelope spectrum in place of its measurement units.
constexpr int k_nEnvelopeDisplayUnits = 29;

} // namespace

// For example, a save grade of 2 keeps grades 2 and up, and a save grade of 0 also keeps grade -1.
// A negative save grade fails both tests.
bool KlvBlockEvaluation::IsKept(int nSaveGrade, int nGrade)
{
    return (nSaveGrade >= 0 && nGrade >= nSaveGrade) || (nSaveGrade == 0 && nGrade == -1);
}

bool KlvBlockEvaluation::Evaluate(QXKlv::Results& results, QXAqe::Data& data)
{
    // A false return here stops KlvLocationMeasurement::Evaluate before the remaining blocks.
    if (!data.GetParams() || !data.Spectrum(0).IsValid()) {
        QXLOG(2, data.GetParams() ? "No spectrum!" : "No data attached!");
        return false;
    }
    auto* params = dynamic_cast<KlvAcqParams*>(data.GetParams().Get());
    if (!params) {
        // Not one of ours: nothing to store, the next block still counts.
        QXLOG(2, "No data attached!");
        return true;
    }
    // On platform type 5, channel 1 is read when the last channel's input is 1; otherwise channel
    // 0 is read. That channel supplies the spectrum, its scaling and its detection.
    const int ch = QXLib::Plat::Instance()->GetPlatformType() == 5 &&
                           params->GetInput(params->GetNumChannels() - 1) == 1 ? 1 : 0;
    const int meas = params->GetLocationIndex();
    // With order bands, the typed-in speed is kept. Otherwise the block's measured speed
    // overwrites both the overall speed and this location's speed.
    if (!results.HasOrderBands()) {
        QXLOG(0, "pstcDat->m_fRPM: %g", data.m_fRPM);
        results.SetRunningSpeed(data.m_fRPM);
        results.SetLocationRunningSpeed(meas, data.m_fRPM);
    }
    // The results object serves as the setup, so the weighting, bands and units come from the same
    // object that receives the values and grades.
    KlvBandProc proc(&results);
    proc.AddSpectrum(data.Spectrum(ch), data.SpectrumScaling(ch), params->GetFMax(), params->GetDetection(ch));

    const int saveGrade = results.GetSpectrumStoreGrade();
    bool keep = false;
    // Only the bands of this block's envelope class are computed and stored here.
    for (int b = 0; b < results.GetNumBands(); ++b) {
        if (params->GetEnvelopeBand() != results.GetBandEnvBand(b))
            continue;
        const double value = proc.Calc(b);
        const int grade = results.CalcGrade(meas, b, value);
        results.SetResult(meas, b, value, grade);
        QXLOG(0, "Measurement %d band %d: %g grade %d", meas, b, value, grade);
        // keep turns true once any band qualifies, so the spectrum is written at most once per
        // block.
        keep = keep || IsKept(saveGrade, grade);
    }
    if (keep)
        KeepSpectrum(results, proc, *params, ch);
    return true;
}

// The spectrum in the setup's spectrum units (an envelope in its measurement units, at the
// detection of the export) as the temporary file of its measurement and envelope class.
void KlvBlockEvaluation::KeepSpectrum(QXKlv::Results& results, KlvBandProc& proc, const KlvAcqParams& params, int ch)
{
    const int meas = params.GetLocationIndex();
    const int env = params.GetEnvelopeBand();
    const int units = env == 0 ? results.GetSpectrumUnits() : params.GetMeasUnits(0);
    QXLib::Array<double> spectrum;
    double overall = 0.0;
    proc.GetSpectrumOverall(static_cast<QXAqe::MeasUnits>(units), spectrum, overall);
    // The copy carries the written units and the location's speed without changing the block's own
    // parameters.
    KlvAcqParams copy(params);
    copy.SetMeasUnits(0, units);
    copy.SetDisplayUnits(0, units);
    copy.SetRpm(results.GetLocationRunningSpeed(meas));
    const QXLib::Str file = results.GetTempFileName(env, meas);
    // Any earlier file for this measurement and class is deleted first, so the latest kept block
    // replaces it.
    QXLib::FileSys::DeleteFile(file, 0, 0);
    // An envelope spectrum and its overall are rescaled from the channel's detection to the export
    // detection, and the copy records that detection.
    if (env != 0) {
        const double factor = QXAqe::DetectionScaling(params.GetDetection(ch), k_nSpectrumDetection);
        for (int i = 0; i < spectrum.GetNumElements(); ++i)
            spectrum[i] *= factor;
        overall *= factor;
        copy.SetDetection(0, k_nSpectrumDetection);
        copy.SetDisplayUnits(0, k_nEnvelopeDisplayUnits);
    }
    KlvSpectrumCsv::Write(copy, 0, file, spectrum, overall);
}
