/*
 * Checks the GDI wrappers. The first test works inside its own scope: a memory DC selects a bitmap
 * and then fonts, fills the bitmap and reads a pixel back, and the bitmap is fed to an image list.
 * Once every wrapper in that scope is destroyed, the GDI handle count must be back at its starting
 * value. The second test writes an encoded BMP under a temporary device root and loads it by a
 * path that differs from the written one only in letter case. It also checks that a missing file
 * and a path that climbs above the root both return null.
 */
#include <gtest/gtest.h>

#include "AfxGdi.h"

TEST(AfxGdi, SelectObjectAnswersThePreviousObject)
{
    // Taken before the inner scope; the final check needs every wrapper inside the scope to
    // release its handle when destroyed.
    const std::size_t before = QXGdi::GetHandleCount();
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 30, 20));
        BITMAP info;
        ASSERT_GT(bitmap.GetBitmap(&info), 0);
        EXPECT_EQ(info.bmWidth, 30);
        // SelectObject returns the DC's previous bitmap wrapper, which is selected back before the
        // scope closes.
        CBitmap* oldBitmap = dc.SelectObject(&bitmap);
        ASSERT_NE(oldBitmap, nullptr);
        EXPECT_NE(oldBitmap, &bitmap);

        LOGFONTW lf;
        lf.lfHeight = 15;
        lf.lfWeight = FW_BOLD;
        CFont first, second;
        ASSERT_TRUE(first.CreateFontIndirect(&lf));
        lf.lfHeight = 24;
        ASSERT_TRUE(second.CreateFontIndirect(&lf));
        CFont* system = dc.SelectObject(&first);
        ASSERT_NE(system, nullptr);
        // The owner comes back, not a copy.
        EXPECT_EQ(dc.SelectObject(&second), &first);
        EXPECT_EQ(dc.GetCurrentFont(), &second);
        LOGFONTW back;
        second.GetLogFont(&back);
        EXPECT_EQ(back.lfHeight, 24);
        EXPECT_EQ(back.lfWeight, FW_BOLD);
        // A wrapper of a foreign handle is the same object each time.
        EXPECT_EQ(dc.SelectObject(system), &second);
        EXPECT_EQ(dc.GetCurrentFont(), system);

        dc.FillSolidRect(0, 0, 30, 20, RGB(9, 8, 7));
        EXPECT_EQ(dc.GetPixel(29, 19), RGB(9, 8, 7));
        CImageList list;
        ASSERT_TRUE(list.Create(10, 20, ILC_COLOR24 | ILC_MASK, 1, 16));
        // A 30-pixel-wide bitmap added to a list of 10-pixel-wide images is split into 30 / 10 = 3
        // images; Add returns 0, the index of the first.
        EXPECT_EQ(list.Add(&bitmap, RGB(255, 255, 255)), 0);
        EXPECT_EQ(list.GetImageCount(), 3);
        dc.SelectObject(oldBitmap);
    }
    EXPECT_EQ(QXGdi::GetHandleCount(), before);
}

#include "BmpCodec.h"
#include "TestSupport.h"

TEST(AfxGdi, BitmapFilesLoadByDevicePath)
{
    QXTest::TempDeviceRoot root;
    const auto bytes = QXGdi::EncodeBmp(QXGdi::Image(48, 32, 0x00FF00));
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\System\\Extensions\\LargeIcon.bmp", std::string(bytes.begin(), bytes.end())));
    HBITMAP bm = SHLoadDIBitmap(L"\\internal disk\\System\\Extensions\\largeicon.BMP");
    ASSERT_NE(bm, nullptr);
    BITMAP info;
    GetObjectW(bm, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 48);
    EXPECT_EQ(info.bmHeight, 32);
    DeleteObject(bm);
    EXPECT_EQ(SHLoadDIBitmap(L"\\Internal Disk\\System\\Extensions\\SmallIcon.bmp"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(L"\\Internal Disk\\..\\..\\x.bmp"), nullptr);
}
