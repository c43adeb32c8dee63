// The window tree dump: what tests of whole programs assert on (written by the "tree" command).

#include <gtest/gtest.h>

#include "CWnd.h"
#include "WindowLayerFixture.h"
#include "CeHost.h"

namespace {

class PageWnd : public CWnd {};

using WindowTreeDumpTest = WindowLayerFixture;

// Makes a STATIC child, 100 by 20, at x, y in its parent, adding WS_CHILD to style. The control id
// is passed in the menu argument, as Win32 does for child windows.
HWND Child(HWND parent, int id, const wchar_t* text, DWORD style, int x, int y)
{
    return ::CreateWindow(L"STATIC", text, WS_CHILD | style, x, y, 100, 20, parent, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)),
                          nullptr, nullptr);
}

} // namespace

// Rectangles are in screen coordinates. The label at 10,5 inside a page whose top is 18 shows as
// 10,23,110,43. Quotes and the line break in the text are written escaped. A window without
// WS_VISIBLE is "hidden", and the focused one is marked "focus". The page line names its CWnd
// class, while the children show their window class.
TEST_F(WindowTreeDumpTest, ClassObjectIdTextRectangleStateAndFocus)
{
    PageWnd page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, L"Main", WS_POPUP | WS_VISIBLE, RECT{0, 18, 240, 320}, nullptr, 0));
    HWND label = Child(page.m_hWnd, 7, L"say \"hi\"\nnext", WS_VISIBLE, 10, 5);
    HWND hidden = Child(page.m_hWnd, 8, L"", WS_DISABLED, 10, 40);
    ASSERT_TRUE(label && hidden);
    ::SetFocus(label);

    const std::string tree = Ce::WindowTreeText();
    EXPECT_NE(std::string::npos, tree.find("object=(anonymous namespace)::PageWnd id=0 text=\"Main\" rect=0,18,240,320 visible enabled\n"))
        << tree;
    EXPECT_NE(std::string::npos, tree.find("\n  STATIC id=7 text=\"say \\\"hi\\\"\\nnext\" rect=10,23,110,43 visible enabled focus\n")) << tree;
    EXPECT_NE(std::string::npos, tree.find("\n  STATIC id=8 text=\"\" rect=10,58,110,78 hidden disabled\n")) << tree;
    // Children in the order they were made, under their parent.
    EXPECT_LT(tree.find("id=7"), tree.find("id=8"));
}

// With no windows the dump is a single marker line. Top-level windows appear in creation order,
// lowest first, and unlike children they are not indented.
TEST_F(WindowTreeDumpTest, TopLevelWindowsBottomToTopAndNoWindows)
{
    EXPECT_EQ("(no windows)\n", Ce::WindowTreeText());
    PageWnd first, second;
    ASSERT_TRUE(first.CreateEx(0, nullptr, L"first", WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}, nullptr, 0));
    ASSERT_TRUE(second.CreateEx(0, nullptr, L"second", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    const std::string tree = Ce::WindowTreeText();
    ASSERT_NE(std::string::npos, tree.find("text=\"second\" rect=0,0,10,10 hidden")) << tree;
    EXPECT_LT(tree.find("first"), tree.find("second"));
    EXPECT_EQ(std::string::npos, tree.find("\n ")); // top-level lines are not indented
}
