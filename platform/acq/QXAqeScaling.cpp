/*
 * Converts levels between engineering units and between detections, and gives the window divisor
 * for band overalls, by looking codes up in QXDsp::Units and QXDsp::Window. Any pair it cannot
 * convert yields quiet NaN, so a wrong factor is never returned.
 */
#include "QXAqeScaling.h"

#include <cmath>
#include <limits>

#include "QXDspUnits.h"
#include "QXDspWindow.h"

namespace QXAqe {

namespace {
constexpr double k_dNaN = std::numeric_limits<double>::quiet_NaN();
}

double GetUnitsScaling(int from, int to)
{
    if (from == to)
        return 1.0;
    const QXDsp::UnitFamily famFrom = QXDsp::Units::Family(from);
    const QXDsp::UnitFamily famTo = QXDsp::Units::Family(to);
    if (famFrom == QXDsp::eFamUnknown || famTo == QXDsp::eFamUnknown)
        return k_dNaN;
    const bool motion = QXDsp::Units::IsMotion(from) && QXDsp::Units::IsMotion(to);
    // Motion units may only stay in their family or move up the family order, as integration does,
    // so a target family below the source is refused. Non-motion units must share one family.
    if (motion ? famTo < famFrom : famTo != famFrom)
        return k_dNaN;
    return QXDsp::Units::SiFactor(from) / QXDsp::Units::SiFactor(to);
}

int GetNumIntegrations(int from, int to)
{
    if (!QXDsp::Units::IsMotion(from) || !QXDsp::Units::IsMotion(to))
        return 0;
    const int steps = static_cast<int>(QXDsp::Units::Family(to)) - static_cast<int>(QXDsp::Units::Family(from));
    return steps > 0 ? steps : 0;
}

double DetectionScaling(int from, int to)
{
    const double f = QXDsp::Units::DetectionFactor(from);
    const double t = QXDsp::Units::DetectionFactor(to);
    if (f == 0.0 || t == 0.0)
        return k_dNaN;
    return t / f;
}

double GetFFTOverallScaling(int window)
{
    return std::sqrt(QXDsp::Window::NoiseBandwidthBins(window));
}

} // namespace QXAqe
