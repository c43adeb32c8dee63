// ".ccs" setup payloads: the first byte picks the version, the rest is the payload, put in a
// valid container so that every input reaches the payload parser.

#include "KlvReaderCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    QXFuzz::UseDeviceRoot();
    // Versions 1 to 8: every layout the reader knows and one newer.
    QXFuzz::PutKlvContainer(QXKlv::FileVersion(1 + data[0] % 8), data + 1, size - 1);
    QXFuzz::CheckKlvReader<QXKlv::Setup>();
    return 0;
}
