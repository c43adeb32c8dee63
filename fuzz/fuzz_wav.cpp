// WAV recordings read through the WAV wrapper: open, then samples of every channel from the
// start, the middle and past the end.

#include <vector>

#include "FuzzSupport.h"
#include "QXLibWavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXFuzz::UseDeviceRoot();
    const wchar_t* const path = L"\\Internal Disk\\input.wav";
    QXFuzz::PutFile(path, data, size);
    QXLib::WavReader reader;
    if (!reader.Open(path, 64))
        return 0;
    const std::int64_t frames = reader.GetNumFrames();
    QXFuzz::Check(frames >= 0 && reader.GetNumChannels() > 0, "an open recording has no channels");
    std::vector<std::int16_t> out(256);
    for (int channel = -1; channel <= reader.GetNumChannels(); ++channel) {
        for (const std::int64_t position : {std::int64_t{0}, frames / 2, frames - 1, frames, frames + 10}) {
            const int got = reader.Read(channel, position, static_cast<int>(out.size()), out.data());
            QXFuzz::Check(got >= 0 && got <= static_cast<int>(out.size()), "a read gives more than asked");
        }
    }
    return 0;
}
