/*
 * Shows the current local time in the caption, refreshed on each pre-paint while visible. Screen
 * modes 0 and 1 show hours and minutes only; mode 2 adds the date in the order chosen in the
 * common setup.
 */
#include "QXCaptionItemTime.h"

#include "QXCommonSetup.h"
#include "QXDialog.h"
#include "QXLibLog.h"
#include "QXLibTime.h"

namespace {

constexpr const wchar_t* k_szTimeOnly = L"hh:mm";

const wchar_t* DateTimeFormat(int dateFormat)
{
    switch (dateFormat) {
    case QXCommonSetup::eDateDDMMYYYY:
        return L"DD/MM/YYYY hh:mm";
    case QXCommonSetup::eDateMMDDYYYY:
        return L"MM/DD/YYYY hh:mm";
    case QXCommonSetup::eDateYYYYMMDD:
        return L"YYYY/MM/DD hh:mm";
    default:
        QXLOG(2, "Unknown date format '%d'", dateFormat);
        return L"DD/MM/YYYY hh:mm";
    }
}

} // namespace

QXCaptionItemTime::QXCaptionItemTime()
{
    SetSmartPtrLabel("QXCaptionItemTime");
    SetWidthMode(0);
}

void QXCaptionItemTime::CheckForChange() { SetText(QXLib::Time::Now().ToLocal().ToStr(GetTimeFormat())); }

void QXCaptionItemTime::DoPrePaint()
{
    if (IsVisible())
        CheckForChange();
}

// An unknown screen mode falls back to the time alone, and an unknown date format to
// day/month/year; both cases are logged.
const wchar_t* QXCaptionItemTime::GetTimeFormat()
{
    const int mode = QXDialog::GetScreenMode();
    switch (mode) {
    case 0:
    case 1:
        return k_szTimeOnly;
    case 2:
        return DateTimeFormat(static_cast<int>(QXCommonSetup::Instance()->GetDateFormat()));
    default:
        QXLOG(2, "Unknown screen mode '%d'", mode);
        return k_szTimeOnly;
    }
}
