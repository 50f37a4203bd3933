// A picture of an X window saved as PNG (through Qt's image writer).
// Xlib only in this header: whoever includes it and Qt includes Qt first,
// since Xlib's macros (Status, None, Bool) clash with Qt.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace xdesk {

enum class Picture {
    Saved,
    NoPixels,  // the server gave no image, or not one of 32 bits a pixel
    NotSaved,  // the file could not be written
};

// The window's pixels as the server has them (what covers the window shows
// black); the root window gives the whole screen.
Picture SavePicture(Display* display, Window window, const std::string& file);

}  // namespace xdesk
