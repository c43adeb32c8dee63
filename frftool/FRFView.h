#pragma once
// FRFView: the FRF program's view; its first update shows the main menu.

#include "ToolView.h"

class FRFView : public ToolView {
public:
    void OnInitialUpdate() override;
};
