// ".ccs" setup files as whole files: container, digest, inflation and payload.

#include "KlvReaderCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXFuzz::UseDeviceRoot();
    QXFuzz::PutFile(QXFuzz::k_szKlvInput, data, size);
    QXFuzz::CheckKlvReader<QXKlv::Setup>();
    return 0;
}
