// Writes a 16-bit WAV recording of hammer hits for the measurement page's emulation input:
// channel 0 a half-sine force pulse every 2 s, channels 1 to 3 the decaying ring of a 200 Hz
// mode after each pulse.
//
//   qx_frf_make_wav PATH SAMPLE_RATE SECONDS

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <vector>

namespace {
void Put16(std::ofstream& f, std::uint16_t v) { f.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& f, std::uint32_t v)
{
    Put16(f, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(f, static_cast<std::uint16_t>(v >> 16));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const int rate = std::atoi(argv[2]);
    const int frames = rate * std::atoi(argv[3]);
    const int channels = 4;
    std::vector<std::int16_t> data(static_cast<std::size_t>(frames) * channels, 0);
    const int period = 2 * rate, width = std::max(2, rate / 2000);
    for (int start = rate / 4; start + width < frames; start += period) {
        // The page reads a sample as value x -256 x -1000 / 8388607: positive stays positive.
        for (int i = 0; i < width; ++i)
            data[static_cast<std::size_t>(start + i) * channels] =
                static_cast<std::int16_t>(8000 * std::sin(std::numbers::pi * (i + 0.5) / width));
        for (int i = 0; start + i < frames && i < period; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double y = -6000.0 * std::exp(-25.0 * t) * std::sin(2 * std::numbers::pi * 200.0 * t);
            for (int c = 1; c < channels; ++c)
                data[static_cast<std::size_t>(start + i) * channels + c] = static_cast<std::int16_t>(y / c);
        }
    }
    std::ofstream f(argv[1], std::ios::binary);
    f.write("RIFF", 4);
    Put32(f, static_cast<std::uint32_t>(36 + data.size() * 2));
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, channels);
    Put32(f, static_cast<std::uint32_t>(rate));
    Put32(f, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(f, channels * 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, static_cast<std::uint32_t>(data.size() * 2));
    for (std::int16_t v : data)
        Put16(f, static_cast<std::uint16_t>(v));
    return f ? 0 : 1;
}
