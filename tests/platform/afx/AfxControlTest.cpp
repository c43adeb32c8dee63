// Painting order on the one framebuffer, and the edit and progress controls.

#include "AfxTestSupport.h"
#include "CEdit.h"
#include "CProgressCtrl.h"

using AfxTest::RecordingWnd;

namespace {

class AfxControls : public AfxTest::WindowTest {};

// Records the order in which windows paint.
class PaintOrderWnd : public CWnd {
public:
    std::vector<int>* order = nullptr;
    int tag = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            order->push_back(tag);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST_F(AfxControls, WindowsAboveARepaintedWindowPaintAgainAfterIt)
{
    std::vector<int> order;
    PaintOrderWnd page, child, dialog, elsewhere;
    for (auto* w : {&page, &child, &dialog, &elsewhere})
        w->order = &order;
    page.tag = 1;
    child.tag = 2;
    dialog.tag = 3;
    elsewhere.tag = 4;
    ASSERT_TRUE(page.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0));
    ASSERT_TRUE(child.Create(nullptr, L"c", WS_VISIBLE, RECT{10, 10, 50, 50}, &page, 1));
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, L"dlg", WS_POPUP | WS_VISIBLE, RECT{100, 100, 180, 180}, &page, 0));
    ASSERT_TRUE(elsewhere.CreateEx(0, nullptr, L"far", WS_POPUP | WS_VISIBLE, RECT{250, 0, 300, 50}, nullptr, 0));
    Drain();
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), order);

    order.clear();
    page.Invalidate();
    Drain(); // the child and the dialog lie above the page; the far window does not overlap
    EXPECT_EQ((std::vector<int>{1, 2, 3}), order);

    order.clear();
    dialog.ShowWindow(SW_HIDE); // what the dialog covered is painted again; the child lies elsewhere
    Drain();
    EXPECT_EQ((std::vector<int>{1}), order);

    order.clear();
    child.Invalidate();
    Drain(); // the child overlaps nothing above it
    EXPECT_EQ((std::vector<int>{2}), order);
}

TEST_F(AfxControls, EditTypesOverTheSelectionAndMovesTheCaret)
{
    RecordingWnd parent;
    ASSERT_TRUE(parent.CreateTop(0, 0, 200, 100));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, RECT{0, 0, 150, 20}, &parent, 1035));
    edit.SetWindowText(L"AB");
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(0, start); // setting the text puts the caret at the start
    edit.SendMessage(WM_KEYDOWN, VK_END);
    edit.SendMessage(WM_CHAR, L'2');
    // Multi-tap: select the character typed last and type its successor over it.
    edit.GetSel(start, end);
    edit.SetSel(start - 1, end);
    edit.SendMessage(WM_CHAR, L'a');
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(CString(L"ABa"), text);
    edit.SendMessage(WM_KEYDOWN, VK_LEFT);
    edit.SendMessage(WM_CHAR, 8); // backspace before the caret
    edit.GetWindowText(text);
    EXPECT_EQ(CString(L"Aa"), text);
    edit.SendMessage(WM_KEYDOWN, VK_HOME);
    edit.SendMessage(WM_CHAR, 8); // nothing before the start
    edit.SetSel(0, -1);
    edit.ReplaceSel(L"xyz");
    edit.GetWindowText(text);
    EXPECT_EQ(CString(L"xyz"), text);
    EXPECT_GE(parent.Count(WM_COMMAND), 4); // EN_CHANGE for each change
    edit.SetReadOnly(TRUE);
    edit.SendMessage(WM_CHAR, L'q');
    edit.GetWindowText(text);
    EXPECT_EQ(CString(L"xyz"), text);
}

TEST_F(AfxControls, ProgressKeepsItsPositionInRange)
{
    RecordingWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, RECT{0, 0, 80, 10}, &parent, 1032));
    EXPECT_EQ(0, bar.SetPos(40));
    EXPECT_EQ(40, bar.SetPos(250));
    EXPECT_EQ(100, bar.GetPos());
    EXPECT_EQ(100, bar.SetPos(-5));
    EXPECT_EQ(0, bar.GetPos());
    Drain(); // paints without a fault
}

TEST_F(AfxControls, AButtonClicksOnlyOnTheReleaseOfASpaceItSawPressed)
{
    RecordingWnd page;
    ASSERT_TRUE(page.CreateTop(0, 0, 200, 100));
    HWND button = ::CreateWindow(L"BUTTON", L"Go", WS_CHILD | WS_VISIBLE, 0, 0, 80, 30, page.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<std::intptr_t>(7)), nullptr, nullptr);
    ASSERT_TRUE(button);
    auto clicks = [&page] {
        int n = 0;
        for (std::size_t i = 0; i < page.messages.size(); ++i)
            n += page.messages[i] == WM_COMMAND && HIWORD(page.params[i]) == BN_CLICKED ? 1 : 0;
        return n;
    };
    // The release of a press that went elsewhere (and moved the focus here) does nothing.
    ::SendMessage(button, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(0, clicks());
    ::SendMessage(button, WM_KEYDOWN, VK_SPACE, 0);
    ::SendMessage(button, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(1, clicks());
    // A press whose focus moves away before the release does not click either.
    ::SendMessage(button, WM_KEYDOWN, VK_SPACE, 0);
    ::SendMessage(button, WM_KILLFOCUS, 0, 0);
    ::SendMessage(button, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(1, clicks());
    ::DestroyWindow(button);
}
