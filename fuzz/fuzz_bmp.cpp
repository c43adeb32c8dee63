// BMP data (pictures of setups and results, bitmaps of the resources). A refused file leaves
// a prefilled image as it was; an accepted one encodes, decodes and encodes to the same bytes.

#include <string>

#include "BmpCodec.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXGdi::Image image(3, 2, 0x123456);
    const QXGdi::Image before = image;
    std::string error;
    if (!QXGdi::DecodeBmp(data, size, image, &error)) {
        QXFuzz::Check(image.width == before.width && image.height == before.height && image.pixels == before.pixels,
                      "a refused file changed the image");
        QXFuzz::Check(!error.empty(), "a refused file gives no reason");
        return 0;
    }
    QXFuzz::Check(!image.IsEmpty() && image.pixels.size() == static_cast<std::size_t>(image.width) *
                                                                 static_cast<std::size_t>(image.height),
                  "an accepted file gives a malformed image");
    const std::vector<std::uint8_t> first = QXGdi::EncodeBmp(image);
    QXGdi::Image again;
    QXFuzz::Check(QXGdi::DecodeBmp(first.data(), first.size(), again), "an encoded image does not decode");
    QXFuzz::Check(QXGdi::EncodeBmp(again) == first, "encode, decode and encode give other bytes");
    return 0;
}
