/*
 * Helpers to find and close top-level windows by title. TopLevels lists the root's viewable
 * InputOutput children, and FindTopLevel compares each one's WindowTitle with the wanted title.
 * CloseWindow sends WM_DELETE_WINDOW straight to the window. Every call queries the server afresh
 * and nothing is cached.
 */
#include "XDesktop.h"

#include <X11/Xatom.h>

#include <cstring>

namespace xdesk {

std::string WindowTitle(Display* display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    // When _NET_WM_NAME is missing, empty or not 8-bit, the loop falls through to WM_NAME.
    for (Atom property : {netName, static_cast<Atom>(XA_WM_NAME)}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success &&
            data) {
            // Count equals the number of bytes only for format 8; titles in any other format are
            // dropped on the next line.
            std::string title(reinterpret_cast<char*>(data), count);
            XFree(data);
            if (format == 8 && !title.empty())
                return title;
        }
    }
    return {};
}

std::vector<Window> TopLevels(Display* display)
{
    std::vector<Window> shown;
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // If the query fails, an empty list is returned.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count))
        return shown;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // Windows whose attributes cannot be read, unmapped windows and InputOnly windows are
        // skipped.
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.c_class == InputOutput)
            shown.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return shown;
}

Window FindTopLevel(Display* display, const std::string& title)
{
    // XQueryTree lists children bottom to top, so on a title tie the lowest window wins.
    for (const Window w : TopLevels(display)) {
        if (WindowTitle(display, w) == title)
            return w;
    }
    // 0 is the value of None, meaning no window.
    return 0;
}

void CloseWindow(Display* display, Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask and no propagation, the event goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

}  // namespace xdesk
