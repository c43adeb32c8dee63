// The sensor file: a refused file names its bad line and leaves the list as it was; every
// sensor of an accepted file, written back in the file's form, reads to the same sensor.

#include <vector>

#include "FuzzSupport.h"
#include "SensorHandler.h"

namespace {

const wchar_t* const k_szSensors = L"\\Internal Disk\\System\\Sensors.txt";

QXLib::Str Line(const SensorDefinition& s)
{
    return s.GetName() + L";" + QXLib::FmtStr(L"%d", s.GetType()) + L";" + SensorDefinition::UnitsToStr(s.GetUnits()) +
           L";" + SensorDefinition::NumberToStr(s.GetSensitivity()) + L";" + SensorDefinition::NumberToStr(s.GetOffset()) +
           L";" + SensorDefinition::IcpPowerToStr(s.GetICPPower()) + L";" +
           QXLib::FmtStr(L"%d", static_cast<int>(s.GetDefOrigin())) + L"\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXFuzz::UseDeviceRoot();
    QXFuzz::PutFile(k_szSensors, data, size);
    QXLib::Str text;
    QXFuzz::Check(text.LoadFromFile(k_szSensors), "the sensor file does not load");
    const std::vector<SensorDefinition> prefilled = SensorHandler::Bundled();
    std::vector<SensorDefinition> read = prefilled;
    int badLine = 0;
    const bool parsed = SensorHandler::Parse(text, read, badLine);
    QXFuzz::Check(SensorHandler::GetInstance()->Initialise(k_szSensors) == parsed, "initialising and parsing disagree");
    if (!parsed) {
        QXFuzz::Check(read == prefilled, "a refused file changed the list");
        QXFuzz::Check(badLine >= 1, "a refused file names no line");
        return 0;
    }
    QXLib::Str written;
    for (const SensorDefinition& s : read)
        written += Line(s);
    std::vector<SensorDefinition> again;
    QXFuzz::Check(SensorHandler::Parse(written, again, badLine), "a written sensor does not read");
    QXFuzz::Check(again == read, "a written sensor reads otherwise");
    return 0;
}
