#pragma once
// EquiFilterFile: the equalisation filter of a sensor, read from "<sensor>_eq.dat" in the
// internal disk: line 0 the version (1), line 1 the coefficient count (1 .. 5), then one
// coefficient per line. The block handed to the engine is 56 bytes: count (int32), 4 unused
// bytes, six doubles. A sensor name that is not a plain file name gives no filter.

#include "QXLibStr.h"

#include <cstdint>

class EquiFilterFile {
public:
    struct CoefficientBlock {
        std::int32_t nCount = 0; // 0: no valid filter
        std::int32_t nUnused = 0;
        double adCoefficients[6] = {};
    };
    static_assert(sizeof(CoefficientBlock) == 56, "the engine's layout");

    explicit EquiFilterFile(const QXLib::Str& sensorName);
    virtual ~EquiFilterFile() = default;

    // The block when it holds a filter, else null.
    const CoefficientBlock* GetCoefficients() const { return m_block.nCount != 0 ? &m_block : nullptr; }
    // Reads the sensor's file into block; false (count 0) when it is missing or bad.
    static bool Read(const QXLib::Str& sensorName, CoefficientBlock& block);

private:
    CoefficientBlock m_block;
};
