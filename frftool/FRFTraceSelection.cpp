#include "FRFTraceSelection.h"

#include "FRFParams.h"

void FRFTraceSelection::Init(const FRFParams& params)
{
    const int force = params.GetForceChannel();
    const int first = params.GetPhysicalChannel(0);
    for (int mode : {0, 1})
        m_aTraces[mode] = {{force, 0}, {first, 0}};
    m_aTraces[2] = {{first, 1}, {first, 2}};
    m_nViewMode = 0;
}

FRFTraceSelection::TraceInfo FRFTraceSelection::GetTrace(int i) const
{
    const std::vector<TraceInfo>& traces = m_aTraces[m_nViewMode];
    return i >= 0 && i < static_cast<int>(traces.size()) ? traces[i] : TraceInfo{-1, -1};
}

void FRFTraceSelection::SetTraces(int viewMode, const std::vector<TraceInfo>& traces)
{
    if (viewMode >= 0 && viewMode <= 2 && traces.size() <= 4)
        m_aTraces[viewMode] = traces;
}
