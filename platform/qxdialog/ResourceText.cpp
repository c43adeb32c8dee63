/*
 * Parses the two text resource formats, numbered strings and dialog templates, from UTF-8 into
 * tables, all or nothing: each parser builds a local table and assigns out only after every line
 * is accepted. Both split the text with Lines, skip blank lines and lines starting with '#', cut
 * each line into tab-separated fields with Fields, and check numbers with Number against fixed
 * ranges. A ParseFault shared by the helpers tracks the current 1-based line. On the first bad
 * field it writes a message starting "line N: " and can report N through badLine. A dialog line
 * opens a template, and the control lines after it are appended to that template.
 */
#include "ResourceText.h"

#include <charconv>
#include <climits>
#include <vector>

#include "CeMessages.h"
#include "QXLibStr.h"

namespace QXRes {

namespace {

// Ids run from 0 to 65535; control ids may also be -1.
constexpr long long kMaxId = 65535;
// x and y may go down to -16384, width and height only down to 0, so a right or bottom edge
// reaches at most 16384 + 16384 = 32768.
constexpr int kMaxPixels = 16384;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A byte-order mark at the very start is not text.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    // The <= keeps a last line after the final newline: "a\nb\n" gives "a", "b" and "", and empty
    // text gives one empty line, so numbering follows the newlines from 1.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // CRLF line ends lose the CR, so files with Windows line ends parse the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Only a '#' in the first column comments a line out; a line of spaces is not empty and gets
// parsed.
bool IsComment(const std::string& line) { return line.empty() || line[0] == '#'; }

// Splits off count-1 fields at tabs; the last field is the rest of the line.
bool Fields(const std::string& line, std::size_t count, std::vector<std::string>& out)
{
    out.clear();
    std::size_t start = 0;
    // With count 2, "12\ta\tb" gives "12" and "a\tb": tabs past the last split stay in the last
    // field. Too few tabs fails.
    while (out.size() + 1 < count) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos)
            return false;
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    out.push_back(line.substr(start));
    return true;
}

bool Number(const std::string& s, long long min, long long max, long long& out)
{
    const char* first = s.data();
    const char* last = s.data() + s.size();
    bool negative = false;
    // The sign is taken by hand because from_chars into an unsigned type does not accept '-'.
    if (first != last && *first == '-') {
        negative = true;
        ++first;
    }
    int base = 10;
    // The length test needs at least one digit after "0x"; a bare "0x" stays base 10 and fails at
    // the 'x'.
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
        base = 16;
        first += 2;
    }
    unsigned long long value = 0;
    if (first == last)
        return false;
    auto [ptr, ec] = std::from_chars(first, last, value, base);
    // The whole field must be digits, so "12a" or " 12" fail. Values above LLONG_MAX are refused
    // before the cast.
    if (ec != std::errc() || ptr != last || value > static_cast<unsigned long long>(LLONG_MAX))
        return false;
    // "-0x10" becomes -16 and must then lie within [min, max].
    const long long v = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    if (v < min || v > max)
        return false;
    out = v;
    return true;
}

std::wstring Unescape(const std::string& utf8)
{
    const std::wstring raw = QXLib::Str::FromUtf8(utf8).W();
    std::wstring out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A backslash at the very end, or before anything but n, r, t or a backslash, is kept as
        // it stands along with what follows.
        if (raw[i] == L'\\' && i + 1 < raw.size()) {
            const wchar_t n = raw[i + 1];
            const wchar_t mapped = n == L'n' ? L'\n' : n == L'r' ? L'\r' : n == L't' ? L'\t' : n == L'\\' ? L'\\' : 0;
            if (mapped) {
                out += mapped;
                ++i;
                continue;
            }
        }
        out += raw[i];
    }
    return out;
}

// extended marks names whose bits go into the extended style rather than the style.
struct StyleName {
    const char* name;
    DWORD value;
    bool extended;
};

// The style names a template may use.
const StyleName kStyleNames[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED, false}, {"WS_TABSTOP", WS_TABSTOP, false}, {"WS_GROUP", WS_GROUP, false},
    {"WS_BORDER", WS_BORDER, false}, {"WS_CAPTION", WS_CAPTION, false}, {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS, false},
    {"WS_DISABLED", WS_DISABLED, false}, {"WS_VISIBLE", WS_VISIBLE, false}, {"WS_CHILD", WS_CHILD, false},
    {"WS_POPUP", WS_POPUP, false}, {"WS_VSCROLL", WS_VSCROLL, false}, {"WS_SYSMENU", WS_SYSMENU, false},
    {"WS_EX_TOPMOST", WS_EX_TOPMOST, true}, {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT, true},
    {"DS_MODALFRAME", DS_MODALFRAME, false}, {"DS_CENTER", DS_CENTER, false}, {"DS_SETFONT", DS_SETFONT, false},
    {"SS_LEFT", SS_LEFT, false}, {"SS_CENTER", SS_CENTER, false}, {"SS_RIGHT", SS_RIGHT, false},
    {"SS_BITMAP", SS_BITMAP, false}, {"SS_NOPREFIX", SS_NOPREFIX, false}, {"SS_NOTIFY", SS_NOTIFY, false},
    {"SS_CENTERIMAGE", SS_CENTERIMAGE, false}, {"BS_PUSHBUTTON", BS_PUSHBUTTON, false},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON, false}, {"BS_OWNERDRAW", BS_OWNERDRAW, false}, {"ES_LEFT", ES_LEFT, false},
    {"ES_CENTER", ES_CENTER, false}, {"ES_RIGHT", ES_RIGHT, false}, {"ES_MULTILINE", ES_MULTILINE, false},
    {"ES_AUTOVSCROLL", ES_AUTOVSCROLL, false}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL, false},
    {"ES_READONLY", ES_READONLY, false},
};

// "WS_CHILD|WS_VISIBLE|0x80" -> style and extended style.
bool Style(const std::string& text, DWORD& style, DWORD& exStyle)
{
    style = 0;
    exStyle = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t bar = text.find('|', start);
        std::string token = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // Spaces around each part are trimmed, so "WS_CHILD | WS_VISIBLE" parses. Tabs never reach
        // here because fields are split at them.
        while (!token.empty() && token.front() == ' ')
            token.erase(0, 1);
        while (!token.empty() && token.back() == ' ')
            token.pop_back();
        long long value = 0;
        // Numbers OR into the plain style only. An empty part, from "WS_CHILD||0x1" or an empty
        // field, is neither a number nor a name and fails the whole style; "0" gives no style
        // bits.
        if (Number(token, 0, 0xFFFFFFFFLL, value)) {
            style |= static_cast<DWORD>(value);
        } else {
            const StyleName* found = nullptr;
            for (const StyleName& n : kStyleNames)
                if (token == n.name)
                    found = &n;
            if (!found)
                return false;
            (found->extended ? exStyle : style) |= found->value;
        }
        if (bar == std::string::npos)
            return true;
        start = bar + 1;
    }
}

// Where a parse stopped: the line for the caller, and the message.
struct ParseFault {
    // A reference to the caller's string, so a fault writes straight into it.
    std::string& error;
    std::size_t* badLine;
    // Callers set this before each line, so the helpers report the line being parsed.
    std::size_t line = 0;

    bool Line(const std::string& what)
    {
        error = "line " + std::to_string(line) + ": " + what;
        // Optional; the installer passes it to map a line of the joined text back to the part it
        // came from.
        if (badLine)
            *badLine = line;
        return false;
    }
    // A field that does not hold what it must: named, with its text.
    bool Field(const char* name, const std::string& value, const std::string& expected)
    {
        return Line(std::string(name) + " \"" + value + "\" is not " + expected);
    }
};

std::string NumberRange(long long min, long long max)
{
    return "a number from " + std::to_string(min) + " to " + std::to_string(max);
}

// x, y, width, height in fields[first..first+3] as a rectangle.
bool Rect(const std::vector<std::string>& f, std::size_t first, RECT& r, ParseFault& fault)
{
    static const char* const names[4] = {"x", "y", "width", "height"};
    long long v[4];
    for (int i = 0; i < 4; ++i) {
        const long long min = i < 2 ? -kMaxPixels : 0;
        const std::string& field = f[first + static_cast<std::size_t>(i)];
        if (!Number(field, min, kMaxPixels, v[i]))
            return fault.Field(names[i], field, NumberRange(min, kMaxPixels));
    }
    // The fields hold width and height, but the RECT holds right and bottom: x 10, y 20, width
    // 100, height 30 gives {10, 20, 110, 50}.
    r = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]), static_cast<LONG>(v[1] + v[3])};
    return true;
}

bool StyleField(const std::string& field, DWORD& style, DWORD& exStyle, ParseFault& fault)
{
    return Style(field, style, exStyle) ||
           fault.Field("style", field, "a \"|\" list of numbers and style names (WS_CHILD, SS_NOPREFIX, ...)");
}

} // namespace

bool ParseStringTable(const std::string& utf8, StringTable& out, std::string& error, std::size_t* badLine)
{
    StringTable table;
    const std::vector<std::string> lines = Lines(utf8);
    std::vector<std::string> f;
    ParseFault fault{error, badLine};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        fault.line = n + 1;
        if (IsComment(lines[n]))
            continue;
        long long id = 0;
        if (!Fields(lines[n], 2, f))
            return fault.Line("expected id<TAB>text");
        if (!Number(f[0], 0, kMaxId, id))
            return fault.Field("id", f[0], NumberRange(0, kMaxId));
        // A repeated id fails the whole file rather than replacing the earlier text.
        if (!table.emplace(static_cast<unsigned>(id), Unescape(f[1])).second)
            return fault.Line("string id " + f[0] + " defined twice");
    }
    out = std::move(table);
    return true;
}

bool ParseDialogTemplates(const std::string& utf8, DialogTable& out, std::string& error, std::size_t* badLine)
{
    DialogTable table;
    // Points into table; std::map keeps element addresses across inserts, so it stays valid as
    // more dialogs are added.
    Ce::DialogTemplate* current = nullptr;
    const std::vector<std::string> lines = Lines(utf8);
    std::vector<std::string> f;
    ParseFault fault{error, badLine};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        fault.line = n + 1;
        const std::string& line = lines[n];
        if (IsComment(line))
            continue;
        long long id = 0;
        // Only a lowercase "dialog" keyword followed by a tab opens a template; "control" lines
        // are matched the same way.
        if (line.rfind("dialog\t", 0) == 0) {
            Ce::DialogTemplate d;
            if (!Fields(line, 8, f))
                return fault.Line("expected dialog<TAB>id<TAB>x<TAB>y<TAB>width<TAB>height<TAB>style<TAB>caption");
            if (!Number(f[1], 0, kMaxId, id))
                return fault.Field("dialog id", f[1], NumberRange(0, kMaxId));
            if (!Rect(f, 2, d.rect, fault) || !StyleField(f[6], d.style, d.exStyle, fault))
                return false;
            d.id = static_cast<UINT>(id);
            d.caption = Unescape(f[7]);
            // The fields are all checked before the insert, so a faulty line adds nothing; only
            // duplicate ids are caught here.
            auto [it, added] = table.emplace(d.id, std::move(d));
            if (!added)
                return fault.Line("dialog id " + f[1] + " defined twice");
            current = &it->second;
        } else if (line.rfind("control\t", 0) == 0) {
            Ce::DialogControlTemplate c;
            // Controls belong to the most recent dialog line above them.
            if (!current)
                return fault.Line("control before any dialog");
            if (!Fields(line, 9, f))
                return fault.Line("expected control<TAB>id<TAB>class<TAB>x<TAB>y<TAB>width<TAB>height<TAB>style<TAB>text");
            // Only controls may use -1; dialog ids start at 0.
            if (!Number(f[1], -1, kMaxId, id))
                return fault.Field("control id", f[1], NumberRange(-1, kMaxId));
            // A class name is not checked against any known class; only an empty one is refused.
            if (f[2].empty())
                return fault.Line("the control's class is empty");
            if (!Rect(f, 3, c.rect, fault) || !StyleField(f[7], c.style, c.exStyle, fault))
                return false;
            c.id = static_cast<int>(id);
            // The class name is converted from UTF-8 with no escape handling, unlike the caption
            // and control text.
            c.className = QXLib::Str::FromUtf8(f[2]).W();
            c.text = Unescape(f[8]);
            current->controls.push_back(std::move(c));
        } else {
            return fault.Line("expected a dialog or control line");
        }
    }
    out = std::move(table);
    return true;
}

} // namespace QXRes
