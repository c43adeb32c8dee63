#pragma once
// The readable description of example setups: one "setup PATH" line starts a setup, the lines
// after it set its parts. Words are separated by blanks; a text with blanks is quoted.
//
//   setup Kalv\Fans\Fan.ccs ...     paths under the internal disk (the same setup in each)
//   triaxial yes | no               three axes at once (else the directions below)
//   directions Hor Ver Axial        labels of the directions measured one at a time
//   sequence 0..5                   axis order of a triaxial location
//   locations N                     1 .. 1000
//   grades Good Alert Danger        one label per grade, before any band or process line
//   units g | mm/s | m/s2 | in/s    measured units
//   sensitivity 100 100 100         mV per unit, axes X Y Z
//   lines 800 / envlines 1600       positive multiples of 25
//   averages 4 / overlap 50         1 .. 1000 / 0 .. 90 %
//   save-grade G                    spectra of this grade and worse are kept (-1: none)
//   spectrum-units mm/s
//   value-first yes | no            cells show values rather than grades
//   operator-id yes | no            an operator ID is chosen before measuring
//   csv-export yes | no             the results are also exported as CSV when saved
//   band LABEL FROM TO UNITS DETECTION LIMIT...      FROM/TO in Hz, or "order 0.5" forms:
//   band LABEL order 0.5 order 1.5 UNITS DETECTION LIMIT...
//   envband CLASS LABEL FROM TO UNITS DETECTION LIMIT...   envelope class 1..4 (gE1..gE4)
//   process LABEL UNITS TYPE REGION LIMIT...          type 0 typed, 1 running speed;
//                                                     region 0, 1 or 2; at most 100
//
// One limit per boundary between grades (grades - 1 of them), the same for every location and
// direction; "peak" after the detection makes a band's level its highest line.
//
// Only what the setup file holds as written is taken: a line with anything else is refused
// with its number. Texts hold at most 255 characters and no NUL; numbers are finite and stored
// in single precision; a setup's file stays within the container's payload limit.

#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "QXKlvSetup.h"

namespace ExampleJob {

struct NamedSetup {
    std::vector<QXLib::Str> astrPaths;
    std::unique_ptr<QXKlv::Setup> spSetup;
};

// Replaces setups by the described ones. False, with the line number and reason of the
// first bad line and setups as they were, when the description cannot be used.
bool Read(std::istream& in, std::vector<NamedSetup>& setups, std::string& error);

} // namespace ExampleJob
