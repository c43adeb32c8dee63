// A page runs one of its own soft-key commands as if the key were pressed: the command comes
// after the current handler, from the key of the layout in use; shifted keys cannot be sent.

#include <iterator>

#include "ToolTestFixture.h"

namespace {

using ToolTest::FrameworkTest;

const QXDialog::KeyInfo kDispatchKeys[] = {
    {2, 11, QXDialog::KEYMAP_SIX_KEYS, true, true, 10045},
    {0, 11, QXDialog::KEYMAP_FOUR_KEYS, true, true, 10045},
    {103, 12, QXDialog::KEYMAP_SIX_KEYS, true, true, 10045},
};

class DispatchPage : public ToolTest::TestPage {
public:
    explicit DispatchPage(CWnd* parent) : TestPage(ToolTest::kPageTemplate, parent)
    {
        SetKeyInfoMap(static_cast<int>(std::size(kDispatchKeys)), kDispatchKeys);
    }
};

class ToolDialogDispatchTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        LoadLibrary();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
        page = new DispatchPage(&host);
        ASSERT_TRUE(page->CreateModeless());
        Pump();
    }
    void TearDown() override
    {
        if (page->m_hWnd)
            page->DestroyWindow();
        host.DestroyWindow();
        QXDialog::SetKeymapType(2);
        FrameworkTest::TearDown();
    }

    CWnd host;
    DispatchPage* page = nullptr;
};

TEST_F(ToolDialogDispatchTest, CommandRunsAfterTheCurrentHandlerFromItsKey)
{
    page->DispatchFunctionKey(11);
    EXPECT_TRUE(page->keys.empty()); // posted, not sent
    Pump();
    EXPECT_EQ(page->keys, std::vector<int>{11});

    QXDialog::SetKeymapType(1);
    page->DispatchFunctionKey(11);
    Pump();
    EXPECT_EQ(page->keys, (std::vector<int>{11, 11}));
}

TEST_F(ToolDialogDispatchTest, ShiftedKeysAndUnknownCommandsPostNothing)
{
    QXTest::LogCapture log;
    page->DispatchFunctionKey(12);
    page->DispatchFunctionKey(99);
    Pump();
    EXPECT_TRUE(page->keys.empty());
    EXPECT_TRUE(log.Contains("Can't send delayed shifted keypress for fn 12!"));
}

} // namespace
