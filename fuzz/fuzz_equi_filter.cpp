// Equalisation filter files "<sensor>_eq.dat": a refused file gives no filter (an all-zero
// block), an accepted one 1 to 5 finite single-precision coefficients, and the block written
// back in the file's format reads to the same block.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "EquiFilterFile.h"
#include "FuzzSupport.h"

namespace {

// Read and the constructor are given the sensor "Fuzz", which the "<sensor>_eq.dat" pattern makes
// this path.
const wchar_t* const k_szFilter = L"\\Internal Disk\\Fuzz_eq.dat";

bool SameBlock(const EquiFilterFile::CoefficientBlock& a, const EquiFilterFile::CoefficientBlock& b)
{
    // Every byte is compared, so nUnused and the coefficients beyond the count must match as well.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Written(const EquiFilterFile::CoefficientBlock& block)
{
    std::string text = "1\n" + std::to_string(block.nCount) + "\n";
    for (int i = 0; i < block.nCount; ++i) {
        char line[64];
        // %.9g gives enough significant digits to bring any float back exactly when read.
        std::snprintf(line, sizeof line, "%.9g\n", block.adCoefficients[i]);
        text += line;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXFuzz::UseDeviceRoot();
    QXFuzz::PutFile(k_szFilter, data, size);
    EquiFilterFile::CoefficientBlock block;
    // A nonzero count and a coefficient at index 5 make the prefilled block differ from an empty
    // one. A refused read therefore has to clear both.
    block.nCount = 4;
    block.adCoefficients[5] = 7.0;
    if (!EquiFilterFile::Read(L"Fuzz", block)) {
        QXFuzz::Check(SameBlock(block, EquiFilterFile::CoefficientBlock{}), "a refused file left a block");
        // The filter object reads the file on its own, so its refusal is checked separately from
        // Read.
        QXFuzz::Check(EquiFilterFile(L"Fuzz").GetCoefficients() == nullptr, "a refused file gives a filter");
        return 0;
    }
    QXFuzz::Check(block.nCount >= 1 && block.nCount <= 5 && block.nUnused == 0, "a count outside 1 to 5");
    for (int i = 0; i < 6; ++i) {
        const double c = block.adCoefficients[i];
        if (i < block.nCount)
            QXFuzz::Check(std::isfinite(c) && static_cast<double>(static_cast<float>(c)) == c, "a coefficient that is no float");
        else
            QXFuzz::Check(c == 0.0, "a coefficient beyond the count");
    }
    // The block overwrites the input at the same path, so the next Read sees the file in its
    // written form.
    QXFuzz::PutFile(k_szFilter, Written(block));
    EquiFilterFile::CoefficientBlock again;
    QXFuzz::Check(EquiFilterFile::Read(L"Fuzz", again) && SameBlock(again, block), "a written block reads otherwise");
    return 0;
}
