/*
 * Converts a magnitude and phase spectrum between measurement units. IntegrateFFT copies the
 * fixed-point arrays to doubles, Convert rescales each line and shifts its phase, and the arrays
 * are written back only if Convert succeeds. Each integration step divides a line by omega and
 * takes 90 degrees from its phase, and out is the root-sum-square of the converted lines times the
 * detection factor.
 */
#include "QXDspIntegrator.h"

#include <cmath>
#include <numbers>

#include "QXDspUnits.h"

namespace QXDsp {

namespace {

double WrapDegrees(double deg)
{
    // fmod keeps the sign of its argument, so the value lies within -360 .. 360 before folding;
    // -270 becomes 90.
    deg = std::fmod(deg, 360.0);
    if (deg > 180.0)
        deg -= 360.0;
    else if (deg <= -180.0)
        deg += 360.0;
    return deg;
}

} // namespace

bool Integrator::Convert(int fromUnits, int toUnits, double fmax, int detection,
                         std::vector<double>& magnitude, std::vector<double>& phaseDeg,
                         double& out, double gain, int lowCutLines)
{
    const UnitFamily famFrom = Units::Family(fromUnits);
    const UnitFamily famTo = Units::Family(toUnits);
    // Motion units may cross families, such as velocity to displacement; any other pair must share
    // one family.
    const bool bothMotion = Units::IsMotion(fromUnits) && Units::IsMotion(toUnits);
    if (famFrom == eFamUnknown || famTo == eFamUnknown || (!bothMotion && famFrom != famTo))
        return false;
    const double detFactor = Units::DetectionFactor(detection);
    const int n = static_cast<int>(magnitude.size());
    if (!(fmax > 0.0) || detFactor == 0.0 || n < 2 || static_cast<int>(phaseDeg.size()) != n)
        return false;

    // Family codes 0, 1, 2 make steps the count of integrations: acceleration to displacement
    // gives 2, velocity to acceleration gives -1.
    const int steps = bothMotion ? static_cast<int>(famTo) - static_cast<int>(famFrom) : 0;
    const double unitScale = Units::SiFactor(fromUnits) / Units::SiFactor(toUnits) * gain;
    // With fmax 1000 and 401 lines, df is 2.5 Hz.
    const double df = fmax / (n - 1);
    double sumSq = 0.0;
    for (int j = 0; j < n; ++j) {
        if (j < lowCutLines || (steps != 0 && j == 0)) {
            magnitude[j] = 0.0;
            phaseDeg[j] = 0.0;
            continue;
        }
        const double omega = 2.0 * std::numbers::pi * j * df;
        magnitude[j] *= unitScale * std::pow(omega, -steps);
        phaseDeg[j] = WrapDegrees(phaseDeg[j] - 90.0 * steps);
        sumSq += magnitude[j] * magnitude[j];
    }
    out = std::sqrt(sumSq) * detFactor;
    return true;
}

bool Integrator::IntegrateFFT(int fromUnits, int toUnits, double fmax, int detection,
                              QXLib::Array<QXFixPnt32>& magnitude, QXLib::Array<QXFixPnt32>& phase,
                              double& out, double gain, int lowCutLines)
{
    const int n = magnitude.GetNumElements();
    if (n != phase.GetNumElements())
        return false;
    std::vector<double> mag(static_cast<std::size_t>(n)), ph(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        mag[i] = magnitude[i].ToDouble();
        ph[i] = phase[i].ToDouble();
    }
    if (!Convert(fromUnits, toUnits, fmax, detection, mag, ph, out, gain, lowCutLines))
        return false;
    // Each element keeps room for its new size: magnitudes take an automatic shift, phases
    // keep the shift they came with.
    for (int i = 0; i < n; ++i) {
        magnitude[i].SetFromDouble(mag[i], -1);
        phase[i].SetFromDouble(ph[i], QXFixPnt32::GetDefaultShift());
    }
    return true;
}

} // namespace QXDsp
