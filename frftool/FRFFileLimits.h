#pragma once
// What a stored FRF file may claim for the values that size buffers and runs: no more than
// the program can measure. A file that claims more is damaged, and is refused before anything
// is sized from it.

#include "FRFParams.h"

namespace FRFTool {

namespace FRFFileLimits {

constexpr int k_nMinLines = FRFParams::eLines100;
constexpr int k_nMaxLines = FRFParams::eLines6400;
constexpr int k_nMinAverages = 1;
constexpr int k_nMaxAverages = 255;
constexpr double k_dMinFmax = 1.0;

// Points of a result of this many lines: lines + 1 for a multiple of 100, else lines.
constexpr int PointsOfLines(int lines) { return lines % 100 == 0 ? lines + 1 : lines; }

// Null when the parameters and the number of result points (0 for a setup) fit what can be
// measured; else the name of the first value that does not.
const char* FindUnmeasurable(const FRFParams& params, int points);

} // namespace FRFFileLimits

} // namespace FRFTool
