#include "AcqParamsBase.h"

AcqParamsBase::AcqParamsBase(const AcqParamsBase& other) : QXLib::SmartPtrEnabled()
{
    *this = other;
}

// The reference count belongs to each object and is never copied.
AcqParamsBase& AcqParamsBase::operator=(const AcqParamsBase& other)
{
    m_strSetupFnm = other.m_strSetupFnm;
    m_strRouteID = other.m_strRouteID;
    m_strPointID = other.m_strPointID;
    return *this;
}

void AcqParamsBase::TranslateUnits(int /*unitSystem*/) {}
