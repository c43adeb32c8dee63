/*
 * Turns a key script, one command per line, into ScriptCommand values. LoadKeyScript reads the
 * host file within a size limit and hands its text to ParseKeyScript. ParseKeyScript strips a
 * byte-order mark and carriage returns, cuts each line at '#', splits it into blank-separated
 * words and lets ParseLine check the command and its arguments. Parsing is all or nothing: the
 * first bad line stops it with its line number, and the caller's list is replaced only when every
 * line parsed.
 */
#include "KeyScript.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "KeypadKeys.h"

namespace QXFrontend {

namespace {

// Script files above 1 MiB are refused before their text is read.
constexpr std::uintmax_t kMaxScriptBytes = 1024 * 1024;
// The longest single wait, 86,400,000 ms, is one day.
constexpr long long kMaxWaitMs = 86'400'000;

const char* const kCommandList = "key, down, up, type, wait, power-cycle, card, battery, clock, free-space, shot, tree";
// The accepted card names; the first is used when card is given no name.
const char* const kCards[] = {"Storage Card", "SD Card", "Storage Kard"};

std::vector<std::string> Words(const std::string& line)
{
    // Splits on any run of whitespace, so blanks inside a card or volume name collapse: "SD
    // Card" comes back from Join as "SD Card".
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t to)
{
    std::string s;
    for (std::size_t i = from; i < to; ++i)
        s += (s.empty() ? "" : " ") + words[i];
    return s;
}

bool ToInt(const std::string& text, long long min, long long max, long long& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= min && value <= max;
}

// "YYYY-MM-DD HH:MM:SS" as milliseconds since 1970 (the time as written, no zone applied).
bool ToWallTime(const std::string& date, const std::string& time, std::int64_t& ms)
{
    long long y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The layout is fixed: a four-digit year, two-digit fields, and '-' and ':' in their places; a
    // single-digit month such as "7" is rejected.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 8 || time[2] != ':' || time[5] != ':')
        return false;
    // Per-field ranges are checked first; the year must lie from 1970 to 2099.
    if (!ToInt(date.substr(0, 4), 1970, 2099, y) || !ToInt(date.substr(5, 2), 1, 12, mo) || !ToInt(date.substr(8, 2), 1, 31, d) ||
        !ToInt(time.substr(0, 2), 0, 23, h) || !ToInt(time.substr(3, 2), 0, 59, mi) || !ToInt(time.substr(6, 2), 0, 59, s))
        return false;
    using namespace std::chrono;
    const year_month_day ymd{year{static_cast<int>(y)}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() rejects days the month lacks, such as day 31 of a 30-day month or day 29 of February in
    // a non-leap year.
    if (!ymd.ok())
        return false;
    const auto days = sys_days{ymd}.time_since_epoch().count();
    // Days since the epoch are widened to milliseconds and the time of day is added: one day and
    // one second past the epoch gives ((1*24+0)*60+0)*60000 + 1*1000 = 86,401,000.
    ms = ((static_cast<std::int64_t>(days) * 24 + h) * 60 + mi) * 60'000 + s * 1000;
    return true;
}

// One line's command; false with the reason.
bool ParseLine(const std::vector<std::string>& w, ScriptCommand& c, std::string& why)
{
    // w is never empty here, because ParseKeyScript skips lines without words.
    const std::string& cmd = w[0];
    const std::size_t n = w.size();
    // Shared by key, down and up: each takes exactly one key name, looked up with KeyFromName, and
    // the error tells a wrong word count from an unknown name.
    auto oneKey = [&](ScriptCommand::Kind kind) {
        c.kind = kind;
        UINT vk = 0;
        if (n != 2 || !KeyFromName(w[1], vk)) {
            why = n != 2 ? cmd + " takes one key name" : "unknown key \"" + w[1] + "\" (keys: " + KeyNameList() + ")";
            return false;
        }
        c.keys = {vk};
        return true;
    };
    if (cmd == "key")
        return oneKey(ScriptCommand::eKey);
    if (cmd == "down")
        return oneKey(ScriptCommand::eDown);
    if (cmd == "up")
        return oneKey(ScriptCommand::eUp);
    if (cmd == "type") {
        c.kind = ScriptCommand::eType;
        char bad = 0;
        if (n != 2) {
            why = "type takes one word of digits and dots";
            return false;
        }
        // KeysForText reports in bad the first character it cannot type, which the message quotes.
        if (!KeysForText(w[1], c.keys, bad)) {
            why = std::string("type cannot type '") + bad + "' (the keypad types digits and the dot)";
            return false;
        }
        return true;
    }
    if (cmd == "wait") {
        c.kind = ScriptCommand::eWait;
        long long ms = 0;
        if (n != 2 || !ToInt(w[1], 1, kMaxWaitMs, ms)) {
            why = "wait takes milliseconds from 1 to " + std::to_string(kMaxWaitMs);
            return false;
        }
        c.ms = static_cast<std::uint32_t>(ms);
        return true;
    }
    if (cmd == "power-cycle") {
        c.kind = ScriptCommand::ePowerCycle;
        if (n != 1) {
            why = "power-cycle takes nothing after it";
            return false;
        }
        return true;
    }
    if (cmd == "card") {
        // The card's name is optional and may span several words; without it the first entry of
        // kCards is used.
        if (n < 2 || (w[1] != "insert" && w[1] != "remove")) {
            why = "card takes insert or remove, then optionally the card's name";
            return false;
        }
        c.kind = w[1] == "insert" ? ScriptCommand::eCardInsert : ScriptCommand::eCardRemove;
        c.name = n > 2 ? Join(w, 2, n) : std::string(kCards[0]);
        // The joined name must match one entry of kCards exactly, including case.
        if (std::find(std::begin(kCards), std::end(kCards), c.name) == std::end(kCards)) {
            why = "no card \"" + c.name + "\" (cards: Storage Card, SD Card, Storage Kard)";
            return false;
        }
        return true;
    }
    if (cmd == "battery") {
        c.kind = ScriptCommand::eBattery;
        long long level = 0;
        if (n < 2 || n > 3 || !ToInt(w[1], 0, 100, level)) {
            why = "battery takes a level from 0 to 100, then optionally charging or discharging";
            return false;
        }
        c.level = static_cast<int>(level);
        // Without a third word c.state keeps the value ScriptCommand starts with.
        if (n == 3) {
            if (w[2] != "charging" && w[2] != "discharging") {
                why = "battery state \"" + w[2] + "\" is neither charging nor discharging";
                return false;
            }
            c.state = w[2] == "charging" ? 1 : 0;
        }
        return true;
    }
    if (cmd == "clock") {
        c.kind = ScriptCommand::eClock;
        if (n != 3 || !ToWallTime(w[1], w[2], c.value)) {
            why = "clock takes a date and time as YYYY-MM-DD HH:MM:SS";
            return false;
        }
        return true;
    }
    if (cmd == "free-space") {
        c.kind = ScriptCommand::eFreeSpace;
        long long bytes = 0;
        // The last word is bytes or off, and everything between the command and that word is the
        // volume name. So "free-space Internal Disk 0" gives name "Internal Disk" and value 0, and
        // at least three words are needed.
        if (n < 3 || (w[n - 1] != "off" && !ToInt(w[n - 1], 0, INT64_MAX, bytes))) {
            why = "free-space takes a volume name, then bytes or off";
            return false;
        }
        c.name = Join(w, 1, n - 1);
        // off is stored as -1, a value no byte count can take because counts start at 0.
        c.value = w[n - 1] == "off" ? -1 : bytes;
        return true;
    }
    if (cmd == "shot" || cmd == "tree") {
        c.kind = cmd == "shot" ? ScriptCommand::eShot : ScriptCommand::eTree;
        const std::string ext = cmd == "shot" ? ".png" : ".txt";
        // The name becomes a file in the output folder; IsPlainOutputName keeps it to a single
        // file name.
        if (n != 2 || !IsPlainOutputName(w[1], ext)) {
            why = cmd + " takes a plain file name ending in " + ext + " (no folders)";
            return false;
        }
        c.name = w[1];
        return true;
    }
    why = "unknown command \"" + cmd + "\" (commands: " + kCommandList + ")";
    return false;
}

} // namespace

bool IsPlainOutputName(const std::string& name, const std::string& extension)
{
    // A name needs at least one character before the extension and must not start with a dot.
    // "a.png" passes, while ".png" and ".x.png" fail; the extension match is case-sensitive.
    if (name.size() <= extension.size() || name[0] == '.' || name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    // Slashes, backslashes, colons and control characters are refused, so the name cannot contain
    // a folder or drive part.
    return std::none_of(name.begin(), name.end(), [](char ch) {
        return ch == '/' || ch == '\\' || ch == ':' || static_cast<unsigned char>(ch) < 0x20;
    });
}

bool ParseKeyScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error)
{
    std::vector<ScriptCommand> parsed;
    // Editors may start a UTF-8 file with a byte-order mark; it is no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    int lineNo = 0;
    // lineNo counts every line, blank and comment lines included, so errors name the line as an
    // editor numbers it.
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // The file is read in binary mode, so lines ending in CRLF lose their CR here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // '#' starts a comment anywhere on the line, so no argument can contain '#'.
        const std::string code = line.substr(0, line.find('#'));
        const std::vector<std::string> words = Words(code);
        if (words.empty())
            continue;
        ScriptCommand c;
        c.line = lineNo;
        // source keeps the whole line, comment included.
        c.source = line;
        std::string why;
        if (!ParseLine(words, c, why)) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        parsed.push_back(std::move(c));
    }
    // commands is replaced only here, after every line has parsed.
    commands = std::move(parsed);
    return true;
}

bool LoadKeyScript(const std::string& hostPath, std::vector<ScriptCommand>& commands, std::string& error)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(hostPath, ec);
    std::ifstream in(hostPath, std::ios::binary);
    // A missing or unreadable file is reported with the system's message when file_size failed,
    // otherwise with a plain one.
    if (ec || !in) {
        error = hostPath + ": cannot read the script: " + (ec ? ec.message() : std::string("cannot open it"));
        return false;
    }
    if (size > kMaxScriptBytes) {
        error = hostPath + ": the script is larger than 1 MiB";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Parse errors already start with "line N: "; the path is put in front of that.
    if (!ParseKeyScript(text.str(), commands, error)) {
        error = hostPath + ": " + error;
        return false;
    }
    return true;
}

} // namespace QXFrontend
