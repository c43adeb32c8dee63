// The icons drawn by program: a label on an icon is white on the icon's fill, and that pair
// must keep the contrast the look rules ask of every text (4.5:1).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "ResourceIcons.h"

namespace {

double Luminance(std::uint32_t rgb)
{
    auto channel = [](std::uint32_t c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

double Contrast(std::uint32_t a, std::uint32_t b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(ResourceIcons, WhiteLabelsStandOutFromTheirFill)
{
    const char* const labelled[] = {"LastMeasLargeIcon.bmp", "LastMeasSmallIcon.bmp", "NewMeasLargeIcon.bmp",
                                    "NewMeasSmallIcon.bmp",  "ReviewLargeIcon.bmp",   "ReviewSmallIcon.bmp",
                                    "ICP.bmp",               "703.bmp",               "704.bmp"};
    for (const char* name : labelled) {
        const auto& icons = QXRes::GeneratedIcons();
        auto it = std::find_if(icons.begin(), icons.end(), [&](const QXRes::GeneratedIcon& i) { return i.name == name; });
        ASSERT_NE(it, icons.end()) << name;
        const QXGdi::Image image = it->draw();
        // The fill is the most frequent colour other than the white of the label and the
        // black of the frame.
        std::map<std::uint32_t, int> counts;
        for (std::uint32_t p : image.pixels)
            if (p != 0xFFFFFF && p != 0x000000)
                ++counts[p];
        ASSERT_FALSE(counts.empty()) << name;
        const auto fill = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_GE(Contrast(fill->first, 0xFFFFFF), 4.5) << name << " fill " << std::hex << fill->first;
    }
}
