#pragma once
// The host options of a program run on this machine, taken from the front of the command line
// by our own main before the rest goes to the program's WinMain as its command line.
//
//   --device-root DIR    the folder that holds the instrument's volumes
//   --resources DIR      the resource source folder installed into the device root
//   --script FILE        run headless: the key script drives the program on the virtual clock
//   --window             show the SDL window (the default without --script; with --script
//                        the script is played through the window on the real clock)
//   --quit-after MS      window without a script: end the program after MS milliseconds
//   --out DIR            where the script's shots and tree dumps go (default: current folder)
//   --scale N            window pixels per screen pixel (1..8; default: 2, or 1 when 2 does
//                        not fit the screen)
//   --screen-mode N      1 (240 x 320) or 2 (640 x 480)
//   --keymap N           1 (four soft keys) or 2 (six)
//   --platform-type N, --model-type N, --model-number N, --alternative-hardware
//   --scenario FILE      the simulated instrument's scenario (a host file)
//   --                   everything after it goes to the program
//
// Any other word starting with "--" is an error; the first word that is not a host option
// and all words after it go to the program ("Offroute", "/MemDB", ...).

#include <optional>
#include <string>
#include <vector>

namespace QXFrontend {

struct FrontendOptions {
    std::string deviceRoot;
    std::string resources;
    std::string script;
    bool window = false;
    std::optional<unsigned> quitAfterMs;
    std::string outDir;
    int scale = 0; // 0: the largest of 1 and 2 that fits the screen
    int screenMode = 2;
    int keymap = 2;
    std::optional<int> platformType;
    std::optional<int> modelType;
    std::optional<int> modelNumber;
    bool alternativeHardware = false;
    std::string scenario;
    bool help = false;
    // The program's words, in order.
    std::vector<std::string> programArgs;

    bool IsHeadless() const { return !script.empty() && !window; }
};

// Parses argv[1..]; false with a message naming the bad option.
bool ParseFrontendOptions(const std::vector<std::string>& args, FrontendOptions& out, std::string& error);

// The program's words as one command line: words with blanks are quoted; false when a word
// holds a double quote, which the program's parser cannot take.
bool JoinCommandLine(const std::vector<std::string>& words, std::wstring& line, std::string& error);

const char* FrontendUsage();

} // namespace QXFrontend
