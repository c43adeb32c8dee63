/*
 * Tests the caption-bar items against fakes. The battery item maps the faked level and state to a
 * percent and a bitmap. The card item follows cards inserted into and removed from a temporary
 * device root, and the ICP item starts hidden. The time item formats a virtual clock by screen
 * mode and date format. These items pick up changes at DoPrePaint, so the tests change the world
 * first and then call it before reading; the fixture resets the singletons and the battery around
 * each test and restores the screen mode it found.
 */
#include "QXCaptionItemBattery.h"
#include "QXCaptionItemCard.h"
#include "QXCaptionItemICP.h"
#include "QXCaptionItemTime.h"

#include "QXCommonSetup.h"
#include "QXDialog.h"
#include "QXLibBattery.h"
#include "QXLibClock.h"
#include "QXLibSingleton.h"
#include "QXLibSmartPtr.h"
#include "QXLibTime.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const wchar_t k_szFolder[] = L"\\Internal Disk\\System\\Extensions\\";

// Every expected bitmap name is the extension folder followed by the file name, so a test compares
// against the full device path.
QXLib::Str Bitmap(const wchar_t* name) { return QXLib::Str(k_szFolder) + name; }

class CaptionItemsTest : public ::testing::Test {
protected:
    // Creates the extension folder under the temporary root and clears the shared singletons and
    // battery, so no state from an earlier test leaks in; the current screen mode is saved for the
    // destructor.
    CaptionItemsTest()
    {
        std::filesystem::create_directories(m_root.HostPath(L"\\Internal Disk\\System\\Extensions"));
        QXLib::SingletonManager::Instance()->Reset();
        QXLib::Battery::Instance()->Reset();
        m_nScreenMode = QXDialog::GetScreenMode();
    }
    ~CaptionItemsTest() override
    {
        QXDialog::SetScreenMode(m_nScreenMode);
        QXLib::Battery::Instance()->Reset();
        QXLib::SingletonManager::Instance()->Reset();
    }

    QXTest::TempDeviceRoot m_root;
    QXTest::VirtualClock m_clock;
    int m_nScreenMode = 1;
};

TEST_F(CaptionItemsTest, BatteryPercentAndBitmapFollowTheLevel)
{
    struct Case {
        int level;
        int percent;
        const wchar_t* bitmap;
    };
    // The boundaries are pinned pairwise: levels 11 and 12 fall on either side of the change from
    // the critical to the low bitmap, and a level of -1 reads as 0 percent with the critical
    // bitmap.
    const Case cases[] = {
        {6, 5, L"BatteryCritical.bmp"},  {7, 10, L"BatteryCritical.bmp"}, {11, 10, L"BatteryCritical.bmp"},
        {12, 15, L"BatteryLow.bmp"},     {33, 35, L"BatteryGood.bmp"},    {68, 70, L"BatteryFull.bmp"},
        {98, 100, L"BatteryFull.bmp"},   {100, 100, L"BatteryFull.bmp"},  {-1, 0, L"BatteryCritical.bmp"},
    };
    QXLib::SmartPtr<QXCaptionItemBattery> item(new QXCaptionItemBattery());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        QXLib::Battery::Instance()->SetLevel(c.level);
        EXPECT_EQ(c.percent, item->GetBatteryPercent());
        item->DoPrePaint();
        EXPECT_EQ(Bitmap(c.bitmap), item->GetFileName());
    }

    // Charging wins over every level.
    QXLib::Battery::Instance()->SetState(QXLib::Battery::k_nCharging);
    // No DoPrePaint here: GetBitmapName is read directly, and the levels include -1 and 100 to
    // cover both ends of the table above.
    for (int level : {-1, 5, 50, 100}) {
        QXLib::Battery::Instance()->SetLevel(level);
        EXPECT_EQ(Bitmap(L"Charging.bmp"), item->GetBitmapName());
    }
}

TEST_F(CaptionItemsTest, CardItemFollowsTheCardsAlsoWhileHidden)
{
    QXLib::SmartPtr<QXCaptionItemCard> item(new QXCaptionItemCard());
    // The file name is fixed at construction, while visibility reflects the cards present then,
    // which is none here.
    EXPECT_EQ(Bitmap(L"SDCard.bmp"), item->GetFileName());
    EXPECT_FALSE(item->IsVisible()) << "no card at construction";

    ASSERT_TRUE(m_root.InsertCard(L"SD Card"));
    // Visibility is only rechecked at DoPrePaint, so each change of cards is followed by one call
    // before reading.
    item->DoPrePaint();
    EXPECT_TRUE(item->IsVisible()) << "an inserted card shows at the next check";

    ASSERT_TRUE(m_root.InsertCard(L"Storage Card"));
    ASSERT_TRUE(m_root.RemoveCard(L"SD Card"));
    item->DoPrePaint();
    EXPECT_TRUE(item->IsVisible()) << "either card keeps it shown";

    ASSERT_TRUE(m_root.RemoveCard(L"Storage Card"));
    item->DoPrePaint();
    EXPECT_FALSE(item->IsVisible()) << "removing both cards hides it";

    // A new item sees the card already present without any DoPrePaint.
    ASSERT_TRUE(m_root.InsertCard(L"Storage Card"));
    QXLib::SmartPtr<QXCaptionItemCard> later(new QXCaptionItemCard());
    EXPECT_TRUE(later->IsVisible()) << "a card present at construction";
}

TEST_F(CaptionItemsTest, IcpItemStartsHidden)
{
    QXLib::SmartPtr<QXCaptionItemICP> item(new QXCaptionItemICP());
    EXPECT_FALSE(item->IsVisible());
    EXPECT_EQ(Bitmap(L"ICP.bmp"), item->GetFileName());
}

TEST_F(CaptionItemsTest, TimeTextByScreenModeAndDateFormat)
{
    QXLib::Clock::SetVirtualLocalOffsetMinutes(120);
    // With a local offset of 120 minutes, the 07:05 wall time reads as 09:05.
    QXLib::Clock::SetVirtualWallTime(QXLib::Time::FromFields(2025, 3, 7, 7, 5, 0).ToMs()); // 09:05 local

    QXLib::SmartPtr<QXCaptionItemTime> item(new QXCaptionItemTime());
    EXPECT_EQ(0, item->GetWidthMode());

    struct Case {
        int screenMode;
        QXCommonSetup::DateFormat dateFormat;
        const char* text;
    };
    // Screen modes 0 and 1 show only the time; mode 2 puts the date in front in the chosen order,
    // e.g. DDMMYYYY gives 07/03/2025.
    const Case cases[] = {
        {1, QXCommonSetup::eDateYYYYMMDD, "09:05"},
        {0, QXCommonSetup::eDateYYYYMMDD, "09:05"},
        {2, QXCommonSetup::eDateDDMMYYYY, "07/03/2025 09:05"},
        {2, QXCommonSetup::eDateMMDDYYYY, "03/07/2025 09:05"},
        {2, QXCommonSetup::eDateYYYYMMDD, "2025/03/07 09:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QXDialog::SetScreenMode(c.screenMode);
        QXCommonSetup::Instance()->SetDateFormat(c.dateFormat);
        item->DoPrePaint();
        EXPECT_EQ(c.text, item->GetText().ToUtf8());
    }

    QXTest::LogCapture log;
    // An unknown mode logs its number and falls back to the hh:mm time format.
    QXDialog::SetScreenMode(3);
    EXPECT_STREQ(L"hh:mm", item->GetTimeFormat());
    EXPECT_TRUE(log.Contains("Unknown screen mode '3'"));
}

TEST_F(CaptionItemsTest, HiddenTimeItemKeepsItsText)
{
    QXDialog::SetScreenMode(1);
    QXLib::SmartPtr<QXCaptionItemTime> item(new QXCaptionItemTime());
    item->DoPrePaint();
    const QXLib::Str shown = item->GetText();
    item->SetInvisible();
    // Five virtual minutes move the clock far enough that a fresh text must differ, so an
    // unchanged text shows that the hidden item skipped its update.
    m_clock.Advance(5 * 60 * 1000);
    item->DoPrePaint();
    EXPECT_EQ(shown, item->GetText());
    item->SetVisible();
    item->DoPrePaint();
    EXPECT_NE(shown, item->GetText());
}

} // namespace
