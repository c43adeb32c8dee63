#pragma once
// Measurement units and detections as the acquisition engine numbers them (QXAqe::MeasUnits,
// QXAqe::Detection), with what the signal library needs to convert between them: the family
// of a unit, its size in SI units, and a detection's level relative to the peak of a sine.
//
// Units: 0 g, 1 mm/s2, 2 m/s2, 3 in/s2 (acceleration); 4 mm/s, 5 m/s, 6 in/s (velocity);
// 7 um, 8 m, 9 mil, 10 mm (displacement); 11, 12, 13 EU; 14 V dc, 15 V ac; 16 Pa; 17 N,
// 18 lbf (force); 29 gE (envelope acceleration, counted in g).
// Detections: 0 RMS, 1 peak, 2 peak-to-peak, 3 true peak, 4 true peak-to-peak, 5 average
// (mean of the rectified signal). On a sine: RMS = peak / sqrt(2), pk-pk = 2 peak,
// average = 2 peak / pi; the "true" forms read a spectrum line like their plain forms.

namespace QXDsp {

enum UnitFamily {
    eFamAcceleration = 0, // integrations step through acceleration, velocity, displacement
    eFamVelocity = 1,
    eFamDisplacement = 2,
    eFamForce,
    eFamPressure,
    eFamVolts,
    eFamEU,
    eFamUnknown,
};

class Units {
public:
    static UnitFamily Family(int units);
    // Size of one unit in SI (m/s2, m/s, m, N, Pa, V; EU 1); 0.0 for an unknown code.
    static double SiFactor(int units);
    static bool IsMotion(int units) { return Family(units) <= eFamDisplacement; }
    // Level of a sine in this detection, relative to its peak; 0.0 for an unknown code.
    static double DetectionFactor(int detection);
};

} // namespace QXDsp
