// QXDlgDataAcq: the headphone output, its keys and the caption items of a measurement page.
#include "QXDlgDataAcq.h"

#include "DataAcquisition.h"
#include "QXCaptionItemAudioInfo.h"
#include "QXCaptionItemICP.h"
#include "QXCaptionItemMemoryInfo.h"
#include "QXCaptionItemTitle.h"
#include "QXCommonSetup.h"
#include "QXLibLog.h"
#include "ToolStringIds.h"

using namespace ToolIds;

namespace {

constexpr int k_nAudioItemWidth = 100;
constexpr int k_nAudioItemHeight = 36;

} // namespace

void QXDlgDataAcq::EnableAudioControl() { m_bAudioControl = true; }

// Mutes every engine channel with gain 0; EnableAudioControl only sets the flag and changes no
// output until ApplyHeadphoneOutput runs.
void QXDlgDataAcq::DisableAudioControl()
{
    m_bAudioControl = false;
    if (DataAcquisition* daq = DataAcquisitionIfc::Instance())
        for (int ch = 0; ch < daq->GetNumChannels(); ++ch)
            daq->SetHeadphoneOutput(ch, 0, DataAcquisition::eHeadphoneMute);
}

bool QXDlgDataAcq::IsAudioControlActive()
{
    // Inactive when the page suppresses the headphone UI, when control is disabled, or when the
    // common setup selects no headphone display.
    return !IsHeadphoneUiSuppressed() && m_bAudioControl &&
           m_nHeadphoneDisplayMode != QXCommonSetup::eHeadphoneNoDisplay;
}

QXLib::Str QXDlgDataAcq::GetAudioInfoText()
{
    QXLib::Str text;
    if (!IsAudioControlActive())
        return text;
    // The channel is shown 1-based: channel 0 at gain 3 reads as the short channel text followed
    // by 1: +3.
    if (m_pAudioOut->IsEnabled())
        text.Format(L"%y%d: +%d", IDS_CHANNEL_SHORT, m_pAudioOut->GetChan() + 1, m_pAudioOut->GetGain());
    else
        text.Format(L"%y%d: Mute", IDS_CHANNEL_SHORT, m_pAudioOut->GetChan() + 1);
    return text;
}

void QXDlgDataAcq::ApplyHeadphoneOutput()
{
    // While inactive, neither the engine output nor the caption item is touched.
    if (!IsAudioControlActive())
        return;
    const int channel = m_pAudioOut->GetChan();
    const int gain = m_pAudioOut->GetGain();
    const bool on = m_pAudioOut->IsEnabled();
    QXLOG(0, "Headphones: ch%d, gain %d, on? %d", channel + 1, gain, on ? 1 : 0);
    if (DataAcquisition* daq = DataAcquisitionIfc::Instance())
        daq->SetHeadphoneOutput(channel, gain, on ? DataAcquisition::eHeadphoneOn : DataAcquisition::eHeadphoneMute);
    if (auto* item = GetCapItems().GetItem<QXCaptionItemAudioInfo>())
        item->SetText(GetAudioInfoText());
}

void QXDlgDataAcq::OnDigitButton(int digit)
{
    // Digit 6 toggles mute only while control is active; otherwise it goes to the base handler
    // like any other digit.
    if (digit == 6 && IsAudioControlActive()) {
        m_pAudioOut->ToggleAudioOutMute();
        ApplyHeadphoneOutput();
        return;
    }
    ToolDialog::OnDigitButton(digit);
}

namespace {

// A shifted arrow steers the headphones; the state changes even while audio control is off.
template <class Step> void HeadphoneKey(QXDlgDataAcq& page, bool shift, Step step)
{
    if (!shift || page.IsHeadphoneUiSuppressed())
        return;
    // Shift is cleared before the step. ApplyHeadphoneOutput then passes the new state to the
    // engine only while audio control is active.
    page.OnShiftKeyReleased(0, 0);
    step(page.GetAudioOut());
    page.ApplyHeadphoneOutput();
}

} // namespace

void QXDlgDataAcq::OnArrowLeft()
{
    // Example: shift+left moves the headphones to the previous channel, while left without shift
    // returns at once in HeadphoneKey.
    HeadphoneKey(*this, IsShiftKeyPressed(), [](AudioOutManager& a) { a.PreviousAudioOutChan(); });
}

void QXDlgDataAcq::OnArrowRight()
{
    HeadphoneKey(*this, IsShiftKeyPressed(), [](AudioOutManager& a) { a.NextAudioOutChan(); });
}

void QXDlgDataAcq::OnArrowUp()
{
    HeadphoneKey(*this, IsShiftKeyPressed(), [](AudioOutManager& a) { a.IncrementAudioOutGain(); });
}

void QXDlgDataAcq::OnArrowDown()
{
    HeadphoneKey(*this, IsShiftKeyPressed(), [](AudioOutManager& a) { a.DecrementAudioOutGain(); });
}

void QXDlgDataAcq::CreateCaptionItems()
{
    // The measurement pages' own items: the title, the headphone state, the memory display.
    QXCaptionItemList& items = GetCapItems();
    // The memory item starts hidden, and EnableMemoryDebug swaps it with the headphone item. The
    // base class's items are added after these three.
    items.Add(new QXCaptionItemTitle);
    items.Add(new QXCaptionItemAudioInfo);
    auto* memory = new QXCaptionItemMemoryInfo;
    memory->SetInvisible();
    items.Add(memory);
    ToolDialog::CreateCaptionItems();
}

void QXDlgDataAcq::ConfigureActiveCaptionItems()
{
    QXCaptionItemList& items = GetCapItems();
    // The ICP item is enabled but kept hidden.
    if (auto* icp = items.GetItem<QXCaptionItemICP>()) {
        icp->Enable();
        icp->SetInvisible();
    }
    if (m_nHeadphoneDisplayMode == QXCommonSetup::eHeadphoneNoDisplay)
        return;
    auto* audio = items.GetItem<QXCaptionItemAudioInfo>();
    if (!audio)
        return;
    audio->Enable();
    if (IsHeadphoneUiSuppressed()) {
        audio->SetInvisible();
        return;
    }
    // In the small screen, the normal display puts the headphone item in the title's place, the
    // hide mode hides it, and any other mode leaves its visibility unchanged. The wide screen
    // always shows it.
    if (GetScreenMode() == 1) {
        audio->SetSpacing(QXCaptionItem::k_nItemSpacing);
        audio->SetSize(k_nAudioItemWidth, k_nAudioItemHeight);
        if (m_nHeadphoneDisplayMode == QXCommonSetup::eHeadphoneNormal) {
            if (auto* title = items.GetItem<QXCaptionItemTitle>())
                title->SetInvisible();
            audio->SetVisible();
            audio->SetText(GetAudioInfoText());
        } else if (m_nHeadphoneDisplayMode == QXCommonSetup::eHeadphoneHide) {
            audio->SetInvisible();
        }
        return;
    }
    audio->SetVisible();
    audio->SetText(GetAudioInfoText());
}

void QXDlgDataAcq::EnableMemoryDebug(bool on)
{
    // Only in the small screen with the normal headphone display does the memory debug item take
    // the headphone item's place; otherwise the base class handles it.
    if (GetScreenMode() == 1 && !IsHeadphoneUiSuppressed() &&
        m_nHeadphoneDisplayMode == QXCommonSetup::eHeadphoneNormal) {
        c_bShowMemoryDebug = on;
        auto* audio = GetCapItems().GetItem<QXCaptionItemAudioInfo>();
        auto* memory = GetCapItems().GetItem<QXCaptionItemMemoryInfo>();
        if (audio)
            on ? audio->SetInvisible() : audio->SetVisible();
        if (memory)
            on ? memory->SetVisible() : memory->SetInvisible();
        return;
    }
    ToolDialog::EnableMemoryDebug(on);
}

void QXDlgDataAcq::SetCaption(const wchar_t* text)
{
    // In the small screen the headphone item takes the title's place.
    if (GetScreenMode() == 1 && !IsHeadphoneUiSuppressed())
        return;
    ToolDialog::SetCaption(text);
}
