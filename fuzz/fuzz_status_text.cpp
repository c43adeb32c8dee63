// The file pages' status text "StatusBar.txt": a refused file leaves the text as it was, an
// accepted one saved and loaded again gives the same text, and the text lays out and draws in
// a status line as the page shows it.

#include "FuzzSupport.h"
#include "Gdi.h"
#include "KlvFileMgr.h"

using namespace Kalvenor;

namespace {

const wchar_t* const k_szFolder = L"\\Internal Disk\\Kalv\\Pumps";
const wchar_t* const k_szStatus = L"\\Internal Disk\\Kalv\\Pumps\\StatusBar.txt";
const wchar_t* const k_szSaved = L"\\Internal Disk\\Kalv\\saved.txt";

// Draws the text into a status line of a 240-pixel page, measured first as the page's static
// control does.
void Draw(const QXLib::Str& text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 240, 40);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    LOGFONTW font{};
    font.lfHeight = 14;
    HFONT hFont = CreateFontIndirectW(&font);
    HGDIOBJ oldFont = SelectObject(dc, hFont);
    RECT measured{2, 2, 238, 38};
    DrawTextW(dc, text.c_str(), -1, &measured, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    RECT line{2, 2, 238, 38};
    DrawTextW(dc, text.c_str(), -1, &line, DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    RECT single{2, 2, 238, 20};
    DrawTextW(dc, text.c_str(), text.GetLength(), &single, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
    DeleteObject(hFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXFuzz::UseDeviceRoot();
    QXFuzz::PutFile(k_szStatus, data, size);
    const QXLib::Str prefilled = L"Choose a setup";
    QXLib::Str text = prefilled;
    if (!KlvFileMgr::ReadStatusFile(k_szFolder, text)) {
        QXFuzz::Check(text == prefilled, "a refused status file changed the text");
        return 0;
    }
    QXFuzz::Check(text.SaveToFile(k_szSaved, 1, 1), "a status text cannot be saved");
    QXLib::Str again;
    QXFuzz::Check(again.LoadFromFile(k_szSaved) && again == text, "save and load give another status text");
    Draw(text);
    return 0;
}
