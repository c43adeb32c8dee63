// The setup page's channels: how many it shows and on which physical inputs they lie, by the
// common channel setup, the input channels and the excitation.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DlgMainSetup.h"
#include "FRFParams.h"
#include "QXCommonSetup.h"
#include "QXLibSingleton.h"
#include "TestSupport.h"

using namespace FRFTool;

namespace {

struct ChannelCase {
    QXCommonSetup::ChannelSetup setup;
    FRFParams::InputChannels inputs;
    FRFParams::ACQUISITION_MODE mode;
    std::vector<int> physical; // per shown channel
};

// Test names stay the same from run to run (no addresses).
void PrintTo(const ChannelCase& c, std::ostream* os)
{
    *os << "setup " << c.setup << " inputs " << c.inputs << " mode " << c.mode;
}

class DlgMainSetupChannelsTest : public ::testing::TestWithParam<ChannelCase> {
protected:
    void TearDown() override
    {
        GetParams().SetInputChannels(FRFParams::eCH1);
        GetParams().m_eAcqMode = FRFParams::eHammer;
        QXLib::SingletonManager::Instance()->Reset();
    }
    QXTest::TempDeviceRoot root;
};

TEST_P(DlgMainSetupChannelsTest, ShowsChannelsOnTheirInputs)
{
    const ChannelCase& c = GetParam();
    QXCommonSetup::Instance()->SetChannelSetup(c.setup);
    GetParams().SetInputChannels(c.inputs);
    GetParams().m_eAcqMode = c.mode;
    DlgMainSetup page(nullptr, QXLib::Str());
    page.CountChannels();
    std::vector<int> physical;
    for (int n = 0; n < page.GetChannelCount(); ++n)
        physical.push_back(page.GetPhysicalChannelIndex(n));
    EXPECT_EQ(c.physical, physical);
}

using CS = QXCommonSetup;
using P = FRFParams;
INSTANTIATE_TEST_SUITE_P(
    Table, DlgMainSetupChannelsTest,
    ::testing::Values(
        // One set of items for all channels, whatever the inputs.
        ChannelCase{CS::eCopyToAll, P::eCH1CH2CH3, P::eHammer, {0}},
        ChannelCase{CS::eCopyToAll, P::eCH1CH2, P::eContinuous, {0}},
        ChannelCase{CS::eIndependent, P::eCH1CH2CH3, P::eHammer, {0, 1, 2}},
        // Continuous excitation measures the hammer's input as one more channel.
        ChannelCase{CS::eIndependent, P::eCH1CH2, P::eContinuous, {0, 1, 3}},
        // The second input alone: the response on input 2, the hammer on input 1.
        ChannelCase{CS::eIndependent, P::eCH2, P::eHammer, {1}},
        ChannelCase{CS::eIndependent, P::eCH2, P::eContinuous, {1, 0}}),
    [](const ::testing::TestParamInfo<ChannelCase>& param) { return "Case" + std::to_string(param.index); });

} // namespace
