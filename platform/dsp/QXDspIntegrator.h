#pragma once
// QXDsp::Integrator: converts a magnitude/phase spectrum in place from one measurement unit
// to another (codes of QXDspUnits.h).
//
// Within acceleration, velocity and displacement each step up integrates (line j divided by
// 2 pi f_j, phase -90 degrees) and each step down differentiates; force units convert by
// their size only. Lines below the low cut-off count, and line 0 whenever the family
// changes, become 0. Detection does not change the lines (the conversion is linear); it only
// sets the level reported in out: the root-sum-square of the converted lines, taken as peak
// values, expressed in that detection.

#include <vector>

#include "QXFixPnt32.h"
#include "QXLibBuf.h"

namespace QXDsp {

class Integrator {
public:
    Integrator() = default;
    virtual ~Integrator() = default;

    // Lines 0 .. L span 0 .. fmax Hz. False, with the arrays unchanged, when the units are not
    // convertible (different families, unknown codes), fmax is not above 0, the detection is
    // unknown, or the arrays differ in length or are empty.
    virtual bool IntegrateFFT(int fromUnits, int toUnits, double fmax, int detection,
                              QXLib::Array<QXFixPnt32>& magnitude, QXLib::Array<QXFixPnt32>& phase,
                              double& out, double gain, int lowCutLines);

    // The same conversion on doubles (phases in degrees).
    static bool Convert(int fromUnits, int toUnits, double fmax, int detection,
                        std::vector<double>& magnitude, std::vector<double>& phaseDeg,
                        double& out, double gain, int lowCutLines);
};

} // namespace QXDsp
