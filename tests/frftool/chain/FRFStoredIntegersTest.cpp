// The chain's stored integers against the same arithmetic written plainly (FRFReferenceChain.h)
// on the bench's hits: equal, but for the phase, which may be one count apart where the
// chain's arctangent and the library's round differently.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FRFHitChain.h"
#include "FRFReferenceChain.h"
#include "HitFixture.h"

namespace {

struct Case {
    const char* name;
    int lines;
    int responses;
    int windowMode; // 1 force-exponential (coefficient from the first hit), 0 none
    bool hammerHits;
    bool phaseInverted;
    bool invertForce;
    bool convert; // force in newton, responses from g to mm/s
    int hits;
};

void ExpectSameStoredIntegers(const Case& c)
{
    SCOPED_TRACE(c.name);
    FRFChainSettings s;
    s.nLines = c.lines;
    s.nResponses = c.responses;
    s.nWindowMode = c.windowMode;
    s.bHammerHits = c.hammerHits;
    s.nWindow = c.hammerHits ? 3 : 0;
    s.dTriggerLevel = 10.0;
    s.bPhaseInverted = c.phaseInverted;
    s.bInvertForcePhase = c.invertForce;
    FRFHitChain chain;
    ASSERT_TRUE(chain.Setup(s));
    FRFTest::ReferenceChain reference(s);
    const double fmax = c.lines * 6.4;
    if (c.convert) {
        chain.GetEstimator().SetForceConversion(17, 17, fmax, 0, 2);
        reference.SetConversion(0, 17, 17, fmax, 0, 2);
        for (int r = 0; r < c.responses; ++r) {
            chain.GetEstimator().SetResponseConversion(r, 0, 4, fmax, 0, 2);
            reference.SetConversion(1 + r, 0, 4, fmax, 0, 2);
        }
    }
    const int n = chain.GetBlockSamples();
    for (int h = 0; h < c.hits; ++h) {
        const BenchHit hit(n, c.responses, chain.GetPreTrigger(), 11u + static_cast<unsigned>(h));
        std::vector<double> force = hit.force;
        std::vector<std::vector<double>> responses = hit.responses;
        double* r[FRFEstimator::k_nMaxResponses] = {};
        for (int k = 0; k < c.responses; ++k)
            r[k] = responses[k].data();
        ASSERT_EQ(chain.ProcessHit(force.data(), r), FRFHitChain::eAccepted) << "hit " << h;
        reference.Hit(hit.force, hit.responses, chain.GetExpCoefficient());
    }
    if (c.windowMode == 1) {
        EXPECT_GT(chain.GetExpCoefficient(), 1.0); // the hit still rings: a real window
    }
    for (int k = 0; k < c.responses; ++k) {
        const FRFHitChain::Result& got = chain.GetResult(k);
        const FRFTest::ReferenceChain::Stored want = reference.Result(k);
        EXPECT_EQ(got.magnitudeScale, want.magnitudeScale) << "response " << k;
        EXPECT_EQ(got.storedMagnitude, want.magnitude) << "response " << k;
        EXPECT_EQ(got.storedCoherence, want.coherence) << "response " << k;
        EXPECT_EQ(got.goodCoherenceMagnitude, want.goodMagnitude) << "response " << k;
        int apart = 0;
        for (std::size_t i = 0; i < want.phase.size(); ++i) {
            ASSERT_LE(std::labs(got.storedPhase[i] - want.phase[i]), 1) << "response " << k << ", line " << i;
            apart += got.storedPhase[i] != want.phase[i];
        }
        // Rounding, not a drift: almost every line's phase is the same count.
        EXPECT_LT(apart, static_cast<int>(want.phase.size()) / 100) << "response " << k;
    }
}

} // namespace

TEST(FRFStoredIntegers, EqualThePlainArithmeticOnTheBenchHits)
{
    const Case cases[] = {
        {"bench: 6400 lines, three responses, force-exponential", 6400, 3, 1, true, true, false, false, 3},
        {"force over motion, force phase inverted", 800, 1, 0, true, false, true, false, 2},
        {"unit conversion", 800, 2, 1, true, true, false, true, 2},
        {"continuous blocks, Hanning", 400, 2, 0, false, true, false, false, 3},
    };
    for (const Case& c : cases)
        ExpectSameStoredIntegers(c);
}
