// Looking at and closing the windows of an X desktop without a window
// manager, for the programs that drive the real program from outside.
// Plain Xlib, no Qt.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace xdesk {

// The window's title: _NET_WM_NAME, else WM_NAME; empty when it has none.
std::string WindowTitle(Display* display, Window window);

// The top-level windows on the screen: the root's children that are mapped
// and can be drawn in. With no window manager there are no frames in between.
std::vector<Window> TopLevels(Display* display);

// The first top-level window with this title, or 0.
Window FindTopLevel(Display* display, const std::string& title);

// Asks the window to close the way a window manager's close button does
// (WM_DELETE_WINDOW), and waits until the X server has the request.
void CloseWindow(Display* display, Window window);

}  // namespace xdesk
