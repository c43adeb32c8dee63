#pragma once
// FRFView: the FRF program's view; its first update shows the main menu.

#include "ToolView.h"

namespace FRFTool {

class FRFView : public ToolView {
public:
    void OnInitialUpdate() override;
};

} // namespace FRFTool
