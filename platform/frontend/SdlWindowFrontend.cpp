// The window of the interactive front end, on SDL2. Runs on the UI thread: the message loops
// pull its keys (Poll) and wait in it when they have nothing to do (Idle), so the window stays
// live inside modal dialogs too.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <deque>

#include "BmpCodec.h"
#include "CeWinApi.h"
#include "Framebuffer.h"
#include "GdiLock.h"
#include "Image.h"
#include "KeypadKeys.h"
#include "QXKeypad.h"
#include "QXLibLog.h"
#include "WindowFrontend.h"

namespace QXFrontend {

namespace {

constexpr std::uint64_t kFrameMs = 30;
constexpr SDL_Keycode kPowerCycleKey = SDLK_F7;
constexpr SDL_Keycode kCardKey = SDLK_F8;
const char* const kCardName = "Storage Card";

// The keypad key of a PC key; 0 for none.
UINT KeypadKeyOf(SDL_Keycode key)
{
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
    static const SDL_Keycode candidates[] = {
        SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5, SDLK_F6, SDLK_0, SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6,
        SDLK_7, SDLK_8, SDLK_9, SDLK_LSHIFT, SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_RETURN, SDLK_ESCAPE,
        SDLK_SPACE, SDLK_PERIOD, SDLK_MINUS, SDLK_PRINTSCREEN};
    for (SDL_Keycode k : candidates)
        if (KeypadKeyOf(k) == vk)
            return k;
    return SDLK_UNKNOWN;
}

class SdlWindowFrontend : public Ce::InputSource, private ScriptHost {
public:
    SdlWindowFrontend(const WindowSettings& settings, ScriptPlayer* player, DeviceControls& device)
        : m_settings(settings), m_player(player), m_device(device)
    {
    }

    ~SdlWindowFrontend() override
    {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
        if (m_sdlUp)
            SDL_Quit();
    }

    bool Open(std::string& error)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        m_sdlUp = true;
        const QXGdi::Framebuffer& fb = QXGdi::Framebuffer::Instance();
        m_width = fb.Width();
        m_height = fb.Height();
        m_window = SDL_CreateWindow("Quorvane instrument", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_width * m_settings.scale,
                                    m_height * m_settings.scale, SDL_WINDOW_SHOWN);
        if (m_window)
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (m_renderer)
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
        if (!m_texture) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        m_start = SDL_GetTicks64();
        Present();
        return true;
    }

    bool Poll(Ce::InputEvent& event) override
    {
        PresentIfDue();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                ::PostQuitMessage(0);
                continue;
            }
            if (e.type == SDL_WINDOWEVENT) {
                Present();
                continue;
            }
            if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP)
                continue;
            const bool down = e.type == SDL_KEYDOWN;
            if (e.key.keysym.sym == kPowerCycleKey || e.key.keysym.sym == kCardKey) {
                if (down && !e.key.repeat)
                    DeviceKey(e.key.keysym.sym);
                continue;
            }
            const UINT vk = KeypadKeyOf(e.key.keysym.sym);
            if (!vk)
                continue;
            event = Ce::InputEvent{};
            event.vk = static_cast<BYTE>(vk);
            event.down = down;
            return true;
        }
        return false;
    }

    void Idle(std::uint32_t timeoutMs, const std::function<bool()>& woken) override
    {
        const std::uint64_t start = SDL_GetTicks64();
        const std::uint64_t end = timeoutMs == 0xFFFFFFFFu ? UINT64_MAX : start + timeoutMs;
        for (;;) {
            if (woken())
                return;
            PresentIfDue();
            const std::uint64_t now = SDL_GetTicks64();
            if (m_settings.quitAfterMs && now - m_start >= *m_settings.quitAfterMs && !m_quitAsked) {
                AskToQuit();
                return;
            }
            if (m_player && !m_quitAsked && now >= m_waitUntil && !HasPendingKeys()) {
                RunScript();
                return;
            }
            if (now >= end)
                return;
            std::uint64_t slice = std::min<std::uint64_t>(end - now, kFrameMs);
            if (m_player && m_waitUntil > now)
                slice = std::min<std::uint64_t>(slice, m_waitUntil - now);
            if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<std::uint64_t>(slice, 1))))
                return; // an event for Poll
        }
    }

private:
    void SendKey(UINT vk, bool down) override
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = PcKeyOf(vk);
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
        e.key.windowID = SDL_GetWindowID(m_window);
        SDL_PushEvent(&e);
    }

    // The window as it shows the screen, read back from the renderer.
    bool TakeShot(const std::string& hostPath, std::string& error) override
    {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        Render();
        QXGdi::Image image(w, h);
        const bool read = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB888, image.pixels.data(), w * 4) == 0;
        SDL_RenderPresent(m_renderer);
        for (auto& p : image.pixels)
            p &= 0x00FFFFFFu;
        if (!read || !QXGdi::SaveImagePng(image, hostPath)) {
            error = read ? "cannot write " + hostPath : std::string("cannot read the window: ") + SDL_GetError();
            return false;
        }
        return true;
    }

    bool HasPendingKeys()
    {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP) > 0;
    }

    void RunScript()
    {
        std::uint32_t waitMs = 0;
        switch (m_player->RunNext(*this, waitMs)) {
        case ScriptPlayer::Step::eWait:
            m_waitUntil = SDL_GetTicks64() + waitMs;
            break;
        case ScriptPlayer::Step::eEnd:
        case ScriptPlayer::Step::eError:
            AskToQuit();
            break;
        default:
            break;
        }
    }

    void AskToQuit()
    {
        m_quitAsked = true;
        ::PostQuitMessage(0);
    }

    void DeviceKey(SDL_Keycode key)
    {
        std::string error;
        if (key == kPowerCycleKey) {
            m_device.PowerCycle();
            return;
        }
        const bool ok = m_device.IsCardPresent(kCardName) ? m_device.RemoveCard(kCardName, error) : m_device.InsertCard(kCardName, error);
        if (!ok)
            QXLOG(2, "Front end: %s", error.c_str());
    }

    void Render()
    {
        {
            QXGdi::GdiLock lock;
            const QXGdi::Image image = QXGdi::Framebuffer::Instance().ToImage();
            if (image.width == m_width && image.height == m_height)
                SDL_UpdateTexture(m_texture, nullptr, image.pixels.data(), m_width * 4);
        }
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    }

    void Present()
    {
        Render();
        SDL_RenderPresent(m_renderer);
        m_lastFrame = SDL_GetTicks64();
    }

    void PresentIfDue()
    {
        if (SDL_GetTicks64() - m_lastFrame >= kFrameMs)
            Present();
    }

    WindowSettings m_settings;
    ScriptPlayer* m_player;
    DeviceControls& m_device;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    bool m_sdlUp = false;
    int m_width = 0;
    int m_height = 0;
    std::uint64_t m_start = 0;
    std::uint64_t m_lastFrame = 0;
    std::uint64_t m_waitUntil = 0;
    bool m_quitAsked = false;
};

} // namespace

std::shared_ptr<Ce::InputSource> OpenWindowFrontend(const WindowSettings& settings, ScriptPlayer* player, DeviceControls& device,
                                                    std::string& error)
{
    auto window = std::make_shared<SdlWindowFrontend>(settings, player, device);
    if (!window->Open(error))
        return nullptr;
    return window;
}

} // namespace QXFrontend
