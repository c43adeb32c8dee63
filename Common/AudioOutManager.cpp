/*
 * Keeps a headphone gain and an enabled flag per channel in two arrays sized to the channel count.
 * They are loaded from the application profile on construction and after a count change, and saved
 * on destruction and before a count change. Key builds a per-channel entry name, and ReadInt and
 * WriteInt go through the application object. The current channel cycles from 0 to the last
 * enabled channel, and gain and mute changes apply to it. The accessors check the channel against
 * the array size and yield 0 or false outside it.
 */
#include "AudioOutManager.h"

#include "CWinApp.h"
#include "QXLibLog.h"

#include <algorithm>

namespace {

const wchar_t* const k_pszSection = L"Config";

// Builds the entry name for a channel: "AudioOutGain%d" with 3 gives AudioOutGain3.
QXLib::Str Key(const wchar_t* format, int channel)
{
    QXLib::Str key;
    key.Format(format, channel);
    return key;
}

// Without an application object the default comes back.
int ReadInt(const wchar_t* format, int channel, int def)
{
    CWinApp* app = AfxGetApp();
    return app ? static_cast<int>(app->GetProfileInt(k_pszSection, Key(format, channel), def)) : def;
}

void WriteInt(const wchar_t* format, int channel, int value)
{
    CWinApp* app = AfxGetApp();
    // A missing application object or a failed write is only logged.
    if (!app || !app->WriteProfileInt(k_pszSection, Key(format, channel), value))
        QXLOG_VERIFY();
}

} // namespace

AudioOutManager::AudioOutManager(int channels) : m_nNumEnabledChannel(channels)
{
    m_anAudioOutGain.SetDebugLabel("AudioOutManager::AudioOutManager.m_anAudioOutGain");
    m_abIsAudioOutEnabled.SetDebugLabel("AudioOutManager::AudioOutManager.m_abIsAudioOutEnabled");
    // A negative count gives empty arrays.
    if (!m_anAudioOutGain.SetNumElements(std::max(channels, 0)))
        QXLOG_VERIFY();
    // Unsaved gains read as 0, and channels start enabled because the flag defaults to 1.
    LoadAudioOutGains();
    if (!m_abIsAudioOutEnabled.SetNumElements(std::max(channels, 0)))
        QXLOG_VERIFY();
    LoadAudioOutEnabled();
}

AudioOutManager::~AudioOutManager()
{
    // The current state is written back before the object goes away.
    SaveAudioOutGains();
    SaveAudioOutEnabled();
}

int AudioOutManager::IncrementAudioOutGain()
{
    // With the channel past the array nothing changes and 0 is returned.
    if (m_nAudioOutChan >= m_anAudioOutGain.GetNumElements())
        return 0;
    int& gain = m_anAudioOutGain[m_nAudioOutChan];
    // Capped at 10, as the decrement below stops at 0.
    gain = std::min(gain + 1, GetMaxAudioOutGain());
    QXLOG(0, "m_nAudioOutGain = %d", gain);
    return gain;
}

int AudioOutManager::DecrementAudioOutGain()
{
    if (m_nAudioOutChan >= m_anAudioOutGain.GetNumElements())
        return 0;
    int& gain = m_anAudioOutGain[m_nAudioOutChan];
    gain = std::max(gain - 1, GetMinAudioOutGain());
    QXLOG(0, "m_nAudioOutGain = %d", gain);
    return gain;
}

int AudioOutManager::NextAudioOutChan()
{
    // Wraps after the last channel: with 4 channels, 3 goes to 0; with none the channel stays 0.
    if (++m_nAudioOutChan > GetChannelLimit())
        m_nAudioOutChan = 0;
    QXLOG(0, "m_nAudioOutChan = %d", m_nAudioOutChan);
    return m_nAudioOutChan;
}

int AudioOutManager::PreviousAudioOutChan()
{
    // Wraps from 0 to the last channel.
    if (--m_nAudioOutChan < 0)
        m_nAudioOutChan = GetChannelLimit();
    QXLOG(0, "m_nAudioOutChan = %d", m_nAudioOutChan);
    return m_nAudioOutChan;
}

void AudioOutManager::ToggleAudioOutMute()
{
    if (m_nAudioOutChan >= m_abIsAudioOutEnabled.GetNumElements())
        return;
    bool& on = m_abIsAudioOutEnabled[m_nAudioOutChan];
    on = !on;
    QXLOG(0, "m_bIsAudioOutEnabled is %s", on ? "true" : "false");
}

void AudioOutManager::SetNumEnabledChannels(int count)
{
    // Saved under the old count first so nothing is lost. After resizing, every entry is reloaded,
    // and those beyond the old count take their stored or default values. The current channel is
    // kept as it is.
    SaveAudioOutGains();
    SaveAudioOutEnabled();
    m_nNumEnabledChannel = count;
    m_anAudioOutGain.SetNumElements(std::max(count, 0));
    m_abIsAudioOutEnabled.SetNumElements(std::max(count, 0));
    LoadAudioOutGains();
    LoadAudioOutEnabled();
    QXLOG(0, "m_nNumEnabledChannel = %d", count);
}

// Index of the last channel, never below 0.
int AudioOutManager::GetChannelLimit() const { return std::max(m_nNumEnabledChannel - 1, 0); }

int AudioOutManager::GetMaxAudioOutGain() const
{
    QXLOG(0, "k_nMaxAudioOutGain = %d", k_nMaxAudioOutGain);
    return k_nMaxAudioOutGain;
}

int AudioOutManager::GetMinAudioOutGain() const
{
    QXLOG(0, "k_nMinAudioOutGain = %d", k_nMinAudioOutGain);
    return k_nMinAudioOutGain;
}

int AudioOutManager::GetChan() const
{
    QXLOG(0, "GetChan() returns %d", m_nAudioOutChan);
    return m_nAudioOutChan;
}

int AudioOutManager::GetGain() const
{
    // 0 when the channel lies outside the array.
    const int gain = m_nAudioOutChan < m_anAudioOutGain.GetNumElements() ? m_anAudioOutGain[m_nAudioOutChan] : 0;
    QXLOG(0, "GetGain() returns %d [m_nAudioOutChan = %d]", gain, m_nAudioOutChan);
    return gain;
}

bool AudioOutManager::IsEnabled() const
{
    const bool on = m_nAudioOutChan < m_abIsAudioOutEnabled.GetNumElements() && m_abIsAudioOutEnabled[m_nAudioOutChan];
    QXLOG(0, "IsEnabled() returns %s [m_nAudioOutChan = %d]", on ? "true" : "false", m_nAudioOutChan);
    return on;
}

void AudioOutManager::LoadAudioOutGains()
{
    for (int i = 0; i < m_anAudioOutGain.GetNumElements(); ++i)
        m_anAudioOutGain[i] = ReadInt(L"AudioOutGain%d", i, 0);
}

void AudioOutManager::LoadAudioOutEnabled()
{
    // Any nonzero stored value counts as enabled.
    for (int i = 0; i < m_abIsAudioOutEnabled.GetNumElements(); ++i)
        m_abIsAudioOutEnabled[i] = ReadInt(L"AudioOutEnabled%d", i, 1) != 0;
}

void AudioOutManager::SaveAudioOutGains()
{
    for (int i = 0; i < m_anAudioOutGain.GetNumElements(); ++i)
        WriteInt(L"AudioOutGain%d", i, m_anAudioOutGain[i]);
}

void AudioOutManager::SaveAudioOutEnabled()
{
    for (int i = 0; i < m_abIsAudioOutEnabled.GetNumElements(); ++i)
        WriteInt(L"AudioOutEnabled%d", i, m_abIsAudioOutEnabled[i] ? 1 : 0);
}
