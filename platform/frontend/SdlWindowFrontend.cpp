// The window of the interactive front end, on SDL2. A display thread of its own owns every
// SDL call: it shows the screen about 30 times a second whatever the UI thread does (so the
// busy indicator, drawn while the UI thread is blocked, reaches the window) and turns PC keys
// into keypad events. The message loops of the UI thread pull those events (Poll) and wait for
// them when they have nothing to do (Idle), so the window stays live inside modal dialogs too.

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "BmpCodec.h"
#include "CeWinApi.h"
#include "Framebuffer.h"
#include "GdiLock.h"
#include "Image.h"
#include "QXKeypad.h"
#include "QXLibLog.h"
#include "WindowFrontend.h"

namespace QXFrontend {

namespace {

// Show runs again once at least this many milliseconds have passed since the last present, checked
// after every event wait.
constexpr std::uint64_t kFrameMs = 30;
// The display loop waits at most this long for an SDL event, so a pending shot or a due frame is
// looked at again soon after.
constexpr int kEventSliceMs = 10;
// Idle rechecks its conditions at least this often, because nothing notifies m_changed when a
// script wait or quitAfterMs comes due.
constexpr auto kIdleSlice = std::chrono::milliseconds(5);
// The F7 and F8 keys are handled on the display thread by DeviceKey and never become keypad
// events.
constexpr SDL_Keycode kPowerCycleKey = SDLK_F7;
constexpr SDL_Keycode kCardKey = SDLK_F8;
const char* const kCardName = "Storage Card";
// Marks the key events a script sent, so the script waits until the program had them.
constexpr Uint32 kScriptKeyMark = 0x51D0;

// The keypad key of a PC key; 0 for none.
UINT KeypadKeyOf(SDL_Keycode key)
{
    // Relies on the SDL keycodes of F1 to F6 being consecutive: SDLK_F3 gives VK_F1 + 2.
    if (key >= SDLK_F1 && key <= SDLK_F6)
        return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<UINT>('1' + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_KP_0: return '0';
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return QXKeypad::kShift;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return QXKeypad::kEnter;
    case SDLK_ESCAPE: return QXKeypad::kEscape;
    case SDLK_SPACE: return QXKeypad::kFire;
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD: return QXKeypad::kDot;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return QXKeypad::kPlusMinus;
    case SDLK_PRINTSCREEN:
    case SDLK_F12: return QXKeypad::kPrintScreen;
    default: return 0;
    }
}

// The PC key a script's keypad key is typed with (the first of the mapping above).
SDL_Keycode PcKeyOf(UINT vk)
{
    // The first candidate that maps to vk wins, so a script's Shift is sent as left Shift, Enter
    // as Return and PrintScreen as PrintScreen rather than F12.
    static const SDL_Keycode candidates[] = {
        SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5, SDLK_F6, SDLK_0, SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6,
        SDLK_7, SDLK_8, SDLK_9, SDLK_LSHIFT, SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_RETURN, SDLK_ESCAPE,
        SDLK_SPACE, SDLK_PERIOD, SDLK_MINUS, SDLK_PRINTSCREEN};
    for (SDL_Keycode k : candidates)
        if (KeypadKeyOf(k) == vk)
            return k;
    // With no PC key the event still goes out; Handle finds no keypad key for it and takes it off
    // the script key count.
    return SDLK_UNKNOWN;
}

// A window needs a display: without one SDL waits or falls back to drivers that show nothing.
bool HasDisplay(std::string& why)
{
    // Any one of the three variables set and non-empty is enough; SDL_VIDEODRIVER counts so that a
    // named driver can run without a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    why = "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run headless with --script, "
          "or under a virtual display (xvfb-run)";
    return false;
}

// The drivers that draw nowhere count as no display unless asked for by name.
bool IsVisibleDriver(std::string& why)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // The dummy and offscreen drivers are refused only when SDL picked them on its own; naming any
    // driver in SDL_VIDEODRIVER lets them through.
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) && !(asked && *asked)) {
        why = std::string("cannot open a window: only the \"") + driver + "\" video driver is available (no display)";
        return false;
    }
    return true;
}

// The default scale: 2 when the window fits the screen's usable area, else 1.
int FittingScale(int width, int height)
{
    SDL_Rect usable{};
    // When the usable area cannot be read the scale is 2; for a 320 by 240 screen a 1920 by 1040
    // area gives 2 and a 600 by 400 area gives 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return 2;
    return width * 2 <= usable.w && height * 2 <= usable.h ? 2 : 1;
}

// fromScript lets Poll take the key off m_scriptKeysInFlight when the program receives it.
struct KeyEvent {
    Ce::InputEvent event;
    bool fromScript = false;
};

// The UI thread uses this through InputSource, the script player through the private ScriptHost,
// and the display thread runs inside it; m_mutex guards all they share.
class SdlWindowFrontend : public Ce::InputSource, private ScriptHost {
public:
    SdlWindowFrontend(const WindowSettings& settings, ScriptPlayer* player, DeviceControls& device)
        : m_settings(settings), m_player(player), m_device(device)
    {
    }

    // m_stop ends the display loop within about one event slice; the thread then destroys its SDL
    // objects itself before the join returns.
    ~SdlWindowFrontend() override
    {
        m_stop = true;
        if (m_display.joinable())
            m_display.join();
    }

    // Blocks until the display thread reports; an empty string means the window is up. The promise
    // lives on this stack, and the thread sets it exactly once on each path and touches it no more
    // after that.
    bool Open(std::string& error)
    {
        std::promise<std::string> opened;
        auto result = opened.get_future();
        m_display = std::thread([this, &opened] { DisplayThread(opened); });
        error = result.get();
        return error.empty();
    }

    // UI thread -----------------------------------------------------------------------------

    bool Poll(Ce::InputEvent& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A closed window is turned into a quit request only once, and only on the UI thread,
        // either here or through Idle's return.
        if (m_closed && !m_quitAsked)
            AskToQuit();
        if (m_keys.empty())
            return false;
        event = m_keys.front().event;
        // Script keys are counted out only when the program takes them, so Idle runs no further
        // command while any script key is still queued or in SDL's queue.
        if (m_keys.front().fromScript)
            --m_scriptKeysInFlight;
        m_keys.pop_front();
        return true;
    }

    // Returns as soon as there is input, the caller is woken, the window closed, a quit or script
    // step is due, or the timeout ends.
    void Idle(std::uint32_t timeoutMs, const std::function<bool()>& woken) override
    {
        const auto start = std::chrono::steady_clock::now();
        // A timeout of 0xFFFFFFFF means waiting with no end.
        const auto end = timeoutMs == 0xFFFFFFFFu ? std::chrono::steady_clock::time_point::max()
                                                  : start + std::chrono::milliseconds(timeoutMs);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (woken() || !m_keys.empty() || (m_closed && !m_quitAsked))
                return;
            const auto now = std::chrono::steady_clock::now();
            // quitAfterMs counts from m_start, the moment the window opened.
            if (m_settings.quitAfterMs && now - m_start >= std::chrono::milliseconds(*m_settings.quitAfterMs) && !m_quitAsked) {
                AskToQuit();
                return;
            }
            // The next command runs only once its wait has passed and every script key reached
            // Poll. The lock is released first because SendKey and TakeShot take m_mutex, and
            // TakeShot waits for the display thread, which needs it. Returning after one command
            // lets the program handle its effects before the next.
            if (m_player && !m_quitAsked && now >= m_waitUntil && m_scriptKeysInFlight == 0) {
                lock.unlock();
                RunScript();
                return;
            }
            if (now >= end)
                return;
            // Sleeps until a notification, the deadline or one slice, whichever comes first.
            m_changed.wait_until(lock, std::min(end, now + kIdleSlice));
        }
    }

private:
    void SendKey(UINT vk, bool down) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Counted before the event is pushed so Idle can never see zero while this key is
            // still on its way.
            ++m_scriptKeysInFlight;
        }
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = PcKeyOf(vk);
        // The mark travels in keysym.unused, where Handle compares it to tell script keys from
        // keys typed on the PC.
        e.key.keysym.unused = kScriptKeyMark;
        SDL_PushEvent(&e); // thread-safe; the display thread turns it into a keypad event
    }

    // The window as it shows the screen, read back by the display thread.
    bool TakeShot(const std::string& hostPath, std::string& error) override
    {
        // The request goes to the display thread through m_shotPath and m_shotDone; the UI thread
        // then blocks on the future until TakePendingShot answers, so one request at most is ever
        // pending.
        std::promise<bool> done;
        auto result = done.get_future();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_shotPath = hostPath;
            m_shotDone = &done;
        }
        if (!result.get()) {
            error = "cannot picture the window into " + hostPath;
            return false;
        }
        return true;
    }

    void RunScript()
    {
        std::uint32_t waitMs = 0;
        switch (m_player->RunNext(*this, waitMs)) {
        case ScriptPlayer::Step::eWait: {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The wait runs on the real clock from the moment the command ran.
            m_waitUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
            break;
        }
        case ScriptPlayer::Step::eEnd:
        case ScriptPlayer::Step::eError:
            // The end of the script and a failed command both end the program; the failure text
            // stays in the player.
            AskToQuit();
            break;
        default:
            break;
        }
    }

    // WM_QUIT goes to the calling thread's queue, so only the UI thread asks.
    void AskToQuit()
    {
        // Once set, Idle neither runs more commands nor asks again.
        m_quitAsked = true;
        ::PostQuitMessage(0);
    }

    // Display thread ------------------------------------------------------------------------

    void DisplayThread(std::promise<std::string>& opened)
    {
        // Every path below sets opened exactly once; SDL_Quit also runs after a failed start once
        // the display check passed.
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        const QXGdi::Framebuffer& fb = QXGdi::Framebuffer::Instance();
        const int width = fb.Width();
        const int height = fb.Height();
        std::string why;
        if (!HasDisplay(why)) {
            opened.set_value(why);
            return;
        }
        // SDL_Init returns 0 on success; the visible-driver check runs only after it, since the
        // current driver is known only then.
        if (SDL_Init(SDL_INIT_VIDEO) == 0 && IsVisibleDriver(why)) {
            // A scale of 0 leaves the choice to FittingScale.
            const int scale = m_settings.scale > 0 ? m_settings.scale : FittingScale(width, height);
            window = SDL_CreateWindow(m_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                                      height * scale, SDL_WINDOW_SHOWN);
            if (window)
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            if (renderer)
                texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        }
        if (!texture) {
            // why holds the display or driver message when there is one, otherwise SDL's own
            // error.
            opened.set_value(why.empty() ? std::string("cannot open a window: ") + SDL_GetError() : why);
        } else {
            // m_start is written before the promise is set, so the UI thread sees it once Open
            // returns.
            m_start = std::chrono::steady_clock::now();
            opened.set_value({});
            // The first frame is shown at once rather than after the first event slice.
            Show(renderer, texture, width, height);
            while (!m_stop) {
                SDL_Event e;
                if (SDL_WaitEventTimeout(&e, kEventSliceMs))
                    Handle(e);
                TakePendingShot(renderer, texture, width, height);
                if (SDL_GetTicks64() - m_lastFrame >= kFrameMs)
                    Show(renderer, texture, width, height);
            }
        }
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }

    void Handle(const SDL_Event& e)
    {
        // Closing the window only marks it closed and wakes Idle; the quit itself is posted from
        // the UI thread.
        if (e.type == SDL_QUIT) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = true;
            m_changed.notify_all();
            return;
        }
        if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP)
            return;
        const bool down = e.type == SDL_KEYDOWN;
        if (e.key.keysym.sym == kPowerCycleKey || e.key.keysym.sym == kCardKey) {
            // Acts on the first press only: key repeats and releases are ignored.
            if (down && !e.key.repeat)
                DeviceKey(e.key.keysym.sym);
            return;
        }
        const bool fromScript = e.key.keysym.unused == kScriptKeyMark;
        const UINT vk = KeypadKeyOf(e.key.keysym.sym);
        std::lock_guard<std::mutex> lock(m_mutex);
        // A key with no keypad key is dropped, but a script key is still counted out so Idle does
        // not wait for it forever.
        if (!vk) {
            if (fromScript)
                --m_scriptKeysInFlight;
            return;
        }
        KeyEvent k;
        k.event.vk = static_cast<BYTE>(vk);
        k.event.down = down;
        k.fromScript = fromScript;
        m_keys.push_back(k);
        m_changed.notify_all();
    }

    void DeviceKey(SDL_Keycode key)
    {
        std::string error;
        if (key == kPowerCycleKey) {
            m_device.PowerCycle();
            return;
        }
        // F8 toggles the card named kCardName: present means remove, absent means insert; a
        // failure is only logged.
        const bool ok = m_device.IsCardPresent(kCardName) ? m_device.RemoveCard(kCardName, error) : m_device.InsertCard(kCardName, error);
        if (!ok)
            QXLOG(2, "Front end: %s", error.c_str());
    }

    void Render(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height)
    {
        {
            // The framebuffer is copied under the GDI lock; an image of another size leaves the
            // texture as it was. The pitch is four bytes per pixel.
            QXGdi::GdiLock lock;
            const QXGdi::Image image = QXGdi::Framebuffer::Instance().ToImage();
            if (image.width == width && image.height == height)
                SDL_UpdateTexture(texture, nullptr, image.pixels.data(), width * 4);
        }
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    }

    void Show(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height)
    {
        Render(renderer, texture, width, height);
        SDL_RenderPresent(renderer);
        m_lastFrame = SDL_GetTicks64();
    }

    void TakePendingShot(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height)
    {
        std::string path;
        std::promise<bool>* done = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Swapping takes the request and clears m_shotDone, so each request is answered once.
            std::swap(done, m_shotDone);
            path = m_shotPath;
        }
        if (!done)
            return;
        int w = 0, h = 0;
        // The output size is the scaled window, so the shot has window pixels rather than
        // framebuffer pixels.
        SDL_GetRendererOutputSize(renderer, &w, &h);
        Render(renderer, texture, width, height);
        QXGdi::Image image(w, h);
        // The frame is rendered anew and read back before it is presented.
        const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, image.pixels.data(), w * 4) == 0;
        SDL_RenderPresent(renderer);
        // Only the low 24 colour bits are kept; the top byte is cleared in every pixel.
        for (auto& p : image.pixels)
            p &= 0x00FFFFFFu;
        // Wakes TakeShot on the UI thread; false when either the read-back or the PNG write
        // failed.
        done->set_value(read && QXGdi::SaveImagePng(image, path));
    }

    WindowSettings m_settings;
    ScriptPlayer* m_player;
    DeviceControls& m_device;
    std::thread m_display;
    std::atomic<bool> m_stop{false};
    std::uint64_t m_lastFrame = 0; // display thread only

    std::mutex m_mutex; // guards what both threads touch below
    std::condition_variable m_changed;
    std::deque<KeyEvent> m_keys;
    // Script key events pushed but neither polled nor dropped yet.
    int m_scriptKeysInFlight = 0;
    bool m_closed = false;
    std::string m_shotPath;
    // Points at the promise on TakeShot's stack, which stays alive because TakeShot blocks until
    // it is set.
    std::promise<bool>* m_shotDone = nullptr;

    // UI thread only (m_start is set before Open returns).
    std::chrono::steady_clock::time_point m_start;
    // Starts at the clock's epoch, so the first command runs without waiting.
    std::chrono::steady_clock::time_point m_waitUntil;
    bool m_quitAsked = false;
};

} // namespace

std::shared_ptr<Ce::InputSource> OpenWindowFrontend(const WindowSettings& settings, ScriptPlayer* player, DeviceControls& device,
                                                    std::string& error)
{
    // If Open fails the object is released here, and its destructor joins the display thread,
    // which has already finished.
    auto window = std::make_shared<SdlWindowFrontend>(settings, player, device);
    if (!window->Open(error))
        return nullptr;
    return window;
}

} // namespace QXFrontend
