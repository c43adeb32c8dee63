// Scenario files of the simulated instrument: parsing, then a short render of every input of
// the machine parsed, as the engine would ask for it. A refused file leaves the outputs as
// they were.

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
    const QXLib::Str text = QXLib::Str::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    QXAqe::Machine machine = QXAqe::Machine::Default();
    machine.nSeed = 99;
    QXAqe::Engine::Faults faults;
    faults.nStopAfterBlocks = 7;
    const QXAqe::Machine machineBefore = machine;
    int badLine = 0;
    if (!QXAqe::Scenario::Parse(text, machine, faults, &badLine)) {
        QXFuzz::Check(SameMachine(machine, machineBefore) && faults.nStopAfterBlocks == 7,
                      "a refused scenario changed the outputs");
        return 0;
    }
    for (int input = 0; input < 3; ++input)
        machine.Render(input, 25600.0, 64, 0.5);
    return 0;
}
