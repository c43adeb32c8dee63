/*
 * Parses the host options from the front of the command line into FrontendOptions and joins the
 * remaining words into the program's wide command line. Options are looked up in two tables:
 * path-valued ones as member pointers, and small integers with their allowed range and a store
 * function. The flags and --quit-after are handled inline. Parsing stops at "--" or at the first
 * word without a "--" prefix, and everything from there belongs to the program. After the loop,
 * option combinations are checked and the window default is applied.
 */
#include "FrontendOptions.h"

#include <charconv>
#include <utility>

#include "QXLibStr.h"

namespace QXFrontend {

namespace {

// from_chars must consume the whole text and the value must lie in [min, max]. For 1..8, "12"
// fails on range, "2x" fails because ptr stops before the end, and "+2" or " 2" fail because
// from_chars accepts neither a plus sign nor blanks.
bool ParseInt(const std::string& text, long long min, long long max, long long& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= min && value <= max;
}

// The options that take a text (a path).
std::string FrontendOptions::*FindTextOption(const std::string& name)
{
    // Each entry maps an option to the member that receives the following word; a repeated option
    // overwrites the earlier value.
    static const std::pair<const char*, std::string FrontendOptions::*> options[] = {
        {"--device-root", &FrontendOptions::deviceRoot}, {"--resources", &FrontendOptions::resources},
        {"--script", &FrontendOptions::script},          {"--out", &FrontendOptions::outDir},
        {"--scenario", &FrontendOptions::scenario},
    };
    for (const auto& [option, member] : options)
        if (name == option)
            return member;
    return nullptr;
}

// The options that take a small whole number.
struct IntOption {
    const char* name;
    int min, max;
    void (*store)(FrontendOptions&, int);
};

// Each option's accepted range, plus a captureless lambda (converted to a plain function pointer)
// that stores the value; the optional members become set only when their option appears.
const IntOption kIntOptions[] = {
    {"--scale", 1, 8, [](FrontendOptions& o, int v) { o.scale = v; }},
    {"--screen-mode", 1, 2, [](FrontendOptions& o, int v) { o.screenMode = v; }},
    {"--keymap", 1, 2, [](FrontendOptions& o, int v) { o.keymap = v; }},
    {"--platform-type", 0, 100, [](FrontendOptions& o, int v) { o.platformType = v; }},
    {"--model-type", 0, 100, [](FrontendOptions& o, int v) { o.modelType = v; }},
    {"--model-number", 0, 100, [](FrontendOptions& o, int v) { o.modelNumber = v; }},
};

const IntOption* FindIntOption(const std::string& name)
{
    for (const IntOption& o : kIntOptions)
        if (name == o.name)
            return &o;
    return nullptr;
}

} // namespace

bool ParseFrontendOptions(const std::vector<std::string>& args, FrontendOptions& out, std::string& error)
{
    // Reset first so nothing from an earlier use of out survives.
    out = FrontendOptions{};
    std::size_t i = 0;
    // The value after an option; false (with the message) when it is missing.
    auto value = [&](const std::string& option, std::string& v) {
        if (i + 1 >= args.size()) {
            error = option + " needs a value";
            return false;
        }
        v = args[++i];
        return true;
    };
    // Combines value and ParseInt; the message names the range, e.g. --scale 9 gives --scale: "9"
    // is not a whole number from 1 to 8.
    auto number = [&](const std::string& option, long long min, long long max, long long& n) {
        std::string v;
        if (!value(option, v))
            return false;
        if (!ParseInt(v, min, max, n)) {
            error = option + ": \"" + v + "\" is not a whole number from " + std::to_string(min) + " to " + std::to_string(max);
            return false;
        }
        return true;
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        long long n = 0;
        if (a == "--") {
            // The "--" itself is consumed and not passed on; break skips the loop's increment, so
            // i already points at the first program word.
            ++i;
            break;
        }
        // rfind at position 0 only tests for a "--" prefix, so a single-dash word or "/MemDB"
        // starts the program's words.
        if (a.rfind("--", 0) != 0)
            break; // the program's words start here
        if (a == "--help") {
            out.help = true;
        } else if (std::string FrontendOptions::*text = FindTextOption(a)) {
            if (!value(a, out.*text))
                return false;
        } else if (a == "--window") {
            out.window = true;
        } else if (a == "--alternative-hardware") {
            out.alternativeHardware = true;
        } else if (a == "--quit-after") {
            // Accepts 1 to 3,600,000 ms, that is up to one hour.
            if (!number(a, 1, 3'600'000, n))
                return false;
            out.quitAfterMs = static_cast<unsigned>(n);
        } else if (const IntOption* opt = FindIntOption(a)) {
            if (!number(a, opt->min, opt->max, n))
                return false;
            opt->store(out, static_cast<int>(n));
        } else {
            error = "unknown host option " + a + " (words for the program go after \"--\")";
            return false;
        }
    }
    for (; i < args.size(); ++i)
        out.programArgs.push_back(args[i]);
    // Checked after the whole loop, so the order of --script and --quit-after on the line does not
    // matter.
    if (!out.script.empty() && out.quitAfterMs) {
        error = "--quit-after is for a window without a script; the script ends the run itself";
        return false;
    }
    // Without a script the window is forced on, so IsHeadless holds exactly when a script is given
    // without --window.
    if (out.script.empty() && !out.window)
        out.window = true;
    return true;
}

bool JoinCommandLine(const std::vector<std::string>& words, std::wstring& line, std::string& error)
{
    line.clear();
    for (const std::string& w : words) {
        // A double quote is rejected rather than escaped; the check runs on the UTF-8 word before
        // conversion.
        if (w.find('"') != std::string::npos) {
            error = "the program's command line cannot hold a double quote: " + w;
            return false;
        }
        const std::wstring wide = QXLib::Str::FromUtf8(w).c_str();
        if (!line.empty())
            line += L' ';
        // Empty words and words with blanks or line breaks are quoted so each stays one word: {"a
        // b", "", "x"} becomes "a b" "" x.
        const bool quote = wide.empty() || wide.find_first_of(L" \t\r\n") != std::wstring::npos;
        line += quote ? L"\"" + wide + L"\"" : wide;
    }
    return true;
}

const char* FrontendUsage()
{
    // Returns one static literal that stays valid for the whole run; Run prints it after a parse
    // error and for --help.
    return "usage: PROGRAM [host options] [--] [program words]\n"
           "Host options:\n"
           "  --device-root DIR      folder that holds the instrument's volumes\n"
           "  --resources DIR        resource source folder installed into the device root\n"
           "  --script FILE          run headless, driven by a key script on the virtual clock\n"
           "  --window               show the window (with --script: play the script through it)\n"
           "  --quit-after MS        window without a script: end the program after MS ms\n"
           "  --out DIR              folder for the script's shots and tree dumps\n"
           "  --scale N              window pixels per screen pixel (1..8; default 2, or 1 to fit the screen)\n"
           "  --screen-mode N        1 (240 x 320) or 2 (640 x 480)\n"
           "  --keymap N             1 (four soft keys) or 2 (six soft keys)\n"
           "  --platform-type N  --model-type N  --model-number N  --alternative-hardware\n"
           "  --scenario FILE        scenario of the simulated instrument\n"
           "  --help                 this text\n"
           "Program words (the program's own command line, after the host options or \"--\";\n"
           "case ignored):\n"
           "  Offroute               frftool: the main menu starts its first item (the last\n"
           "                         measurement) at once\n"
           "  MemDB                  memory-usage debugging (the dialog library's memory flag)\n"
           "Window keys: F1-F6 soft keys, Shift, 0-9, arrows, Space = fire, Return = enter\n"
           "  (confirms a question or a text), Esc = escape (cancels a question or a text, leaves\n"
           "  help), '.' dot, '-' plus/minus, F7 power cycle, F8 card in/out, F12 or PrintScreen\n"
           "  print screen.\n";
}

} // namespace QXFrontend
