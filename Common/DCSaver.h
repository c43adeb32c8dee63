#pragma once
// Keeps a device context's state (font, pen, colours, clipping) for a scope: saved at
// construction, restored at destruction, so drawing code can change it freely.

#include "AfxGdi.h"

class DCSaver {
public:
    explicit DCSaver(CDC* dc);
    virtual ~DCSaver();
    DCSaver(const DCSaver&) = delete;
    DCSaver& operator=(const DCSaver&) = delete;

private:
    CDC* m_pDC;
    int m_nSavedState;
};
