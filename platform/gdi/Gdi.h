#pragma once
// The drawing calls of the system, in the platform's own names and meanings.
// Coordinates are pixels of the device context (its origin is the window's client corner);
// every call clips to the context and to its surface, and a bad handle is refused (0/FALSE).

#include <functional>
#include <string>

#include "GdiTypes.h"
#include "Image.h"

// Device contexts
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved); // saved < 0: that many states back
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);
int GetObjectW(HGDIOBJ object, int bytes, void* out);
inline int GetObject(HGDIOBJ object, int bytes, void* out) { return GetObjectW(object, bytes, out); }
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, RECT* rect);

// Colours and modes
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);

// Objects
HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(int style, int width, COLORREF colour);
HFONT CreateFontIndirectW(const LOGFONTW* font);
inline HFONT CreateFontIndirect(const LOGFONTW* font) { return CreateFontIndirectW(font); }
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);

// Fills and lines
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
COLORREF GetPixel(HDC hdc, int x, int y);

// Text
int DrawTextW(HDC hdc, const wchar_t* text, int count, RECT* rect, UINT format);
inline int DrawText(HDC hdc, const wchar_t* text, int count, RECT* rect, UINT format) { return DrawTextW(hdc, text, count, rect, format); }
BOOL GetTextExtentPoint32W(HDC hdc, const wchar_t* text, int count, SIZE* size);
inline BOOL GetTextExtentPoint32(HDC hdc, const wchar_t* text, int count, SIZE* size) { return GetTextExtentPoint32W(hdc, text, count, size); }
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics);
inline BOOL GetTextMetrics(HDC hdc, TEXTMETRICW* metrics) { return GetTextMetricsW(hdc, metrics); }
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count, const int* dx);

// Blits (plain copies; stretched copies take the nearest source pixel)
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop);
// Copies skipping source pixels of the key colour.
BOOL TransparentImage(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight, COLORREF key);
inline BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight, UINT key)
{
    return TransparentImage(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, key);
}
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

// Display escapes: QUERYESCSUPPORT for SETPOWERMANAGEMENT, and SETPOWERMANAGEMENT with
// {length 12, version 1, state 1 on | 4 off}. > 0 when done or supported.
int ExtEscape(HDC hdc, int escape, int inputBytes, const char* input, int outputBytes, char* output);

// A BMP file at a device path; null when it is missing or not a valid BMP.
HBITMAP SHLoadDIBitmap(const wchar_t* devicePath);

// Image lists
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
BOOL ImageList_Remove(HIMAGELIST list, int index); // -1: all

// Our own services around the calls above.
namespace QXGdi {

// A device context on the framebuffer: its origin at the corner of area, drawing clipped to
// clip (both in screen pixels). The window layer makes its window and paint contexts so.
HDC CreateScreenDC(const RECT& area, const RECT& clip);
// A context for the whole screen.
HDC CreateScreenDC();

// Bitmaps from and to plain images.
HBITMAP CreateBitmapFromImage(const Image& image);
bool GetBitmapImage(HBITMAP bitmap, Image& out);
// Loads a BMP file (host path); null when it is missing or not a valid BMP.
HBITMAP LoadBmpFile(const std::string& hostPath);
// Writes a bitmap as a 24-bit BMP file (host path), through a temporary file.
bool SaveBitmapFile(HBITMAP bitmap, const std::string& hostPath);

// Bitmaps by resource id come from the resource data; its loader installs itself here.
using BitmapResourceLoader = std::function<bool(unsigned id, Image& out)>;
void SetBitmapResourceLoader(BitmapResourceLoader loader);
HBITMAP LoadBitmapResource(unsigned id);

// Number of live handles (objects and contexts, stock objects aside); tests use it to find leaks.
std::size_t GetHandleCount();

} // namespace QXGdi
