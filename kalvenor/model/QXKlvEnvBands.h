#pragma once
// The envelope band of a band or measurement: 0 an ordinary band, 1 to 4 gE1 to gE4.

namespace QXKlv {

enum EnvBands {
    eEnvBandNone = 0,
    eEnvBandGE1 = 1,
    eEnvBandGE2 = 2,
    eEnvBandGE3 = 3,
    eEnvBandGE4 = 4,
};

constexpr int k_nNumEnvBands = 5; // none plus gE1 to gE4

} // namespace QXKlv
