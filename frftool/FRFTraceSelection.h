#pragma once
// What the measurement page's graphs show: per view mode (0 the live blocks, 1 the captured
// hit, 2 the results) the traces of the program-wide view option (ViewOptionHandler), each a
// physical input and a trace type (0 time signal, 1 FRF magnitude with its good-coherence
// part, 2 FRF phase). The view options page changes the option.

namespace FRFTool {

class FRFParams;

class FRFTraceSelection {
public:
    struct TraceInfo {
        int nInput;
        int nType;
    };

    // Chooses the option for a newly shown display.
    void Init(const FRFParams& params);
    int GetViewMode() const;
    void SetViewMode(int mode);
    int GetTraceCount() const;
    TraceInfo GetTrace(int i) const;
};

} // namespace FRFTool
