#pragma once
// Names of the temporary spectrum files of a job ("%02d%02d%02d.tmp": location number,
// direction index, envelope band) and of their CSV exports.

#include "QXLibStr.h"

namespace QXKlv {

QXLib::Str MakeTempFileName(int locationNumber, int dir, int envBand);

// Reads a temporary name from the right: the last two digits are the envelope band, the two
// before them the direction, the rest the location number, so locations of 100 and more
// read back as written. False for any other name.
bool ParseTempFileName(const QXLib::Str& name, int& locationNumber, int& dir, int& envBand);

// "_gE1" to "_gE4" for envelope bands 1 to 4, nothing for 0; any other band logs and adds
// nothing.
QXLib::Str EnvBandSuffix(int envBand);

// A label made fit to stand in a file name: separators, reserved and control characters
// become "_", and so does the first dot of every "..".
QXLib::Str MakeFileNameSafe(const QXLib::Str& label);

} // namespace QXKlv
