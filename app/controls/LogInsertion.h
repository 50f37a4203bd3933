// What appending one line puts at the end of the log pane's text. No Qt.
//
// The log is lines separated by CR LF. The pane holds it as rows (paragraphs);
// in what this returns a row break is U+2029, so that the pane can insert it
// in one piece. Only a CR LF pair breaks a row: a lone CR or LF is shown as
// its control picture, and the characters that the pane would otherwise take
// as row breaks (U+2028, U+2029, U+FDD0, U+FDD1) as U+FFFD.
#pragma once

#include <string>
#include <string_view>

inline constexpr char16_t LogRowBreak = u'\u2029';

// paneEndsWithBreak: the pane's text is empty or ends with a line end. Then
// the line and its CR LF go in; otherwise a CR LF first and then the line,
// and one more CR LF when the line is empty, so that the line begins a row of
// its own. The inserted text ends at its first NUL.
std::u16string LogInsertion(std::u16string_view line, bool paneEndsWithBreak);
