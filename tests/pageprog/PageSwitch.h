#pragma once
// Hands over from one page to the next: the next page is created first; only when that
// succeeded does the current page close (it deletes itself after its handler returns).

#include "QXDialog.h"

namespace PageProg {

bool SwitchPage(QXDialog* current, QXDialog* next);

} // namespace PageProg
