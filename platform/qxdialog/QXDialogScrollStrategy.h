#pragma once
// When scrolling texts move: all of them pause while a worker needs the processor, and resume
// when it is done. Safe to call from any thread.

class QXDialogScrollStrategy {
public:
    static void PauseAllScrolling(bool pause);
    static bool IsScrollingPaused();
};
