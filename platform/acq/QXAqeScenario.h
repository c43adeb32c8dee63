#pragma once
// The scenario of the simulated instrument: a small text file that picks the machine the
// sensors sit on and the engine faults to inject. Without one the engine runs
// Machine::Default() without faults.
//
// One "key = value" per line; "#" starts a comment. Levels in g (peak; noise RMS):
//   rpm = 1500                  defect_order = 3.57     resonance_hz = 3000
//   damping = 0.05              seed = 1
//   x.harmonics = 0.2 0.08 0.03 (orders 1, 2, 3, ...; also y., z.)
//   x.impact = 2.0              x.noise = 0.005
//   fault.refuse_start = 1      fault.empty_spectrum_block = 0
//   fault.sensor_fault_input = 1  fault.stop_after_blocks = 2  fault.block_delay_ms = 500
// Keys of other parts of the simulated instrument are skipped; a malformed value of a known
// key rejects the whole file.

#include "QXAqeEngine.h"
#include "QXAqeMachine.h"
#include "QXLibStr.h"

namespace QXAqe {

class Scenario {
public:
    // Fills machine and faults from text (starting from the defaults); false, with the number
    // of the first bad line (from 1) and the outputs unchanged, on a malformed line.
    static bool Parse(const QXLib::Str& text, Machine& machine, Engine::Faults& faults, int* badLine = nullptr);
    // Reads the file at a device path into the engine; false (engine unchanged, logged) when
    // it cannot be read or parsed.
    static bool Apply(const QXLib::Str& devicePath);
};

} // namespace QXAqe
