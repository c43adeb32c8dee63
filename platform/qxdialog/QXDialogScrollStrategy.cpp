/*
 * A single process-wide atomic flag that every scroll step reads before moving text.
 */
#include "QXDialogScrollStrategy.h"

#include <atomic>

namespace {
std::atomic<bool> g_paused{false};
}

void QXDialogScrollStrategy::PauseAllScrolling(bool pause) { g_paused = pause; }

bool QXDialogScrollStrategy::IsScrollingPaused() { return g_paused.load(); }
