#pragma once
// AudioOutManager: the headphone state of a measurement page: the channel listened to, a gain
// of 0 .. 10 and a mute flag per channel, kept in the application profile (section "Config",
// "AudioOutGain%d" and "AudioOutEnabled%d") from construction to destruction.

#include "QXLibBuf.h"

class AudioOutManager {
public:
    static constexpr int k_nMaxAudioOutGain = 10;
    static constexpr int k_nMinAudioOutGain = 0;

    explicit AudioOutManager(int channels);
    virtual ~AudioOutManager();
    AudioOutManager(const AudioOutManager&) = delete;
    AudioOutManager& operator=(const AudioOutManager&) = delete;

    virtual int IncrementAudioOutGain();
    virtual int DecrementAudioOutGain();
    virtual int NextAudioOutChan();
    virtual int PreviousAudioOutChan();
    virtual void ToggleAudioOutMute();
    virtual void SetNumEnabledChannels(int count);

    int GetChannelLimit() const;
    int GetMaxAudioOutGain() const;
    int GetMinAudioOutGain() const;
    int GetChan() const;
    int GetGain() const;
    bool IsEnabled() const;

    void LoadAudioOutGains();
    void LoadAudioOutEnabled();
    void SaveAudioOutGains();
    void SaveAudioOutEnabled();

private:
    int m_nAudioOutChan = 0;
    QXLib::Array<int> m_anAudioOutGain;
    QXLib::Array<bool> m_abIsAudioOutEnabled;
    int m_nNumEnabledChannel;
};
