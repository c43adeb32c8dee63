#pragma once
// The acquisition interface of the simulated instrument (QXDataAcq): DataAcquisitionIfc gives
// the one DataAcquisition object. This part holds the headphone output: per physical input
// the last gain (0 .. 10) and state (2 on, 1 muted), and the input last switched on.

#include <mutex>

class DataAcquisition {
public:
    static constexpr int k_nNumInputs = 4;
    enum HeadphoneState { eHeadphoneMute = 1, eHeadphoneOn = 2 };

    // Gain is clamped to 0 .. 10; false for an input outside 0 .. 3 or an unknown state.
    bool SetHeadphoneOutput(int input, int gain, int state);
    // The last setting of an input (gain 0, muted until set); false for a bad input.
    bool GetHeadphoneOutput(int input, int& gain, int& state) const;
    // The input last switched on; -1 when none is on.
    int GetHeadphoneChannel() const;
    int GetNumChannels() const { return k_nNumInputs; }

private:
    mutable std::mutex m_mutex;
    int m_anGain[k_nNumInputs] = {0, 0, 0, 0};
    int m_anState[k_nNumInputs] = {eHeadphoneMute, eHeadphoneMute, eHeadphoneMute, eHeadphoneMute};
    int m_nSelected = -1;
};

class DataAcquisitionIfc {
public:
    // The interface object; null while the test switch says the interface is missing.
    static DataAcquisition* Instance();
    static void SetAvailable(bool bAvailable);
};
