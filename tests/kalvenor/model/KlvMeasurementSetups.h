#pragma once
// Setups of the measurement tests, shared by the model's and the measurement page's tests.

#include "QXAqeTypes.h"
#include "QXKlvSetup.h"

namespace KlvTest {

// Two locations: a plain band 10 .. 1000 Hz and a second band 5 .. 500 Hz of envClass;
// 6 averages, 800 lines, 1600 envelope lines.
inline void MakePlanSetup(QXKlv::Setup& s, bool triaxial, int envClass)
{
    triaxial ? s.SetTriaxial() : s.ClearTriaxial();
    s.SetNumLocations(2);
    s.SetNumBands(2);
    s.SetBandFMin(0, 10.0);
    s.SetBandFMax(0, 1000.0);
    s.SetBandEnvBand(1, envClass);
    s.SetBandFMin(1, 5.0);
    s.SetBandFMax(1, 500.0);
    s.SetNumAverages(6);
    s.SetNumLines(800);
    s.SetEnvNumLines(1600);
}

// One triaxial location of acceleration in g: velocity 10 .. 1000 Hz RMS (limits 2.8 / 7.1
// mm/s) and gE3 peak to peak (0.1 / 0.5).
inline void MakeGradedTriaxialSetup(QXKlv::Setup& s, int saveGrade)
{
    s.SetTriaxial();
    s.SetNumLocations(1);
    s.SetNumBands(2);
    s.SetMeasUnits(QXAqe::eUnitsG);
    s.SetBandFMin(0, 10.0);
    s.SetBandFMax(0, 1000.0);
    s.SetBandUnits(0, QXAqe::eUnitsMmPerS);
    s.SetBandDetection(0, QXAqe::eDetRms);
    s.SetBandEnvBand(1, 3);
    s.SetBandFMin(1, 5.0);
    s.SetBandFMax(1, 500.0);
    s.SetBandDetection(1, QXAqe::eDetPkPk);
    s.SetSpectrumStoreGrade(saveGrade);
    for (int dir = 0; dir < 3; ++dir) {
        s.SetLimit(0, dir, 0, 0, 2.8);
        s.SetLimit(0, dir, 1, 0, 7.1);
        s.SetLimit(0, dir, 0, 1, 0.1);
        s.SetLimit(0, dir, 1, 1, 0.5);
    }
}

} // namespace KlvTest
