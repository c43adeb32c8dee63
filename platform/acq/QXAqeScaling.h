#pragma once
// The engine's scaling functions, on the units and detections of QXAqeTypes.h.
//
// Unit scaling works on amplitude levels that have been integrated in the frequency domain by
// dividing line j by 2 pi f_j: GetUnitsScaling(g, mm/s) is 9806.65, so a 1 g peak line at
// 100 Hz integrated once reads 15.61 mm/s peak. Pairs the engine cannot convert (different
// families, a step from displacement down to acceleration, unknown codes) scale by NaN, so a
// level in such units is the missing number rather than a wrong one.

#include "QXAqeTypes.h"

namespace QXAqe {

// Factor that turns a level in `from` into `to` (after GetNumIntegrations integrations).
double GetUnitsScaling(int from, int to);
// Integrations (0 or more) from `from` to `to`: acceleration -> velocity -> displacement.
int GetNumIntegrations(int from, int to);
// Factor from a level in detection `from` to detection `to` (RMS -> peak: sqrt(2)); NaN for
// an unknown detection.
double DetectionScaling(int from, int to);
// Divisor of a root-sum-square over amplitude lines taken with the window: the square root
// of its noise bandwidth in lines (Hanning sqrt(1.5)), so a tone's band overall equals its
// line level. An unknown window divides by 1.
double GetFFTOverallScaling(int window);

} // namespace QXAqe
