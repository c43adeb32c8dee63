#pragma once
// AcqParamsBase: what every acquisition parameter set carries besides its engine settings:
// the setup file it came from and the route and point it belongs to. Reference counted.

#include "QXLibSmartPtrEnabled.h"
#include "QXLibStr.h"

class AcqParamsBase : public QXLib::SmartPtrEnabled {
public:
    AcqParamsBase() = default;
    AcqParamsBase(const AcqParamsBase& other);
    AcqParamsBase& operator=(const AcqParamsBase& other);
    ~AcqParamsBase() override = default;

    // Converts the set's units to the given unit system (0 metric, 1 English); the base
    // holds no units.
    virtual void TranslateUnits(int unitSystem);

    const QXLib::Str& GetSetupFnm() const { return m_strSetupFnm; }
    void SetSetupFnm(const QXLib::Str& s) { m_strSetupFnm = s; }
    const QXLib::Str& GetRouteID() const { return m_strRouteID; }
    void SetRouteID(const QXLib::Str& s) { m_strRouteID = s; }
    const QXLib::Str& GetPointID() const { return m_strPointID; }
    void SetPointID(const QXLib::Str& s) { m_strPointID = s; }

private:
    QXLib::Str m_strSetupFnm;
    QXLib::Str m_strRouteID;
    QXLib::Str m_strPointID;
};
