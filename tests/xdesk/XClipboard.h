// What a program on the X desktop has put on the clipboard (CLIPBOARD, as
// Ctrl+C puts it), read the way a pasting program asks for it. Plain Xlib.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace xdesk {

// The clipboard's text as UTF-8; none when no program owns the clipboard or
// the owner does not answer within timeoutMs.
std::optional<std::string> ClipboardText(Display* display, int timeoutMs = 5000);

}  // namespace xdesk
