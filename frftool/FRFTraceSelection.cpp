/*
 * Passes the view mode and trace list through to ViewOptionHandler::Instance(), keeping no state
 * of its own in these methods.
 */
#include "FRFTraceSelection.h"

#include <cstdint>

#include "ViewOptionHandler.h"

namespace FRFTool {

void FRFTraceSelection::Init(const FRFParams&) { ViewOptionHandler::Instance()->InitTraceViewOption(); }

int FRFTraceSelection::GetViewMode() const { return ViewOptionHandler::Instance()->GetViewMode(); }

void FRFTraceSelection::SetViewMode(int mode) { ViewOptionHandler::Instance()->SetViewMode(mode); }

int FRFTraceSelection::GetTraceCount() const { return ViewOptionHandler::Instance()->GetTraceCount(); }

FRFTraceSelection::TraceInfo FRFTraceSelection::GetTrace(int i) const
{
    std::int32_t input = -1, type = -1;
    // When the handler reports no trace at i, both fields are -1, whatever it wrote into them.
    if (!ViewOptionHandler::Instance()->GetTrace(i, input, type))
        return TraceInfo{-1, -1};
    return TraceInfo{input, type};
}

} // namespace FRFTool
