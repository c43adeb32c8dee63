/*
 * Maps unit and detection codes to the numbers the converters need. A fixed table gives each unit
 * code its family and its size in SI units, and it is searched linearly. Unknown codes give
 * eFamUnknown, or 0.0, so callers can reject them.
 */
#include "QXDspUnits.h"

#include <numbers>

namespace QXDsp {

namespace {

struct UnitInfo {
    int code;
    UnitFamily family;
    double si;
};

constexpr double k_dGravity = 9.80665;   // m/s2 per g
constexpr double k_dInch = 0.0254;       // m per inch
constexpr double k_dPoundForce = 4.4482216152605; // N per lbf

// Codes are not contiguous, since 29 follows 18, so Find searches the table instead of indexing
// it.
constexpr UnitInfo k_astUnits[] = {
    {0, eFamAcceleration, k_dGravity},
    {1, eFamAcceleration, 1e-3},
    {2, eFamAcceleration, 1.0},
    {3, eFamAcceleration, k_dInch},
    {4, eFamVelocity, 1e-3},
    {5, eFamVelocity, 1.0},
    {6, eFamVelocity, k_dInch},
    {7, eFamDisplacement, 1e-6},
    {8, eFamDisplacement, 1.0},
    {9, eFamDisplacement, k_dInch * 1e-3},
    {10, eFamDisplacement, 1e-3},
    {11, eFamEU, 1.0},
    {12, eFamEU, 1.0},
    {13, eFamEU, 1.0},
    {14, eFamVolts, 1.0},
    {15, eFamVolts, 1.0},
    {16, eFamPressure, 1.0},
    {17, eFamForce, 1.0},
    {18, eFamForce, k_dPoundForce},
    {29, eFamAcceleration, k_dGravity},
};

const UnitInfo* Find(int units)
{
    for (const auto& u : k_astUnits)
        if (u.code == units)
            return &u;
    return nullptr;
}

} // namespace

UnitFamily Units::Family(int units)
{
    const UnitInfo* u = Find(units);
    return u ? u->family : eFamUnknown;
}

double Units::SiFactor(int units)
{
    const UnitInfo* u = Find(units);
    return u ? u->si : 0.0;
}

double Units::DetectionFactor(int detection)
{
    switch (detection) {
    // On a sine, RMS is the peak over root 2, about 0.707, and the rectified average is 2/pi,
    // about 0.637.
    case 0: return 1.0 / std::numbers::sqrt2;
    case 1:
    case 3: return 1.0;
    case 2:
    case 4: return 2.0;
    case 5: return 2.0 / std::numbers::pi;
    default: return 0.0;
    }
}

} // namespace QXDsp
