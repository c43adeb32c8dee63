#pragma once
// Tick positions and labels of a graph axis: 1-2-5 steps giving a handful of ticks on a
// linear range, decades on a logarithmic one.

#include <string>
#include <vector>

namespace GraphTicks {

// Ticks within min .. max, about `wanted` of them, on multiples of a 1-2-5 step.
std::vector<double> Linear(double min, double max, int wanted);
// Decades within min .. max (both > 0), thinned to at most `wanted`.
std::vector<double> Decades(double min, double max, int wanted);
// A short label: up to four significant digits, no trailing zeros ("0.25", "1500", "2e-05").
std::wstring Label(double value, double step);

} // namespace GraphTicks
