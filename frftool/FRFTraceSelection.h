#pragma once
// What the measurement page's graphs show: per view mode (0 the live blocks, 1 the captured
// hit, 2 the results) a list of traces, each a physical input and a trace type (0 time signal,
// 1 FRF magnitude with its good-coherence part, 2 FRF phase). The view options page edits the
// lists; the defaults show the hammer and the first response in the time views and magnitude
// and phase of the first response in the results.

#include <vector>

class FRFParams;

class FRFTraceSelection {
public:
    struct TraceInfo {
        int nInput;
        int nType;
    };

    void Init(const FRFParams& params);
    int GetViewMode() const { return m_nViewMode; }
    void SetViewMode(int mode) { m_nViewMode = mode >= 0 && mode <= 2 ? mode : 2; }
    int GetTraceCount() const { return static_cast<int>(m_aTraces[m_nViewMode].size()); }
    TraceInfo GetTrace(int i) const;
    void SetTraces(int viewMode, const std::vector<TraceInfo>& traces);

private:
    int m_nViewMode = 0;
    std::vector<TraceInfo> m_aTraces[3];
};
