/*
 * Builds the text that appending a log line inserts: the line with a CR LF before or after it, cut
 * at the first NUL, then rewritten so that each CR LF becomes one row break and stray breaks
 * become visible characters.
 */
#include "LogInsertion.h"

namespace {

constexpr std::u16string_view LineEnd = u"\r\n";

}  // namespace

std::u16string LogInsertion(std::u16string_view line, bool paneEndsWithBreak)
{
    std::u16string text;
    text.reserve(line.size() + 2 * LineEnd.size());
    if (paneEndsWithBreak) {
        text.append(line).append(LineEnd);
    } else {
        text.append(LineEnd).append(line);
        if (line.empty())
            text.append(LineEnd);
    }

    // The cut comes after the CR LF is added, so "ab\0c" after a break yields "ab" with no row
    // break.
    const std::size_t nul = text.find(u'\0');
    if (nul != std::u16string::npos)
        text.resize(nul);

    std::u16string rows;
    rows.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Only a CR directly followed by an LF makes a break; the LF is consumed with it.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            rows.push_back(LogRowBreak);
            ++i;
        } else if (c == u'\r') {
            rows.push_back(u'\u240D');
        } else if (c == u'\n') {
            rows.push_back(u'\u240A');
        } else if (c == u'\u2028' || c == u'\u2029' || c == u'\uFDD0' || c == u'\uFDD1') {
            rows.push_back(u'\uFFFD');
        } else {
            rows.push_back(c);
        }
    }
    return rows;
}
