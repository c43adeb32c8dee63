// Scenario files of the simulated instrument: parsing, then a short render of every input of
// the machine parsed, as the engine would ask for it. A refused file gives its reason and
// leaves the outputs as they were.

#include <cstring>

#include "FuzzSupport.h"
#include "QXAqeScenario.h"

namespace {

bool SameMachine(const QXAqe::Machine& a, const QXAqe::Machine& b)
{
    if (a.dRpm != b.dRpm || a.dDefectOrder != b.dDefectOrder || a.dResonanceHz != b.dResonanceHz ||
        a.dDamping != b.dDamping || a.nSeed != b.nSeed)
        return false;
    for (int i = 0; i < 3; ++i) {
        const QXAqe::Machine::Input& x = a.astInputs[i];
        const QXAqe::Machine::Input& y = b.astInputs[i];
        if (x.adHarmonics != y.adHarmonics || x.dImpactPeak != y.dImpactPeak || x.dNoiseRms != y.dNoiseRms)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXFuzz::UseDeviceRoot(); // WAV sources name device paths
    const QXLib::Str text = QXLib::Str::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    QXAqe::ScenarioData out = QXAqe::Scenario::Default();
    out.daq.stMachine.nSeed = 99;
    out.engineFaults.nStopAfterBlocks = 7;
    const QXAqe::Machine machineBefore = out.daq.stMachine;
    std::string error;
    if (!QXAqe::Scenario::Parse(text, L"fuzz.txt", out, error)) {
        QXFuzz::Check(SameMachine(out.daq.stMachine, machineBefore) && out.engineFaults.nStopAfterBlocks == 7,
                      "a refused scenario changed the outputs");
        QXFuzz::Check(!error.empty(), "a refused scenario gives no reason");
        return 0;
    }
    for (int input = 0; input < 3; ++input)
        out.daq.stMachine.Render(input, 25600.0, 64, 0.5);
    return 0;
}
