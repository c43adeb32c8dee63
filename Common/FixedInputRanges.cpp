/*
 * Maps a sensor's units code to the band of engine input-range codes that the table allows, ends
 * included. GetAllRanges lists every code from first to last.
 */
#include "FixedInputRanges.h"

#include "QXLibLog.h"

namespace {

struct RangeRow {
    int units, first, last;
};

// Each row holds the units, the lowest allowed code and the highest. Units 6 and 12 start at code
// 0.
const RangeRow k_astRows[] = {
    {0, 6, 19},  {1, 6, 22},  {2, 6, 20},  {3, 6, 16},  {4, 6, 21},  {5, 6, 17},  {6, 0, 21},  {7, 6, 24},
    {8, 6, 25},  {9, 5, 21},  {10, 8, 24}, {11, 6, 24}, {12, 0, 21}, {13, 6, 21}, {14, 6, 21}, {15, 6, 21},
    {16, 6, 21}, {17, 6, 21}, {18, 6, 21}, {19, 6, 21}, {20, 6, 21}, {21, 6, 21}, {22, 6, 21}, {23, 6, 21},
};

} // namespace

bool FixedInputRanges::GetRanges(int units, QXLib::Array<QXAqe::InputRange>& ranges)
{
    for (const RangeRow& row : k_astRows) {
        if (row.units != units)
            continue;
        ranges.SetNumElements(0);
        // Only codes within the engine's first..last span are added; units 9 gives codes 5 .. 21.
        for (int code = QXAqe::eInputRangeFirst; code <= QXAqe::eInputRangeLast; ++code)
            if (code >= row.first && code <= row.last)
                ranges.Append(static_cast<QXAqe::InputRange>(code));
        return true;
    }
    QXLOG(2, "Failed to find range for unit %d", units);
    return false;
}

std::unique_ptr<QXLib::Array<QXAqe::InputRange>> FixedInputRanges::GetAllRanges()
{
    auto all = std::make_unique<QXLib::Array<QXAqe::InputRange>>();
    for (int code = QXAqe::eInputRangeFirst; code <= QXAqe::eInputRangeLast; ++code)
        all->Append(static_cast<QXAqe::InputRange>(code));
    return all;
}
