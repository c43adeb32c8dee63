/*
 * Tests KlvLedStrategy's hooks by reading the LED switch records that the platform singleton
 * keeps. The fixture resets the platform before and after each test, so switch records and the
 * platform type do not leak between tests. Between steps, ClearSwitches empties the record so each
 * check sees only the switches of the hooks just called, in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "KlvLedStrategy.h"
#include "QXLibPlat.h"
#include "QXLibSmartPtr.h"

namespace {

using Switches = std::vector<std::pair<int, int>>; // (LED, state)

// Collects LED switches in the order they happened, skipping switches of other kinds.
Switches LedSwitches()
{
    Switches out;
    for (const auto& s : QXLib::Plat::Instance()->GetSwitches())
        if (s.eKind == QXLib::Plat::eLed)
            out.emplace_back(s.nWhich, s.nValue);
    return out;
}

class KlvLeds : public ::testing::Test {
protected:
    void SetUp() override { QXLib::Plat::Instance()->Reset(); }
    void TearDown() override { QXLib::Plat::Instance()->Reset(); }
    QXLib::SmartPtr<KlvLedStrategy> m_leds{new KlvLedStrategy};
};

} // namespace

TEST_F(KlvLeds, HooksSwitchTheirLeds)
{
    EXPECT_STREQ(m_leds->GetSmartPtrLabel(), "KlvLedStrategy::KlvLedStrategy");
    EXPECT_TRUE(m_leds->IsLedControlWanted());
    m_leds->OnSettling();
    EXPECT_TRUE(LedSwitches().empty());
    m_leds->OnAcquiring();
    EXPECT_EQ(LedSwitches(), (Switches{{2, 1}}));
    QXLib::Plat::Instance()->ClearSwitches();
    m_leds->OnBlockDone();
    // The first finished block turns LED 2 off and LED 3 on; the second turns LED 3 back off.
    EXPECT_EQ(LedSwitches(), (Switches{{2, 0}, {3, 1}})); // LED 3 turns over
    m_leds->OnBlockDone();
    EXPECT_EQ(QXLib::Plat::Instance()->GetLed(3), 0);
    QXLib::Plat::Instance()->ClearSwitches();
    m_leds->OnOverload();
    m_leds->OnFault();
    EXPECT_EQ(LedSwitches(), (Switches{{1, 1}, {1, 1}}));
}

TEST_F(KlvLeds, IdleSwitchesLedFourOnlyOnPlatformFive)
{
    m_leds->OnEngineIdle();
    EXPECT_EQ(LedSwitches(), (Switches{{1, 0}, {2, 0}, {3, 0}}));
    QXLib::Plat::Instance()->ClearSwitches();
    // Platform type 5 adds LED 4 to the idle switches.
    QXLib::Plat::Instance()->SetPlatformType(5);
    m_leds->OnEngineIdle();
    EXPECT_EQ(LedSwitches(), (Switches{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}
