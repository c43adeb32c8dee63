/*
 * Serves the page program's own strings and dialog templates ahead of the shared resource data.
 * After the shared library loads, a string loader and a dialog-template loader are installed that
 * look in this file's tables first and fall back to the resource library. The texts are a map
 * built on first use, and the templates come from small builder functions.
 */
#include "PageProgResources.h"

#include <map>

#include "CeDialogTemplate.h"
#include "QXDialog.h"
#include "QXLibStr.h"
#include "ResourceLibrary.h"

namespace PageProg {

namespace {

const std::map<unsigned, const wchar_t*>& Texts()
{
    // Built once, on the first call.
    static const std::map<unsigned, const wchar_t*> texts{
        {IDS_ASK, L"Ask"}, {IDS_COUNT, L"Count"}, {IDS_NEXT, L"Next"}, {IDS_EXIT, L"Exit"}, {IDS_BACK, L"Back"}};
    return texts;
}

Ce::DialogControlTemplate Static(int id, int x, int y, int w, int h, const wchar_t* text)
{
    Ce::DialogControlTemplate c;
    c.id = id;
    c.className = L"STATIC";
    // Width and height become the right and bottom edges: 8, 20, 224, 24 gives the rectangle 8,
    // 20, 232, 44.
    c.rect = RECT{x, y, x + w, y + h};
    c.text = text;
    // SS_NOPREFIX shows an ampersand as itself.
    c.style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
    return c;
}

Ce::DialogTemplate Dialog(UINT id, RECT rect, DWORD style, const wchar_t* caption, std::vector<Ce::DialogControlTemplate> controls)
{
    Ce::DialogTemplate t;
    t.id = id;
    t.rect = rect;
    t.style = style;
    t.caption = caption;
    t.controls = std::move(controls);
    return t;
}

// Laid out for the page area of screen mode 1 like the shared templates.
bool GetTemplate(UINT id, Ce::DialogTemplate& out)
{
    // Unknown ids return false so the loader can fall back to the shared templates.
    switch (id) {
    case IDD_COUNTER_PAGE:
        out = Dialog(id, RECT{0, 18, 240, 320}, WS_CHILD | WS_VISIBLE, L"Counter",
                     {Static(IDC_PRESSES, 8, 20, 224, 24, L"Presses: 0"), Static(IDC_ANSWER, 8, 50, 224, 24, L"Answer: none")});
        return true;
    case IDD_QUESTION:
        // The question box is 200 by 120; its 184-wide labels leave 8 on each side.
        out = Dialog(id, RECT{20, 100, 220, 220}, WS_POPUP | WS_BORDER, L"Question",
                     {Static(IDC_QUESTION, 8, 8, 184, 20, L"Go on?"), Static(IDC_TYPED, 8, 32, 184, 20, L"Typed: "),
                      Static(IDC_SECONDS, 8, 56, 184, 20, L"Seconds: 0")});
        return true;
    case IDD_SECOND_PAGE:
        out = Dialog(id, RECT{0, 18, 240, 320}, WS_CHILD | WS_VISIBLE, L"Second", {Static(IDC_SECOND_TEXT, 8, 20, 224, 24, L"Second page")});
        return true;
    default:
        return false;
    }
}

} // namespace

bool LoadPageProgResources()
{
    // Without the shared data, no loader is installed and startup fails.
    if (!QXDialog::LoadResources(L"\\Internal Disk\\System\\Extensions\\FRF_rc.dll", L"frf_", 9))
        return false;
    QXLib::Str::SetStringLoader([](unsigned id, int language, QXLib::Str& out) {
        auto it = Texts().find(id);
        // The program's own texts win; other ids, such as the shared Yes and No labels, go to the
        // resource library.
        if (it != Texts().end()) {
            out = it->second;
            return true;
        }
        return QXRes::ResourceLibrary::Instance().GetString(id, language, out);
    });
    Ce::SetDialogTemplateLoader([](UINT id, Ce::DialogTemplate& out) {
        // Templates follow the same order: the program's own first, then the shared ones.
        return GetTemplate(id, out) || QXRes::ResourceLibrary::Instance().GetDialog(id, out);
    });
    return true;
}

} // namespace PageProg
