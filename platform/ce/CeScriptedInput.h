#pragma once
// A keypad that a script drives: key presses and releases, and waits that move the virtual
// clock while the loop idles. The headless front end and tests feed it; pushes are
// thread-safe. When it runs dry while the loop idles it either posts WM_QUIT with the given
// code or waits for more (the default).

#include <deque>
#include <mutex>
#include <optional>

#include "CeInput.h"

namespace Ce {

class ScriptedInputSource : public InputSource {
public:
    void Down(BYTE vk);
    void Up(BYTE vk);
    void Key(BYTE vk); // down, then up
    // Lets ms of virtual time pass (timers fire at their moments meanwhile).
    void Wait(std::uint32_t ms);
    void QuitWhenDone(int exitCode);
    bool IsDone() const;

    bool Poll(InputEvent& event) override;
    void Idle(std::uint32_t timeoutMs, const std::function<bool()>& woken) override;

private:
    struct Step {
        bool isWait = false;
        InputEvent event;
        std::uint32_t ms = 0;
    };
    void Push(const Step& step);
    mutable std::mutex m_mutex;
    std::deque<Step> m_steps;
    std::optional<int> m_quitCode;
};

} // namespace Ce
