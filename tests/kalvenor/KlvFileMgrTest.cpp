// The status text of the file pages, "StatusBar.txt" in the folder shown: read in any of the
// string class's encodings; a missing or oversized file leaves the caller's text as it was.

#include <gtest/gtest.h>

#include "KlvFileMgr.h"
#include "TestSupport.h"

using namespace Kalvenor;

TEST(KlvFileMgrStatusText, TheFolderFileOrTheTextAsItWas)
{
    QXTest::TempDeviceRoot root;
    const QXLib::Str folder = L"\\Internal Disk\\Kalv\\Pumps";
    ASSERT_TRUE(root.WriteFile(folder + L"\\keep", ""));
    QXLib::Str text = L"before";
    EXPECT_FALSE(KlvFileMgr::ReadStatusFile(folder, text));
    EXPECT_EQ(text, QXLib::Str(L"before"));

    ASSERT_TRUE(root.WriteFile(folder + L"\\StatusBar.txt", "\xEF\xBB\xBFPumpe w\xC3\xA4hlen"));
    ASSERT_TRUE(KlvFileMgr::ReadStatusFile(folder, text));
    EXPECT_EQ(text, QXLib::Str(L"Pumpe w\u00E4hlen"));

    ASSERT_TRUE(root.WriteFile(folder + L"\\StatusBar.txt", std::string(4097, 'x')));
    EXPECT_FALSE(KlvFileMgr::ReadStatusFile(folder, text));
    EXPECT_EQ(text, QXLib::Str(L"Pumpe w\u00E4hlen"));
}
