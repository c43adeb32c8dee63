// Key scripts: every command, comments, and clear errors for mistakes.

#include <gtest/gtest.h>

#include "KeyScript.h"
#include "KeypadKeys.h"
#include "QXKeypad.h"

using QXFrontend::ParseKeyScript;
using QXFrontend::ScriptCommand;

TEST(KeyScript, EveryCommand)
{
    const std::string text = "# start\r\n"
                             "key f1\n"
                             "\n"
                             "down Shift   # held\n"
                             "up shift\n"
                             "type 7.18\n"
                             "wait 1000\n"
                             "power-cycle\n"
                             "card remove\n"
                             "card insert SD Card\n"
                             "battery 20 charging\n"
                             "clock 2025-06-01 12:30:05\n"
                             "free-space Storage Card 4096\n"
                             "free-space Internal Disk off\n"
                             "shot screen.png\n"
                             "tree windows.txt\n";
    std::vector<ScriptCommand> c;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(text, c, error)) << error;
    ASSERT_EQ(14u, c.size());
    EXPECT_EQ(ScriptCommand::eKey, c[0].kind);
    EXPECT_EQ(2, c[0].line);
    EXPECT_EQ(std::vector<UINT>{VK_F1}, c[0].keys);
    EXPECT_EQ(ScriptCommand::eDown, c[1].kind);
    EXPECT_EQ(std::vector<UINT>{QXKeypad::kShift}, c[1].keys);
    EXPECT_EQ(ScriptCommand::eUp, c[2].kind);
    // type turns each character into a key, with '.' becoming the keypad's dot key.
    EXPECT_EQ((std::vector<UINT>{'7', QXKeypad::kDot, '1', '8'}), c[3].keys);
    EXPECT_EQ(1000u, c[4].ms);
    EXPECT_EQ(ScriptCommand::ePowerCycle, c[5].kind);
    // card remove with no name acts on "Storage Card".
    EXPECT_EQ(ScriptCommand::eCardRemove, c[6].kind);
    EXPECT_EQ("Storage Card", c[6].name);
    EXPECT_EQ(ScriptCommand::eCardInsert, c[7].kind);
    EXPECT_EQ("SD Card", c[7].name);
    EXPECT_EQ(20, c[8].level);
    // "charging" is stored as state 1.
    EXPECT_EQ(1, c[8].state);
    EXPECT_EQ(1748781005000LL, c[9].value); // 2025-06-01 12:30:05
    EXPECT_EQ("Storage Card", c[10].name);
    EXPECT_EQ(4096, c[10].value);
    // "off" for free-space is stored as -1.
    EXPECT_EQ(-1, c[11].value);
    EXPECT_EQ("screen.png", c[12].name);
    EXPECT_EQ(ScriptCommand::eTree, c[13].kind);
    EXPECT_EQ("windows.txt", c[13].name);
}

TEST(KeyScript, MistakesNameTheLineAndWhatIsWrong)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"kye F1", "unknown command \"kye\""},
        {"key F7", "unknown key \"F7\""},
        {"key", "key takes one key name"},
        {"key F1 F2", "key takes one key name"},
        {"type 12a", "type cannot type 'a'"},
        {"wait", "wait takes milliseconds"},
        {"wait 0", "wait takes milliseconds"},
        {"wait -5", "wait takes milliseconds"},
        {"wait 10s", "wait takes milliseconds"},
        {"power-cycle now", "power-cycle takes nothing"},
        {"card", "card takes insert or remove"},
        {"card insert Floppy", "no card \"Floppy\""},
        {"battery 101", "battery takes a level from 0 to 100"},
        {"battery 50 full", "battery state \"full\""},
        {"clock 2025-02-30 10:00:00", "clock takes a date and time"},
        {"clock 2025-06-01", "clock takes a date and time"},
        {"free-space 100", "free-space takes a volume name"},
        {"shot screen.bmp", "shot takes a plain file name ending in .png"},
        {"shot ../screen.png", "no folders"},
        {"tree sub/windows.txt", "no folders"},
        {"tree .txt", "tree takes a plain file name"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(ParseKeyScript(std::string("key F1\n") + c.line + "\n", commands, error)) << c.line;
        EXPECT_EQ(0u, error.find("line 2: ")) << error;
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.line << " -> " << error;
    }
}

// The vector starts with one default command. The failed parse leaves it as it was, with no
// partial "key F1" added. A successful parse of nothing but comments replaces it with an empty
// list.
TEST(KeyScript, AFailedParseKeepsNothing)
{
    std::vector<ScriptCommand> commands(1);
    std::string error;
    EXPECT_FALSE(ParseKeyScript("key F1\nnope\n", commands, error));
    EXPECT_EQ(1u, commands.size());
    EXPECT_TRUE(ParseKeyScript("# only comments\n\n", commands, error));
    EXPECT_TRUE(commands.empty());
}

TEST(KeyScript, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt)
{
    std::vector<ScriptCommand> commands;
    std::string error;
    // The UTF-8 byte order mark is skipped before the first command. Both the key and the recorded
    // source text come out without it.
    ASSERT_TRUE(ParseKeyScript("\xEF\xBB\xBFkey F1\nkey Fire\n", commands, error)) << error;
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ(VK_F1, commands[0].keys.at(0));
    EXPECT_EQ("key F1", commands[0].source);
}

TEST(KeyScript, KeyNamesRoundTrip)
{
    // Each name maps to a key and back to the same spelling, so NameOfKey gives these exact names.
    // Digit keys are named by the digit itself.
    for (const char* name : {"F1", "F6", "Shift", "Left", "Right", "Up", "Down", "Enter", "Esc", "Fire", "Dot", "PlusMinus", "PrintScreen", "0", "9"}) {
        UINT vk = 0;
        ASSERT_TRUE(QXFrontend::KeyFromName(name, vk)) << name;
        EXPECT_EQ(name, QXFrontend::NameOfKey(vk));
    }
    UINT vk = 0;
    // Lookup by name ignores case. A name the keypad lacks, such as F10, is refused.
    EXPECT_TRUE(QXFrontend::KeyFromName("fire", vk));
    EXPECT_EQ(QXKeypad::kFire, vk);
    EXPECT_FALSE(QXFrontend::KeyFromName("F10", vk));
}
