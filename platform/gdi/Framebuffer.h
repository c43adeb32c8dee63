#pragma once
// The instrument's one screen: a pixel surface that every screen and window device context
// draws into, that the front ends show and that screenshots (PNG) are written from.

#include <string>

#include "Image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace QXGdi {

class Framebuffer {
public:
    static Framebuffer& Instance();

    // Sets the screen size (by screen mode); the screen is cleared to white.
    void SetSize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    cairo_surface_t* Surface() const { return m_surface; }

    Image ToImage() const;
    // PNG of the whole screen; written to a temporary file and renamed over the target.
    bool SavePng(const std::string& hostPath) const;

    // Display power as the display escape last set it (1 on, 4 off), and whether the driver
    // answers that escape at all.
    int GetPowerState() const { return m_powerState; }
    void SetPowerState(int state) { m_powerState = state; }
    bool IsPowerEscapeSupported() const { return m_powerEscape; }
    void SetPowerEscapeSupported(bool supported) { m_powerEscape = supported; }

private:
    Framebuffer();
    int m_width = 0;
    int m_height = 0;
    cairo_surface_t* m_surface = nullptr;
    int m_powerState = 1;
    bool m_powerEscape = true;
};

// PNG of an image, written through a temporary file.
bool SaveImagePng(const Image& image, const std::string& hostPath);

} // namespace QXGdi
