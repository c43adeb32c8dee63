#pragma once
// The acceptance-check program's view: its first update opens the main menu.

#include "ToolView.h"

namespace Kalvenor {

class KalvenorView : public ToolView {
public:
    void OnInitialUpdate() override;
};

} // namespace Kalvenor
