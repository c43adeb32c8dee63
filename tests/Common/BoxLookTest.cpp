// A message box over a page keeps its title strip free: the title is its caption, and the
// message and the buttons stand below the strip. (The strip itself is checked on screenshots.)

#include <gtest/gtest.h>

#include "FileMgrTestSupport.h"
#include "QueryDlg.h"

using namespace FileMgrTest;

namespace {

class BoxLookTest : public PageTest {};

TEST_F(BoxLookTest, TheMessageAndButtonsStandBelowTheTitleStrip)
{
    for (int mode : {1, 2}) {
        QXDialog::SetScreenMode(mode);
        RECT box{}, message{}, button{};
        QXLib::Str caption;
        bool titled = false;
        script->Do([&] {
            QueryDlg* open = QueryDlg::GetCurrent();
            ASSERT_NE(nullptr, open);
            caption = open->GetCaption();
            titled = open->HasBoxTitle();
            ::GetWindowRect(open->m_hWnd, &box);
            ::GetWindowRect(::GetDlgItem(open->m_hWnd, QueryDlg::k_nMessageControlId), &message);
            ::GetWindowRect(::GetDlgItem(open->m_hWnd, QXDialog::k_nFirstButtonId), &button);
        });
        script->Key(F(6));
        QueryDlg query;
        query.DoModal(nullptr, L"Measurement", L"Saved.", QueryDlg::eQueryOk, QueryDlg::eKeyOk);
        int width = 0, height = 0;
        QXDialog::GetScreenDimensions(width, height);
        EXPECT_TRUE(titled) << mode;
        EXPECT_EQ(QXLib::Str(L"Measurement"), caption) << mode;
        EXPECT_GE(message.top, box.top + QXDialog::GetCaptionBarHeight()) << mode;
        EXPECT_GE(button.top, message.bottom) << mode;
        EXPECT_EQ(height, box.bottom) << mode; // on the bottom of the screen
    }
}

} // namespace
