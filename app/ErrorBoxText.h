// The text of the error box that shows a failure which left a timer step.
#pragma once

#include <string>

// The failure's message with a full stop appended, unless it already ends in
// a character at or below the full stop ('.', 0x2E) -- a closing parenthesis,
// for one, gets none.
std::string ErrorBoxText(std::string message);
