#include "EquiFilterFile.h"

#include "QXLibDeviceFolders.h"
#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int k_nMaxCoefficients = 5;

std::vector<std::string> Lines(const QXLib::Str& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text.ToUtf8());
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// A whole line as an integer (blanks around it allowed); false for anything else, also for
// a number out of the int range.
bool ReadInt(const std::vector<std::string>& lines, std::size_t i, int& value)
{
    if (i >= lines.size())
        return false;
    const char* text = lines[i].c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    char rest = 0;
    if (std::sscanf(end, " %c", &rest) == 1)
        return false;
    value = static_cast<int>(v);
    return true;
}

// A coefficient: the number at the start of the line, read as a single-precision number; the
// rest of the line is not looked at (stored files may carry a note after it). Infinities,
// NaN and numbers beyond the single-precision range are no coefficients.
bool ReadCoefficient(const std::vector<std::string>& lines, std::size_t i, double& value)
{
    float v = 0.0f;
    if (i >= lines.size() || std::sscanf(lines[i].c_str(), "%g", &v) != 1 || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace

EquiFilterFile::EquiFilterFile(const QXLib::Str& sensorName) { Read(sensorName, m_block); }

bool EquiFilterFile::Read(const QXLib::Str& sensorName, CoefficientBlock& block)
{
    block = CoefficientBlock{};
    const QXLib::Str fileName = sensorName + L"_eq.dat";
    // The sensor name comes from a user's sensor file: it must not lead out of the folder.
    if (!QXLib::IsValidFileName(fileName))
        return false;
    const QXLib::Str path = QXLib::FileSys::Join(QXLib::Device::k_szInternalDisk, fileName);
    QXLib::Str text;
    if (!QXLib::FileSys::IsFile(path) || !text.LoadFromFile(path))
        return false;
    const std::vector<std::string> lines = Lines(text);
    int version = 0;
    if (!ReadInt(lines, 0, version) || version != 1) {
        QXLOG(2, L"Unsupported filter file version: %s, ver%d", fileName.c_str(), version);
        return false;
    }
    int count = 0;
    if (!ReadInt(lines, 1, count) || count < 1 || count > k_nMaxCoefficients) {
        QXLOG(2, L"Unsupported filter num coefficients: %s, num%d", fileName.c_str(), count);
        return false;
    }
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        if (!ReadCoefficient(lines, static_cast<std::size_t>(i) + 2, block.adCoefficients[i])) {
            QXLOG(2, L"%s, Read cooef %d error", fileName.c_str(), i);
            ok = false;
        }
    }
    block.nCount = ok ? count : 0;
    if (!ok)
        block = CoefficientBlock{};
    return ok;
}
