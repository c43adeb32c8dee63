// The trace choice of the FRF display: options offered per view mode and input channels, the
// traces of each option, and the option chosen for a newly shown display.

#include <gtest/gtest.h>

#include <vector>

#include "FRFParams.h"
#include "QXLibSingleton.h"
#include "TestSupport.h"
#include "ViewOptionHandler.h"

using namespace FRFTool;

namespace {

// Lists the option numbers of the rows OptionsFor returns, in the order it returns them.
std::vector<int> Offered(int viewMode, int inputChannels)
{
    const QXLib::Array<ViewOptionHandler::OptionInfo> rows = ViewOptionHandler::OptionsFor(viewMode, inputChannels);
    std::vector<int> options;
    for (int i = 0; i < rows.GetNumElements(); ++i)
        options.push_back(rows[i].nOption);
    return options;
}

// Collects an input and type pair for each trace index below GetTraceCount. Each GetTrace call is
// expected to succeed.
std::vector<std::pair<int, int>> Traces(const ViewOptionHandler& handler)
{
    std::vector<std::pair<int, int>> traces;
    for (int i = 0; i < handler.GetTraceCount(); ++i) {
        std::int32_t input = -1, type = -1;
        EXPECT_TRUE(handler.GetTrace(i, input, type));
        traces.emplace_back(input, type);
    }
    return traces;
}

class ViewOptionHandlerTest : public ::testing::Test {
protected:
    // Resetting the singletons gives each test a fresh handler instance.
    void SetUp() override { QXLib::SingletonManager::Instance()->Reset(); }
    void TearDown() override
    {
        // Test three changes the shared input channels, so they are set back to CH1 before the
        // singletons are reset again.
        GetParams().SetInputChannels(FRFParams::eCH1);
        QXLib::SingletonManager::Instance()->Reset();
    }
};

TEST_F(ViewOptionHandlerTest, OptionsFitTheViewModeAndInputChannels)
{
    // In view mode 2 the offered options follow the input-channel value: 0 gives {5}, 1 gives {6},
    // 2 gives {5, 6, 8} and 3 gives {5, 6, 7, 9}.
    EXPECT_EQ((std::vector<int>{5}), Offered(2, 0));
    EXPECT_EQ((std::vector<int>{6}), Offered(2, 1));
    EXPECT_EQ((std::vector<int>{5, 6, 8}), Offered(2, 2));
    EXPECT_EQ((std::vector<int>{5, 6, 7, 9}), Offered(2, 3));
    EXPECT_EQ((std::vector<int>{1}), Offered(0, 0));
    EXPECT_EQ((std::vector<int>{4}), Offered(1, 3));
    QXTest::LogCapture log;
    EXPECT_EQ((std::vector<int>{3}), Offered(7, 2)) << "an unknown view mode takes the time table";
    EXPECT_TRUE(log.Contains("Invalid ViewMode: 7"));
    // An input-channel value with no table entry offers nothing at all.
    EXPECT_TRUE(Offered(2, 9).empty());
}

TEST_F(ViewOptionHandlerTest, OptionsStandForTheirTracesAndUnknownOnesForOptionOne)
{
    ViewOptionHandler handler;
    // A new handler starts on option 5, whose traces are input 0 with types 1 and 2.
    EXPECT_EQ(5, handler.GetTraceViewOption());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}, {0, 2}}), Traces(handler));
    handler.SetTraceViewOption(4);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 0}, {0, 0}, {1, 0}, {2, 0}}), Traces(handler));
    handler.SetTraceViewOption(9);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}), Traces(handler));
    QXTest::LogCapture log;
    // An option the handler does not know is logged and then shows the traces of option one.
    handler.SetTraceViewOption(12);
    EXPECT_TRUE(log.Contains("Invalid m_eTraceViewOptions: 12"));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 0}, {0, 0}}), Traces(handler));
    std::int32_t input = 0, type = 0;
    // Asking for an index past the trace count fails.
    EXPECT_FALSE(handler.GetTrace(2, input, type));
}

TEST_F(ViewOptionHandlerTest, NewDisplayTakesTheReviewedChannelOnceWhenOffered)
{
    ViewOptionHandler* handler = ViewOptionHandler::Instance();
    ASSERT_EQ(handler, ViewOptionHandler::Instance());
    GetParams().SetInputChannels(FRFParams::eCH1CH2CH3);

    handler->SetReviewChannel(2);
    handler->InitTraceViewOption();
    EXPECT_EQ(7, handler->GetTraceViewOption());
    // The pending review channel is used once. The second call falls back to the first offered
    // option, 5.
    handler->InitTraceViewOption();
    EXPECT_EQ(5, handler->GetTraceViewOption()) << "no channel pending: the first offered";

    // A file named for channel Z loaded with a one-channel setup: Z is not offered.
    GetParams().SetInputChannels(FRFParams::eCH1);
    handler->SetReviewChannel(2);
    handler->SetTraceViewOption(9);
    // With only CH1, option 7 for channel Z is not offered, so the handler takes option 5 and
    // ignores the earlier choice of 9.
    handler->InitTraceViewOption();
    EXPECT_EQ(5, handler->GetTraceViewOption());

    // Time views; the same mode again changes nothing.
    handler->SetViewMode(0);
    EXPECT_EQ(1, handler->GetTraceViewOption());
    handler->SetTraceViewOption(2);
    // Setting the same view mode again keeps the user's option 2 rather than going back to 1.
    handler->SetViewMode(0);
    EXPECT_EQ(2, handler->GetTraceViewOption());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}), Traces(*handler));
}

} // namespace
