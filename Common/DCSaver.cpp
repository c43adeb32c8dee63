#include "DCSaver.h"

DCSaver::DCSaver(CDC* dc) : m_pDC(dc), m_nSavedState(dc ? dc->SaveDC() : 0) {}

DCSaver::~DCSaver()
{
    // A failed save (0) has nothing to restore.
    if (m_pDC && m_nSavedState != 0)
        m_pDC->RestoreDC(m_nSavedState);
}
