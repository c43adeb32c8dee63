/*
 * Shows the battery state in the caption: each pre-paint of a visible item works out the bitmap
 * file from the charging state or the rounded charge level and sets it.
 */
#include "QXCaptionItemBattery.h"

#include <algorithm>

#include "CaptionItemBitmaps.h"
#include "QXLibBattery.h"

namespace {
constexpr int k_nBatterySource = 0;
} // namespace

QXCaptionItemBattery::QXCaptionItemBattery()
{
    SetSmartPtrLabel("QXCaptionItemBattery");
    // The largest battery bitmaps fix the item's size, so the bar does not move between states.
    const QXLib::Str charging = CaptionBitmapPath(L"Charging.bmp");
    const QXLib::Str critical = CaptionBitmapPath(L"BatteryCritical.bmp");
    const wchar_t* const names[] = {charging, critical};
    InitBmpSize(2, names);
}

void QXCaptionItemBattery::CheckForChange() { SetFileName(GetBitmapName()); }

void QXCaptionItemBattery::DoPrePaint()
{
    if (IsVisible())
        CheckForChange();
}

// Level 67 gives 5 * (70 / 5) = 70 and 66 gives 65; 98 already rounds to 100, and higher levels
// are capped there; a negative level gives 0.
int QXCaptionItemBattery::GetBatteryPercent()
{
    const int level = QXLib::Battery::Instance()->GetLevel(k_nBatterySource);
    if (level < 0)
        return 0;
    return std::min(100, 5 * ((level + 3) / 5));
}

QXLib::Str QXCaptionItemBattery::GetBitmapName()
{
    if (QXLib::Battery::Instance()->GetState(k_nBatterySource) == QXLib::Battery::k_nCharging)
        return CaptionBitmapPath(L"Charging.bmp");
    const int percent = GetBatteryPercent();
    // Percent is a multiple of 5, so low starts at 15 in effect: 10 shows critical, 15 low, 35
    // good and 70 full.
    if (percent >= 70)
        return CaptionBitmapPath(L"BatteryFull.bmp");
    if (percent >= 35)
        return CaptionBitmapPath(L"BatteryGood.bmp");
    if (percent >= 11)
        return CaptionBitmapPath(L"BatteryLow.bmp");
    return CaptionBitmapPath(L"BatteryCritical.bmp");
}
