#pragma once
// SensorHandler: the sensor list of the instrument, in a stable order: the bundled sensors,
// then those of the sensor file named at initialisation (a device path), which replace a
// bundled sensor of the same name.
//
// Sensor file: one sensor per line, fields separated by ";":
//   name; type; units; sensitivity mV/unit; offset; ICP On|Off; origin
// e.g. "Shop hammer; 2; N; 2.25; 0; On; 2". "#" starts a comment line. A file with an error
// names its line in the log and changes nothing (the bundled list stays).

#include "QXLibBuf.h"
#include <mutex>
#include "SensorDefinition.h"

#include <vector>

class SensorHandler {
public:
    static SensorHandler* GetInstance();

    // Bundled list plus the file at that device path, when there is one; false when the file
    // exists but has an error (the bundled list is then in force).
    bool Initialise(const QXLib::Str& sensorFile);
    const QXLib::Array<SensorDefinition>& GetList() const { return m_arrList; }
    // The definition of that name (case ignored); false when there is none.
    bool Find(const QXLib::Str& name, SensorDefinition& out) const;

    // Parses a sensor file's text; false with the 1-based line of the first error.
    static bool Parse(const QXLib::Str& text, std::vector<SensorDefinition>& out, int& badLine);
    static std::vector<SensorDefinition> Bundled();

private:
    SensorHandler();
    void SetList(const std::vector<SensorDefinition>& list);

    mutable std::mutex m_lock;
    QXLib::Array<SensorDefinition> m_arrList;
};
