/*
 * Tests reading one channel of a WAV file from a frame position through a small refill buffer. It
 * also covers short reads at the end of the file and files that are missing or not WAV. The input
 * is written with libsndfile into the temporary device root.
 */
#include "QXLibWavReader.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <vector>

using namespace QXLib;

namespace {

// A stereo recording whose left sample i is i and right sample is -i.
void WriteStereo(const std::filesystem::path& host, int frames)
{
    // 8000 Hz stereo 16-bit PCM; samples i and -i stay within a short for 1000 frames.
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(host.c_str(), SFM_WRITE, &info);
    ASSERT_NE(nullptr, f);
    std::vector<short> data;
    for (int i = 0; i < frames; ++i) {
        data.push_back(static_cast<short>(i));
        data.push_back(static_cast<short>(-i));
    }
    sf_writef_short(f, data.data(), frames);
    sf_close(f);
}

} // namespace

TEST(WavReader, ReadsOneChannelFromAPositionAndRunsShortAtTheEnd)
{
    QXTest::TempDeviceRoot root;
    WriteStereo(root.Host() / "frf.wav", 1000);
    WavReader wav;
    // The device name is upper case and the host file lower case, so the name match ignores case.
    ASSERT_TRUE(wav.Open(L"\\FRF.WAV", 64)); // a small buffer crosses refills
    EXPECT_EQ(2, wav.GetNumChannels());
    EXPECT_EQ(1000, wav.GetNumFrames());

    std::vector<std::int16_t> out(300, 7);
    // Channel 1 from frame 100 gives -100 down to -399.
    ASSERT_EQ(300, wav.Read(1, 100, 300, out.data()));
    EXPECT_EQ(-100, out[0]);
    EXPECT_EQ(-399, out[299]);
    ASSERT_EQ(300, wav.Read(0, 100, 300, out.data()));
    EXPECT_EQ(399, out[299]);

    // Only 50 frames are left after frame 950, so the read returns 50.
    EXPECT_EQ(50, wav.Read(0, 950, 300, out.data())); // the end of the file
    EXPECT_EQ(999, out[49]);
    EXPECT_EQ(0, wav.Read(0, 1000, 10, out.data()));
    // A channel that does not exist still reports the frames but fills zeros; a negative channel
    // reads nothing.
    EXPECT_EQ(50, wav.Read(3, 950, 300, out.data())); // no such channel: silence
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(0, wav.Read(-1, 0, 10, out.data()));

    WavReader missing;
    EXPECT_FALSE(missing.Open(L"\\none.wav", 16384));
    ASSERT_TRUE(root.WriteFile(L"\\bad.wav", "RIFF not really"));
    EXPECT_FALSE(missing.Open(L"\\bad.wav", 16384));
}
