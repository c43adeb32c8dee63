/*
 * Out-of-line CRect members: NormalizeRect swaps reversed edges, and intersection and union defer
 * to the system rectangle functions.
 */
#include "CeGeometry.h"

#include <algorithm>

#include "CeWinApi.h"

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

bool CRect::IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b) != FALSE; }

bool CRect::UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b) != FALSE; }
