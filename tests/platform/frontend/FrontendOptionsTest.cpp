// Host options and the program's command line.

#include <gtest/gtest.h>

#include "FrontendOptions.h"

using QXFrontend::FrontendOptions;
using QXFrontend::JoinCommandLine;
using QXFrontend::ParseFrontendOptions;

// Host options come first and end at the first word that is not one of theirs. That word and every
// word after it go to programArgs unparsed. With --script given and no --window, the run is
// headless. No platform type was given, so platformType stays empty while modelType holds 6.
TEST(FrontendOptions, HostOptionsThenTheProgramsWords)
{
    FrontendOptions o;
    std::string error;
    ASSERT_TRUE(ParseFrontendOptions({"--device-root", "/tmp/root", "--screen-mode", "1", "--keymap", "1", "--model-type", "6",
                                      "--alternative-hardware", "--script", "run.txt", "Offroute", "--not-ours", "MemDB"},
                                     o, error))
        << error;
    EXPECT_EQ("/tmp/root", o.deviceRoot);
    EXPECT_EQ(1, o.screenMode);
    EXPECT_EQ(1, o.keymap);
    ASSERT_TRUE(o.modelType);
    EXPECT_EQ(6, *o.modelType);
    EXPECT_FALSE(o.platformType);
    EXPECT_TRUE(o.alternativeHardware);
    EXPECT_TRUE(o.IsHeadless());
    // Everything from the first program word on is the program's, "--" words included.
    EXPECT_EQ((std::vector<std::string>{"Offroute", "--not-ours", "MemDB"}), o.programArgs);
}

// "--" ends the host options and is not kept itself. The words after it reach programArgs even
// when they spell host options, so script stays empty.
TEST(FrontendOptions, DoubleDashHandsTheRestToTheProgram)
{
    FrontendOptions o;
    std::string error;
    ASSERT_TRUE(ParseFrontendOptions({"--scale", "3", "--", "--script", "x"}, o, error)) << error;
    EXPECT_EQ(3, o.scale);
    EXPECT_TRUE(o.script.empty());
    EXPECT_EQ((std::vector<std::string>{"--script", "x"}), o.programArgs);
}

// The same o is parsed three times, and each assertion checks only what that call's words decide.
TEST(FrontendOptions, ModesFollowScriptAndWindow)
{
    FrontendOptions o;
    std::string error;
    ASSERT_TRUE(ParseFrontendOptions({}, o, error));
    EXPECT_TRUE(o.window); // no script: the window
    EXPECT_FALSE(o.IsHeadless());
    ASSERT_TRUE(ParseFrontendOptions({"--script", "s.txt", "--window"}, o, error));
    EXPECT_FALSE(o.IsHeadless()); // the script played through the window
    // --quit-after without --script is accepted and stores the milliseconds.
    ASSERT_TRUE(ParseFrontendOptions({"--quit-after", "500"}, o, error));
    ASSERT_TRUE(o.quitAfterMs);
    EXPECT_EQ(500u, *o.quitAfterMs);
}

// Each error only has to contain its message, so text around it does not fail the check. The last
// case shows options are judged together: --quit-after is refused once --script is also present.
TEST(FrontendOptions, BadOptionsAreRefusedWithTheirName)
{
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--screen-mode", "3"}, "--screen-mode: \"3\" is not a whole number from 1 to 2"},
        {{"--scale", "two"}, "--scale: \"two\" is not a whole number from 1 to 8"},
        {{"--keymap"}, "--keymap needs a value"},
        {{"--device-root"}, "--device-root needs a value"},
        {{"--colour", "blue"}, "unknown host option --colour"},
        {{"--script", "s.txt", "--quit-after", "100"}, "--quit-after is for a window without a script"},
    };
    for (const auto& c : cases) {
        FrontendOptions o;
        std::string error;
        EXPECT_FALSE(ParseFrontendOptions(c.args, o, error)) << c.message;
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
    }
}

// Words are joined with single blanks into a wide string, and a word holding a blank is wrapped in
// double quotes. A word that itself contains a double quote is refused with an error that says so.
// An empty list gives an empty line.
TEST(FrontendOptions, CommandLineQuotesWordsWithBlanksAndRefusesQuotes)
{
    std::wstring line;
    std::string error;
    ASSERT_TRUE(JoinCommandLine({"Offroute", "two words", "/MemDB"}, line, error));
    EXPECT_EQ(L"Offroute \"two words\" /MemDB", line);
    ASSERT_TRUE(JoinCommandLine({}, line, error));
    EXPECT_EQ(L"", line);
    EXPECT_FALSE(JoinCommandLine({"say\"what"}, line, error));
    EXPECT_NE(std::string::npos, error.find("double quote"));
}
