#include "TextLayout.h"

#include <algorithm>

namespace QXGdi {

namespace {

// Removes the prefix marks of one line and finds the underlined character.
TextLine StripPrefixes(const std::wstring& in, bool keepPrefixes)
{
    TextLine line;
    if (keepPrefixes) {
        line.text = in;
        return line;
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == L'&') {
            if (i + 1 >= in.size())
                break; // a lone '&' at the end shows nothing
            if (in[i + 1] != L'&')
                line.underline = static_cast<int>(line.text.size());
            ++i;
        }
        line.text += in[i];
    }
    return line;
}

std::vector<std::wstring> SplitParagraphs(const std::wstring& text, bool singleLine)
{
    std::vector<std::wstring> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            if (singleLine)
                continue;
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            out.emplace_back();
            continue;
        }
        out.back() += (c == L'\t') ? L' ' : c;
    }
    return out;
}

bool IsBlank(wchar_t c) { return c == L' '; }

// Breaks one paragraph into lines no wider than the box, between words.
void BreakWords(const TextLine& para, int boxWidth, const MeasureFn& measure, std::vector<TextLine>& out)
{
    const std::wstring& s = para.text;
    std::size_t start = 0;
    bool first = true;
    while (first || start < s.size()) {
        first = false;
        // The longest run of whole words from start that fits.
        std::size_t end = start;   // end of the accepted words (exclusive, without blanks)
        std::size_t scan = start;
        while (scan < s.size()) {
            std::size_t wordEnd = scan;
            while (wordEnd < s.size() && IsBlank(s[wordEnd]))
                ++wordEnd;
            while (wordEnd < s.size() && !IsBlank(s[wordEnd]))
                ++wordEnd;
            const bool fits = measure(s.substr(start, wordEnd - start)) <= boxWidth;
            if (!fits && end > start)
                break;
            end = wordEnd;
            scan = wordEnd;
            if (!fits)
                break; // one word wider than the box: it keeps its own line
        }
        TextLine line;
        line.text = s.substr(start, end - start);
        if (para.underline >= static_cast<int>(start) && para.underline < static_cast<int>(end))
            line.underline = para.underline - static_cast<int>(start);
        line.width = measure(line.text);
        out.push_back(std::move(line));
        // The blanks at a break belong to neither line.
        start = end;
        while (start < s.size() && IsBlank(s[start]))
            ++start;
    }
}

// Cuts a line to the box, ending it with an ellipsis.
void EndEllipsis(TextLine& line, int boxWidth, const MeasureFn& measure)
{
    if (line.width <= boxWidth)
        return;
    std::wstring kept = line.text;
    while (!kept.empty()) {
        kept.pop_back();
        while (!kept.empty() && IsBlank(kept.back()))
            kept.pop_back();
        const std::wstring cut = kept + L'\u2026';
        const int width = measure(cut);
        if (width <= boxWidth || kept.empty()) {
            line.text = kept.empty() ? std::wstring(1, L'\u2026') : cut;
            line.width = measure(line.text);
            if (line.underline >= static_cast<int>(kept.size()))
                line.underline = -1;
            return;
        }
    }
}

} // namespace

TextLayout LayoutText(const std::wstring& text, UINT format, int boxWidth, const MeasureFn& measure)
{
    TextLayout layout;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const bool wordBreak = !singleLine && (format & DT_WORDBREAK) != 0;
    for (const std::wstring& p : SplitParagraphs(text, singleLine)) {
        TextLine para = StripPrefixes(p, (format & DT_NOPREFIX) != 0);
        if (wordBreak) {
            BreakWords(para, boxWidth, measure, layout.lines);
        } else {
            para.width = measure(para.text);
            layout.lines.push_back(std::move(para));
        }
    }
    if (format & DT_END_ELLIPSIS)
        for (TextLine& line : layout.lines)
            EndEllipsis(line, boxWidth, measure);
    for (const TextLine& line : layout.lines)
        layout.maxWidth = std::max(layout.maxWidth, line.width);
    return layout;
}

} // namespace QXGdi
