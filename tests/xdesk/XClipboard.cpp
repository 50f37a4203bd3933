/*
 * Reads the clipboard text the way a pasting client does. It creates a hidden 1x1 window and asks
 * the clipboard owner to convert CLIPBOARD to UTF8_STRING into a property on that window. It then
 * waits for SelectionNotify and reads the property, deleting it as it reads. When the owner
 * answers with INCR, the text arrives in pieces through PropertyNotify events. One deadline covers
 * the whole exchange, and the window is destroyed before returning.
 */
#include "XClipboard.h"

#include <X11/Xatom.h>

#include <chrono>
#include <thread>

namespace xdesk {
namespace {

// Waits for an event of the given type on the window; false after the deadline.
bool WaitFor(Display* display, Window window, int type, XEvent& event,
             std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Drains every pending event, and events of other types or windows are dropped, not
        // requeued.
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (event.type == type && event.xany.window == window)
                return true;
        }
        // The deadline is checked only once the queue is empty, so waiting polls every 10 ms.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Takes the property off the window: its bytes, or none when it is missing.
std::optional<std::string> TakeProperty(Display* display, Window window, Atom property, Atom& type)
{
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Passing True deletes the property after reading, which is what signals an INCR sender to put
    // up its next piece.
    if (XGetWindowProperty(display, window, property, 0, 0x1000000, True, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success)
        return std::nullopt;
    std::string bytes;
    if (data) {
        bytes.assign(reinterpret_cast<const char*>(data), count * static_cast<unsigned long>(format / 8));
        XFree(data);
    }
    return bytes;
}

}  // namespace

std::optional<std::string> ClipboardText(Display* display, int timeoutMs)
{
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom incremental = XInternAtom(display, "INCR", False);
    const Atom target = XInternAtom(display, "VEK_CLIPBOARD_TEXT", False);
    // With no owner there is nothing to convert, so no window is created.
    if (XGetSelectionOwner(display, clipboard) == None)
        return std::nullopt;

    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // PropertyChangeMask is needed for the INCR PropertyNotify events; SelectionNotify is sent to
    // the requestor without any mask.
    XSelectInput(display, window, PropertyChangeMask);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::optional<std::string> text;
    XEvent event{};
    XConvertSelection(display, clipboard, utf8, target, window, CurrentTime);
    // A property of None means the owner refused the conversion, and text stays none.
    if (WaitFor(display, window, SelectionNotify, event, deadline) && event.xselection.property != None) {
        Atom type = None;
        text = TakeProperty(display, window, target, type);
        // Under INCR the first value is only a size hint, and deleting it in TakeProperty started
        // the transfer.
        if (text && type == incremental) {
            // A large text comes in pieces, each announced by a new value of
            // the property, and ends with an empty piece.
            text = std::string();
            for (;;) {
                // Running out of time mid-transfer returns none rather than a truncated text.
                if (!WaitFor(display, window, PropertyNotify, event, deadline)) {
                    text.reset();
                    break;
                }
                // This skips the PropertyDelete notifications that our own reads cause.
                if (event.xproperty.atom != target || event.xproperty.state != PropertyNewValue)
                    continue;
                const std::optional<std::string> piece = TakeProperty(display, window, target, type);
                if (!piece || piece->empty())
                    break;
                *text += *piece;
            }
        }
    }
    XDestroyWindow(display, window);
    // Waits until the server has handled the destroy before returning.
    XSync(display, False);
    return text;
}

}  // namespace xdesk
