#pragma once
// The scenario of the simulated instrument: a small text file that says what the inputs are
// connected to (hammer, structure, noise, the rotating machine and its tachometer, WAV
// recordings), the sensor biases, and the faults to show. It feeds both the acquisition
// interface (DataAcquisition) and the spectrum engine (QXAqe::Engine). Without a scenario
// both run the bundled default (scenarios/default.txt). The format, with examples, is in
// README.md beside this file.
//
// Every value has its range. A file with an unknown key, a malformed or out-of-range value,
// or a WAV recording that is missing or of the wrong shape is refused as a whole, with its
// name and line, and changes nothing.

#include "DaqSimulation.h"
#include "QXAqeEngine.h"
#include "QXLibStr.h"

#include <string>

namespace QXAqe {

struct ScenarioData {
    DaqSimulation daq; // its machine is the engine's too
    Engine::Faults engineFaults;
};

class Scenario {
public:
    static ScenarioData Default();
    // Parses text (the file shown as name in errors) over the defaults; false with "name
    // line N: what is wrong" in error, and out unchanged.
    static bool Parse(const QXLib::Str& text, const QXLib::Str& name, ScenarioData& out, std::string& error);
    // Reads and parses the file at a device path and installs it; false (nothing changed,
    // logged, and the reason in error when asked) when it cannot be read or parsed. shownName
    // names the file in the error (default: the device path).
    static bool Apply(const QXLib::Str& devicePath, std::string* error = nullptr, const QXLib::Str& shownName = L"");
    // Puts a scenario into the acquisition interface and the engine.
    static void Install(const ScenarioData& data);
};

} // namespace QXAqe
