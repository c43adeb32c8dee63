// ".ccr" results payloads: the first byte picks the version (0 to 4), the rest is the
// payload, put in a valid container so that every input reaches the payload parser.

#include "KlvReaderCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    QXFuzz::UseDeviceRoot();
    QXFuzz::PutKlvContainer(QXKlv::FileVersion(data[0] % 5), data + 1, size - 1);
    QXFuzz::CheckKlvReader<QXKlv::Results>(QXFuzz::k_szKlvFolder);
    return 0;
}
