// Bitmaps from images, files, resources and device-independent bits; image lists.

#include <cstring>
#include <filesystem>
#include <mutex>

#include "BmpCodec.h"
#include "DeviceContext.h"
#include "Gdi.h"
#include "GdiLock.h"
#include "QXLibDevicePath.h"
#include "QXLibLog.h"

using namespace QXGdi;

namespace {

// The loader is a function-local static, so it exists before first use. It is read and replaced
// only under the GDI lock.
BitmapResourceLoader& ResourceLoader()
{
    static BitmapResourceLoader loader;
    return loader;
}

std::shared_ptr<BitmapObject> FindBitmap(HBITMAP bitmap)
{
    return ObjectTable::Instance().FindAs<BitmapObject>(FromHandle(bitmap), ObjectKind::Bitmap);
}

std::shared_ptr<ImageListObject> FindList(HIMAGELIST list)
{
    return ObjectTable::Instance().FindAs<ImageListObject>(FromHandle(list), ObjectKind::ImageList);
}

// Cuts a strip of images of the list's size out of a bitmap; returns the first index or -1.
int AddStrip(ImageListObject& list, const Image& image, const Image* mask, long long keyRgb)
{
    // The bitmap must hold at least one whole image. Trailing columns narrower than cx are dropped
    // and rows below cy are ignored, e.g. a 50-pixel-wide strip in a 16x16 list gives 3 images and
    // ignores 2 columns.
    if (image.IsEmpty() || image.height < list.cy || image.width < list.cx)
        return -1;
    const int first = static_cast<int>(list.images.size());
    const int count = image.width / list.cx;
    for (int n = 0; n < count; ++n) {
        ImageListObject::Entry entry;
        entry.image = Image(list.cx, list.cy, 0);
        // Only ILC_MASK lists get a transparency map; in other lists the key colour and mask are
        // ignored and every pixel draws.
        const bool masked = (list.flags & ILC_MASK) != 0;
        if (masked)
            entry.transparent.assign(static_cast<std::size_t>(list.cx) * static_cast<std::size_t>(list.cy), false);
        for (int y = 0; y < list.cy; ++y) {
            for (int x = 0; x < list.cx; ++x) {
                const std::uint32_t px = image.At(n * list.cx + x, y);
                entry.image.Set(x, y, px);
                if (!masked)
                    continue;
                // A key colour (keyRgb >= 0) takes precedence over a mask bitmap. Pixels beyond
                // the mask bitmap's size stay opaque.
                bool clear = false;
                if (keyRgb >= 0)
                    clear = px == static_cast<std::uint32_t>(keyRgb);
                else if (mask && mask->width > n * list.cx + x && mask->height > y)
                    clear = (mask->At(n * list.cx + x, y) & 0x00FFFFFF) != 0; // white mask pixels are transparent
                entry.transparent[static_cast<std::size_t>(y) * static_cast<std::size_t>(list.cx) + static_cast<std::size_t>(x)] = clear;
            }
        }
        list.images.push_back(std::move(entry));
    }
    return first;
}

} // namespace

HBITMAP QXGdi::CreateBitmapFromImage(const Image& image)
{
    if (image.IsEmpty())
        return nullptr;
    // A bitmap object whose surface could not be made never enters the handle table.
    auto bitmap = std::make_shared<BitmapObject>(image);
    if (!bitmap->IsValid())
        return nullptr;
    return ToHandle<HBITMAP>(ObjectTable::Instance().Add(bitmap));
}

bool QXGdi::GetBitmapImage(HBITMAP bitmap, Image& out)
{
    GdiLock lock;
    auto object = FindBitmap(bitmap);
    if (!object || !object->IsValid())
        return false;
    out = object->ToImage();
    return true;
}

HBITMAP QXGdi::LoadBmpFile(const std::string& hostPath)
{
    Image image;
    std::string error;
    if (!ReadBmpFile(hostPath, image, &error)) {
        QXLOG(0, "Cannot load bitmap %s: %s", hostPath.c_str(), error.c_str());
        return nullptr;
    }
    return CreateBitmapFromImage(image);
}

HBITMAP SHLoadDIBitmap(const wchar_t* devicePath)
{
    std::filesystem::path host;
    // A null path, or one that does not map to a host path, fails without logging.
    if (!devicePath || !QXLib::ToHostPath(devicePath, host))
        return nullptr;
    return LoadBmpFile(host.string());
}

bool QXGdi::SaveBitmapFile(HBITMAP bitmap, const std::string& hostPath)
{
    Image image;
    return GetBitmapImage(bitmap, image) && WriteBmpFile(hostPath, image);
}

void QXGdi::SetBitmapResourceLoader(BitmapResourceLoader loader)
{
    GdiLock lock;
    ResourceLoader() = std::move(loader);
}

HBITMAP QXGdi::LoadBitmapResource(unsigned id)
{
    // The loader is copied under the lock and called without holding it. A concurrent
    // SetBitmapResourceLoader therefore does not affect a call already in progress.
    BitmapResourceLoader loader;
    {
        GdiLock lock;
        loader = ResourceLoader();
    }
    Image image;
    if (!loader || !loader(id, image))
        return nullptr;
    return CreateBitmapFromImage(image);
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    // Only plain colour tables and straight copies are handled; anything else returns 0.
    if (!bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY)
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Width must be positive. Height may be negative for top-down data, and each side is capped at
    // kMaxBmpSide.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > kMaxBmpSide || h.biHeight > kMaxBmpSide || h.biHeight < -kMaxBmpSide)
        return 0;
    // Known depths and codings only, before the colour table behind the header is read.
    const WORD bpp = h.biBitCount;
    if ((bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) ||
        (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS))
        return 0;
    // The bits go through the file reader, which checks every size against the header.
    const std::size_t rows = static_cast<std::size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
    // Rows are padded to 4 bytes, e.g. width 10 at 24 bpp is 30 bytes, rounded up to 32.
    const std::size_t rowBytes = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    // A palette depth with biClrUsed 0 takes the full 1 << bpp entries, e.g. 16 at 4 bpp. More
    // than 256 entries are refused.
    const std::size_t paletteCount = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : 0;
    if (paletteCount > 256)
        return 0;
    const std::size_t masks = h.biCompression == BI_BITFIELDS ? 12 : 0;
    // The offset counts the 14-byte file header, the 40-byte info header, 12 bytes of three masks
    // for BI_BITFIELDS, and 4 bytes per palette entry, e.g. 8 bpp with a full palette gives 14 +
    // 40 + 1024 = 1078.
    const std::size_t offset = 14 + 40 + masks + paletteCount * 4;
    // The vector is zero-filled, so the file size, image size, resolution and important-colour
    // fields that are not copied below stay zero.
    std::vector<std::uint8_t> file(offset + rowBytes * rows);
    file[0] = 'B';
    file[1] = 'M';
    const std::uint32_t off32 = static_cast<std::uint32_t>(offset);
    std::memcpy(&file[10], &off32, 4);
    BITMAPINFOHEADER header = h;
    // The caller's header may state another size; the copy declares the 40-byte form whose field
    // offsets are used here.
    header.biSize = 40;
    std::memcpy(&file[14], &header.biSize, 4);
    std::memcpy(&file[18], &header.biWidth, 4);
    std::memcpy(&file[22], &header.biHeight, 4);
    std::memcpy(&file[26], &header.biPlanes, 2);
    std::memcpy(&file[28], &header.biBitCount, 2);
    std::memcpy(&file[30], &header.biCompression, 4);
    std::memcpy(&file[46], &header.biClrUsed, 4);
    // The masks and palette are read from the memory directly after the header, so the caller must
    // supply that many bytes there, and rowBytes * rows bytes of bits.
    const auto* colours = reinterpret_cast<const std::uint8_t*>(info->bmiColors);
    if (masks + paletteCount)
        std::memcpy(&file[54], colours, masks + paletteCount * 4);
    std::memcpy(&file[offset], bits, rowBytes * rows);
    Image image;
    if (!DecodeBmp(file.data(), file.size(), image))
        return 0;
    HBITMAP bitmap = CreateBitmapFromImage(image);
    // The decoded image is drawn through a temporary memory context, so StretchBlt does the
    // clipping and scaling. The context and the bitmap are released before returning.
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    // Source rows count from the bottom of a bottom-up image.
    const int top = h.biHeight > 0 ? image.height - srcY - srcHeight : srcY;
    const BOOL ok = StretchBlt(hdc, x, y, width, height, mem, srcX, top, srcWidth, srcHeight, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bitmap);
    return ok ? srcHeight : 0;
}

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    // Sides are limited to 1..4096; the initial and grow counts are ignored.
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096)
        return nullptr;
    return ToHandle<HIMAGELIST>(ObjectTable::Instance().Add(std::make_shared<ImageListObject>(cx, cy, flags)));
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    GdiLock lock;
    // The kind check comes before removal, so a handle of another object kind is never removed
    // here.
    return FindList(list) && ObjectTable::Instance().Remove(FromHandle(list)) ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    GdiLock lock;
    auto l = FindList(list);
    Image pixels, maskPixels;
    if (!l || !GetBitmapImage(image, pixels))
        return -1;
    // A mask bitmap that cannot be read counts as no mask, so every pixel of a masked list stays
    // opaque.
    const bool haveMask = mask && GetBitmapImage(mask, maskPixels);
    return AddStrip(*l, pixels, haveMask ? &maskPixels : nullptr, -1);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour)
{
    GdiLock lock;
    auto l = FindList(list);
    Image pixels;
    if (!l || !GetBitmapImage(image, pixels))
        return -1;
    // The key is compared with stored pixel values, so the COLORREF is first converted by
    // ColorRefToRgb. Lists without ILC_MASK get no key.
    const long long key = (l->flags & ILC_MASK) ? static_cast<long long>(ColorRefToRgb(maskColour & 0xFFFFFF)) : -1;
    return AddStrip(*l, pixels, nullptr, key);
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT)
{
    GdiLock lock;
    auto l = FindList(list);
    auto dc = FindDC(hdc);
    if (!l || !dc || index < 0 || index >= static_cast<int>(l->images.size()))
        return FALSE;
    const ImageListObject::Entry& entry = l->images[static_cast<std::size_t>(index)];
    // Pixels are written straight into the surface, clipped one by one to the effective clip in
    // surface coordinates. The style argument is ignored.
    const RECT clip = dc->EffectiveClip();
    PixelAccess px(dc->Target());
    if (!px.IsValid())
        return FALSE;
    // A masked list has no background colour: its mask shows through in every style.
    const bool useMask = !entry.transparent.empty();
    for (int j = 0; j < l->cy; ++j) {
        const int sy = dc->ToSurfaceY(y + j);
        if (sy < clip.top || sy >= clip.bottom)
            continue;
        for (int i = 0; i < l->cx; ++i) {
            const int sx = dc->ToSurfaceX(x + i);
            if (sx < clip.left || sx >= clip.right)
                continue;
            if (useMask && entry.transparent[static_cast<std::size_t>(j) * static_cast<std::size_t>(l->cx) + static_cast<std::size_t>(i)])
                continue;
            // Pixels are copied as stored, without blending.
            px.Row(sy)[sx] = entry.image.At(i, j);
        }
    }
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    GdiLock lock;
    auto l = FindList(list);
    return l ? static_cast<int>(l->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    GdiLock lock;
    auto l = FindList(list);
    if (!l)
        return FALSE;
    if (cx)
        *cx = l->cx;
    if (cy)
        *cy = l->cy;
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    GdiLock lock;
    auto l = FindList(list);
    if (!l)
        return FALSE;
    // -1 empties the list. Removing one image shifts every later image down by one, so indices
    // held by callers change.
    if (index == -1) {
        l->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(l->images.size()))
        return FALSE;
    l->images.erase(l->images.begin() + index);
    return TRUE;
}
