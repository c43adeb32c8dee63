#pragma once
// A white memory bitmap with a CDC on it, for drawing graphs in tests and saving them as PNG
// into the folder the test target names in QX_TEST_SHOTS.

#include <filesystem>
#include <string>

#include "AfxGdi.h"
#include "Framebuffer.h"
#include "Gdi.h"

class GraphCanvas {
public:
    GraphCanvas(int w, int h) : m_w(w), m_h(h)
    {
        m_hdc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(m_hdc, w, h);
        m_old = SelectObject(m_hdc, m_bitmap);
        m_dc.Attach(m_hdc);
    }
    ~GraphCanvas()
    {
        m_dc.Detach();
        SelectObject(m_hdc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_hdc);
    }
    CDC& dc() { return m_dc; }
    RECT Area() const { return RECT{0, 0, m_w, m_h}; }
    QXGdi::Image Pixels() const
    {
        QXGdi::Image img;
        QXGdi::GetBitmapImage(m_bitmap, img);
        return img;
    }
    void Save(const std::string& name) const
    {
        std::filesystem::create_directories(QX_TEST_SHOTS);
        QXGdi::SaveImagePng(Pixels(), std::string(QX_TEST_SHOTS) + "/" + name);
    }
    // Pixels of exactly this colour (0x00BBGGRR) in a rectangle.
    int Count(COLORREF colour, const RECT& r) const
    {
        const QXGdi::Image img = Pixels();
        const unsigned rgb = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += img.At(x, y) == rgb ? 1 : 0;
        return n;
    }

private:
    int m_w, m_h;
    HDC m_hdc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    CDC m_dc;
};
