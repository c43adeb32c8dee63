/*
 * Tests for ResourceLibrary, which reads a resource folder's strings_<language>.txt, dialogs.txt
 * and bitmaps to serve string, dialog and bitmap lookups for the window and drawing layers. Before
 * each test, the fixture writes a valid English string file and a dialog file into the FRF_rc.dll
 * folder of a temporary device tree. Tests then add or overwrite single files, load, and query
 * through the singleton, which is unloaded afterwards.
 */
#include <gtest/gtest.h>

#include "BmpCodec.h"
#include "Gdi.h"
#include "CeMessages.h"
#include "ResourceLibrary.h"
#include "TestSupport.h"

using QXLib::Str;
using QXRes::ResourceLibrary;

namespace {

const wchar_t* const kLibrary = L"\\Internal Disk\\System\\Extensions\\FRF_rc.dll";

class ResourceLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In the file, "\r\n" is written as backslash escapes that loading turns into CR and LF,
        // while "\Internal Disk" keeps its single backslash. The comment line and the trailing
        // blank line must be accepted.
        Write(L"strings_9.txt", "# English\n10086\tOK\n10280\tSaved to %s\\r\\nDone\n65533\tV1.2 \\Internal Disk\n\n");
        // The dialog's style is hex and the button's is the decimal 1342242816, which equals
        // 0x50010000. The last control mixes names, spaces around the bars, a hex number and an
        // extended style.
        Write(L"dialogs.txt",
              "dialog\t111\t0\t0\t240\t100\t0x80C00000\tQuery\n"
              "control\t1036\tStatic\t4\t4\t232\t40\t0x50000000\tMessage\n"
              "control\t-1\tButton\t2\t70\t36\t20\t1342242816\tYes\\tNo\n"
              "control\t1037\tSTATIC\t0\t0\t1\t1\tWS_CHILD | WS_VISIBLE|SS_NOPREFIX|0x200|WS_EX_TOPMOST\t\n");
    }
    void TearDown() override { ResourceLibrary::Instance().Unload(); }

    void Write(const std::wstring& name, const std::string& bytes)
    {
        // The path is built under kLibrary, so a name such as "bitmaps\\10118.bmp" lands in the
        // library's bitmaps subfolder.
        ASSERT_TRUE(root.WriteFile(Str(kLibrary) + L"\\" + name.c_str(), bytes));
    }
    static bool Load(int language) { return ResourceLibrary::Instance().Load(kLibrary, L"frf_", language); }

    QXTest::TempDeviceRoot root;
};

Str Text(unsigned id, int language = -2)
{
    Str s(L"<none>");
    if (language == -2)
        s.LoadStringW(id);
    else
        s.LoadStringW(id, language);
    return s;
}

} // namespace

TEST_F(ResourceLibraryTest, LoadedStringsReachLoadString)
{
    ASSERT_TRUE(Load(9));
    EXPECT_EQ(ResourceLibrary::Instance().GetLanguage(), 9);
    EXPECT_EQ(ResourceLibrary::Instance().GetToolTag(), Str(L"frf_"));
    EXPECT_EQ(Text(10086), Str(L"OK"));
    EXPECT_EQ(Text(10280), Str(L"Saved to %s\r\nDone"));
    EXPECT_EQ(Text(65533), Str(L"V1.2 \\Internal Disk")); // other backslashes stay
    EXPECT_EQ(Text(10086, 9), Str(L"OK"));
    Str missing(L"kept");
    EXPECT_FALSE(missing.LoadStringW(12345));
}

TEST_F(ResourceLibraryTest, MissingLanguageFailsAndTheDefaultLanguageRetryWorks)
{
    QXTest::LogCapture log;
    // No strings_7.txt exists, so the load fails, nothing stays loaded and the missing language is
    // logged.
    EXPECT_FALSE(Load(7));
    EXPECT_FALSE(ResourceLibrary::Instance().IsLoaded());
    EXPECT_TRUE(log.Contains("No strings for language 7"));
    ASSERT_TRUE(Load(9));
    // A failed load later leaves the loaded library as it was.
    EXPECT_FALSE(Load(12));
    EXPECT_EQ(ResourceLibrary::Instance().GetLanguage(), 9);
    EXPECT_EQ(Text(10086), Str(L"OK"));
    EXPECT_FALSE(ResourceLibrary::Instance().Load(L"\\Internal Disk\\System\\Extensions\\Nothing_rc.dll", L"x", 9));
    // A path that climbs out of the device tree with ".." is refused.
    EXPECT_FALSE(ResourceLibrary::Instance().Load(L"\\Internal Disk\\..\\..\\etc", L"x", 9));
}

TEST_F(ResourceLibraryTest, StringsInAnExplicitLanguage)
{
    Write(L"strings_7.txt", "10086\tJa\n");
    // Loading for 7 makes 7 the default for one-argument lookups, while language 9's strings stay
    // reachable by asking for 9.
    ASSERT_TRUE(Load(7));
    EXPECT_EQ(Text(10086), Str(L"Ja"));
    EXPECT_EQ(Text(10086, 9), Str(L"OK"));
    // 10280 exists only in language 9, and a lookup that explicitly asks for language 7 does not
    // fall back to it.
    EXPECT_EQ(Text(10280, 7), Str(L"<none>"));
    EXPECT_EQ(Text(10086, 50), Str(L"<none>")); // a language not there
}

TEST_F(ResourceLibraryTest, DialogTemplatesAreRead)
{
    ASSERT_TRUE(Load(9));
    Ce::DialogTemplate t;
    ASSERT_TRUE(ResourceLibrary::Instance().GetDialog(111, t));
    const Ce::DialogTemplate* d = &t;
    EXPECT_EQ(d->caption, L"Query");
    EXPECT_EQ(d->style, 0x80C00000u);
    EXPECT_EQ(d->rect.right, 240);
    ASSERT_EQ(d->controls.size(), 3u);
    EXPECT_EQ(d->controls[0].id, 1036);
    EXPECT_EQ(d->controls[0].className, L"Static");
    EXPECT_EQ(d->controls[0].rect.left, 4);
    // The bottom is the top plus the height: 4 + 40 = 44.
    EXPECT_EQ(d->controls[0].rect.bottom, 44);
    EXPECT_EQ(d->controls[1].id, -1);
    // The decimal 1342242816 from the file reads back as 0x50010000.
    EXPECT_EQ(d->controls[1].style, 0x50010000u);
    EXPECT_EQ(d->controls[1].text, L"Yes\tNo");
    EXPECT_EQ(d->controls[2].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | SS_NOPREFIX | 0x200));
    // WS_EX_TOPMOST is an extended style, so it goes into exStyle while the other names go into
    // style.
    EXPECT_EQ(d->controls[2].exStyle, WS_EX_TOPMOST);
    EXPECT_FALSE(ResourceLibrary::Instance().GetDialog(112, t));
    // The window layer finds the template through the installed loader.
    Ce::DialogTemplate viaCe;
    // Ce::LoadDialogTemplate resolves id 111 through the loaded library as well.
    ASSERT_TRUE(Ce::LoadDialogTemplate(111, viaCe));
    EXPECT_EQ(viaCe.controls.size(), 3u);
}

TEST_F(ResourceLibraryTest, MalformedFilesFailTheLoadWithTheirLine)
{
    // Each case pairs a fault with a piece of the expected log: a non-numeric id, an id given
    // twice, id 70000 where 65533 loads, a space in place of the tab, a control ahead of any
    // dialog, a non-numeric width, an unknown record kind, a style over 32 bits, and an unknown
    // style name.
    struct Case {
        const wchar_t* file;
        const char* text;
        const char* logged;
    } cases[] = {
        {L"strings_9.txt", "10086\tOK\nabc\tX\n", "line 2"},
        {L"strings_9.txt", "10086\tOK\n10086\tAgain\n", "defined twice"},
        {L"strings_9.txt", "70000\tToo big\n", "line 1"},
        {L"strings_9.txt", "10086 OK\n", "line 1"},
        {L"dialogs.txt", "control\t1\tStatic\t0\t0\t1\t1\t0\tx\n", "control before any dialog"},
        {L"dialogs.txt", "dialog\t1\t0\t0\twide\t1\t0\tx\n", "line 1"},
        {L"dialogs.txt", "dialog\t1\t0\t0\t10\t10\t0\tx\nwindow\t2\n", "line 2"},
        {L"dialogs.txt", "dialog\t1\t0\t0\t10\t10\t0x1FFFFFFFF\tx\n", "line 1"},
        {L"dialogs.txt", "dialog\t1\t0\t0\t10\t10\tWS_CHILD|WS_SHINY\tx\n", "line 1"},
    };
    for (const Case& c : cases) {
        // SetUp runs again so that each case starts from the valid pair of files and breaks only
        // one of them.
        SetUp();
        Write(c.file, c.text);
        QXTest::LogCapture log;
        EXPECT_FALSE(Load(9)) << c.text;
        EXPECT_TRUE(log.Contains(c.logged)) << c.text;
    }
}

TEST_F(ResourceLibraryTest, BitmapsByIdReachTheDrawingLayer)
{
    QXGdi::Image icon(12, 7, 0x123456);
    const auto bytes = QXGdi::EncodeBmp(icon);
    Write(L"bitmaps\\10118.bmp", std::string(bytes.begin(), bytes.end()));
    // This file starts like a bitmap but holds no valid image, so its lookup must give null.
    Write(L"bitmaps\\521.bmp", "BM not really");
    ASSERT_TRUE(Load(9));
    HBITMAP bm = QXGdi::LoadBitmapResource(10118);
    ASSERT_NE(bm, nullptr);
    BITMAP info;
    ASSERT_GT(GetObjectW(bm, sizeof(info), &info), 0);
    EXPECT_EQ(info.bmWidth, 12);
    EXPECT_EQ(info.bmHeight, 7);
    DeleteObject(bm);
    EXPECT_EQ(QXGdi::LoadBitmapResource(521), nullptr);
    EXPECT_EQ(QXGdi::LoadBitmapResource(999), nullptr);
    // After Unload, neither bitmaps nor strings resolve.
    ResourceLibrary::Instance().Unload();
    EXPECT_EQ(QXGdi::LoadBitmapResource(10118), nullptr);
    EXPECT_EQ(Text(10086), Str(L"<none>"));
}
