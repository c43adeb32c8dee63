// The prefilled objects of the ".ccs" and ".ccr" harnesses.

#include "KlvReaderCheck.h"

namespace QXFuzz {

void FillSetup(QXKlv::Setup& setup)
{
    setup.SetNumLocations(2);
    setup.SetNumProcessMeas(1);
    setup.SetProcessMeasLabel(0, L"Pressure");
    setup.SetProcessMeasUnits(0, L"bar");
    setup.SetDirectionLabel(1, L"Radial");
    setup.SetGradeLabel(2, L"Alarm");
    setup.SetBandLabel(1, L"1x");
    setup.SetLimit(1, 2, 1, 3, 4.5);
    setup.SetSensitivity(2, 50.0);
    setup.SetHeaderWord(0x77);
    setup.SetAuxText(L"prefilled");
}

void FillResults(QXKlv::Results& results)
{
    // The setup is filled before SetSetup, so the results carry the prefilled setup.
    QXKlv::Setup setup;
    FillSetup(setup);
    results.SetSetup(setup);
    results.SetOperatorID(L"Tech 12");
    // Setting one result and skipping one measurement puts both states into the results' saved
    // bytes.
    results.SetResult(0, 1, 2, 4.25, 1);
    results.SkipMeasurement(1, 0);
    results.SetLocationRunningSpeed(3, 1490.0);
}

} // namespace QXFuzz
