/*
 * Checks lines, points, averages and Fmax in that order, naming the first one out of range.
 */
#include "FRFFileLimits.h"

#include <cmath>

namespace FRFTool {

namespace FRFFileLimits {

const char* FindUnmeasurable(const FRFParams& p, int points)
{
    if (p.m_nNumLines < k_nMinLines || p.m_nNumLines > k_nMaxLines)
        return "No. of Lines";
    // 400 lines need 401 points, so a 400-point result is refused.
    if (points != 0 && points != PointsOfLines(p.m_nNumLines))
        return "number of points";
    if (p.m_nNumAverages < k_nMinAverages || p.m_nNumAverages > k_nMaxAverages)
        return "No. of Averages";
    // Written negated so that a NaN Fmax is refused too.
    if (!(p.m_dFmax >= k_dMinFmax && p.m_dFmax <= p.GetFRFMaxFmax()))
        return "Max Freq / Orders";
    return nullptr;
}

} // namespace FRFFileLimits

} // namespace FRFTool
