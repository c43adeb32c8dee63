/*
 * Keeps the instrument's sensor list: the bundled definitions merged with those parsed from an
 * optional sensor file. Parse reads the file's text line by line through ParseLine and accepts it
 * only when every line is valid; Initialise then merges the result into the bundled list by
 * case-insensitive name. SetList and Find both take the mutex, so the list is swapped and searched
 * under the same lock. The single instance fills itself with the bundled list when first built, so
 * Find works before Initialise runs.
 */
#include "SensorHandler.h"

#include "QXLibFileSys.h"
#include "QXLibLog.h"

#include <cmath>
#include <sstream>
#include <string>

namespace {

// Bounds the entries of one file, so a huge file cannot grow the list without limit.
constexpr int k_nMaxSensors = 1000;
constexpr int k_nMaxNameLength = 64;

std::vector<std::wstring> SplitFields(const std::wstring& line)
{
    std::vector<std::wstring> fields;
    std::wstring field;
    std::wistringstream in(line);
    // Each field is trimmed, so "Shop hammer; 2; N" gives "Shop hammer", "2" and "N".
    while (std::getline(in, field, L';'))
        fields.push_back(QXLib::Str(field).Trim().W());
    return fields;
}

bool ParseLine(const std::wstring& line, SensorDefinition& out)
{
    const std::vector<std::wstring> f = SplitFields(line);
    // A line needs exactly 7 fields and a name of 1 to 64 characters; a control character in the
    // name is refused below.
    if (f.size() != 7 || f[0].empty() || f[0].size() > k_nMaxNameLength)
        return false;
    for (wchar_t c : f[0]) {
        if (c < 0x20)
            return false;
    }
    double type = 0, sensitivity = 0, offset = 0, origin = 0;
    SensorDefinition::SensorUnits units{};
    SensorDefinition::ICPPower icp{};
    // Type and origin are read as numbers and must be whole values from 0 to 3. Sensitivity must
    // be above zero, since it is a mV-per-unit factor. For "Shop hammer; 2; N; 2.25; 0; On; 2"
    // this gives a force sensor in N at 2.25 mV/N, offset 0, ICP on and origin user.
    if (!SensorDefinition::StrToNumber(f[1], type) || type != std::floor(type) || type < 0 || type > 3 ||
        !SensorDefinition::StrToUnits(f[2], units) || !SensorDefinition::StrToNumber(f[3], sensitivity) ||
        !(sensitivity > 0.0) || !SensorDefinition::StrToNumber(f[4], offset) ||
        !SensorDefinition::StrToIcpPower(f[5], icp) || !SensorDefinition::StrToNumber(f[6], origin) ||
        origin != std::floor(origin) || origin < 0 || origin > 3)
        return false;
    out = SensorDefinition(f[0], static_cast<SensorDefinition::SensorType>(static_cast<int>(type)), units, sensitivity, icp,
                           static_cast<SensorDefinition::SensorDefinitionOrigin>(static_cast<int>(origin)), offset);
    return true;
}

} // namespace

SensorHandler* SensorHandler::GetInstance()
{
    // Built on the first call; the constructor already loads the bundled list.
    static SensorHandler handler;
    return &handler;
}

SensorHandler::SensorHandler()
{
    m_arrList.SetDebugLabel("SensorHandler::m_arrList");
    SetList(Bundled());
}

std::vector<SensorDefinition> SensorHandler::Bundled()
{
    using S = SensorDefinition;
    return {
        S(L"Accelerometer 100 mV/g", S::eTypeVibration, S::eUnitsG, 100.0),
        S(L"Accelerometer 10 mV/g", S::eTypeVibration, S::eUnitsG, 10.0),
        S(L"Accelerometer 10.2 mV/(m/s\u00B2)", S::eTypeVibration, S::eUnitsMS2, 10.2),
        S(L"Velocity sensor 4 mV/(mm/s)", S::eTypeVibration, S::eUnitsMMS, 4.0),
        S(L"Velocity sensor 100 mV/(in/s)", S::eTypeVibration, S::eUnitsINS, 100.0),
        S(L"Proximity probe 8 mV/\u00B5m", S::eTypeVibration, S::eUnitsUM, 8.0, S::eIcpOff),
        S(L"Impact hammer 2.25 mV/N", S::eTypeForce, S::eUnitsNewton, 2.25),
        S(L"Impact hammer 10 mV/lbf", S::eTypeForce, S::eUnitsLbf, 10.0),
        S(L"Tachometer", S::eTypeSpeed, S::eUnitsVolts, 1000.0, S::eIcpOff),
        S(L"Pressure 1 mV/Pa", S::eTypeProcess, S::eUnitsPa, 1.0, S::eIcpOff),
    };
}

void SensorHandler::SetList(const std::vector<SensorDefinition>& list)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Resizes the array, then overwrites every element in order, so the list matches the vector
    // exactly.
    m_arrList.SetNumElements(static_cast<int>(list.size()));
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        m_arrList[i] = list[static_cast<std::size_t>(i)];
}

bool SensorHandler::Parse(const QXLib::Str& text, std::vector<SensorDefinition>& out, int& badLine)
{
    std::vector<SensorDefinition> list;
    std::wistringstream in(text.W());
    std::wstring line;
    // Line numbers count blank and comment lines too, so badLine matches the line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const QXLib::Str trimmed = QXLib::Str(line).Trim();
        if (trimmed.IsEmpty() || trimmed[0] == L'#')
            continue;
        SensorDefinition s;
        // A 1001st sensor line fails like a bad line, and it is reported as that line.
        if (!ParseLine(trimmed.W(), s) || static_cast<int>(list.size()) >= k_nMaxSensors) {
            badLine = number;
            return false;
        }
        list.push_back(s);
    }
    // out is only assigned once all lines have parsed; after a failure it is left as it was.
    out = std::move(list);
    return true;
}

bool SensorHandler::Initialise(const QXLib::Str& sensorFile)
{
    std::vector<SensorDefinition> list = Bundled();
    QXLib::Str text;
    // A missing file, or one the path does not name, is not an error: the bundled list alone is
    // used.
    if (sensorFile.IsValid() && QXLib::FileSys::IsFile(sensorFile)) {
        std::vector<SensorDefinition> fromFile;
        int bad = 0;
        // If the file cannot be loaded, the logged line is 0.
        if (!text.LoadFromFile(sensorFile) || !Parse(text, fromFile, bad)) {
            QXLOG(2, L"Sensor file %s: error in line %d; the bundled sensors stay", sensorFile.c_str(), bad);
            SetList(list);
            return false;
        }
        for (const SensorDefinition& s : fromFile) {
            bool replaced = false;
            for (SensorDefinition& have : list) {
                // A file entry replaces every entry of the same name, ignoring case, including one
                // appended from an earlier line, so the last duplicate in the file wins.
                if (have.GetName().CompareIC(s.GetName()) == 0) {
                    have = s;
                    replaced = true;
                }
            }
            if (!replaced)
                list.push_back(s);
        }
    }
    SetList(list);
    return true;
}

bool SensorHandler::Find(const QXLib::Str& name, SensorDefinition& out) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (int i = 0; i < m_arrList.GetNumElements(); ++i) {
        // The first case-insensitive match is copied out while the lock is held.
        if (m_arrList[i].GetName().CompareIC(name) == 0) {
            out = m_arrList[i];
            return true;
        }
    }
    return false;
}
