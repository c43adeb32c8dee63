/*
 * Creates objects through a run-time class's factory, logging and returning null without one.
 */
#include "CObject.h"

#include "QXLibLog.h"

CObject* CRuntimeClass::CreateObject() const
{
    if (!m_pfnCreateObject) {
        QXLOG(2, "CreateObject: class %s cannot be created dynamically", m_lpszClassName ? m_lpszClassName : "?");
        return nullptr;
    }
    return m_pfnCreateObject();
}
