#pragma once
// FixedInputRanges: which of the engine's input ranges a channel may be given in fixed-range
// mode, by its sensor's units.

#include "QXAqeTypes.h"
#include "QXLibBuf.h"

#include <memory>

class FixedInputRanges {
public:
    // The allowed codes in ascending order; false (ranges untouched) for unknown units.
    static bool GetRanges(int units, QXLib::Array<QXAqe::InputRange>& ranges);
    // Every code 0 .. 25.
    static std::unique_ptr<QXLib::Array<QXAqe::InputRange>> GetAllRanges();
};
