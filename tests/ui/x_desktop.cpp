// A test's hands on an X desktop without a window manager: waits for a
// top-level window by its title, saves a picture of it, closes it the way a
// window manager's close button does (WM_DELETE_WINDOW).
//
//   x_desktop wait TITLE SECONDS
//   x_desktop shot TITLE FILE.png
//   x_desktop close TITLE
//
// Exit status 0 on success, 1 when the window is not there, 2 on bad usage.
// Qt before Xlib, whose macros (Status, None, Bool) would clash with it.
#include <QImage>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::string WindowTitle(Display* display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    for (Atom property : {netName, static_cast<Atom>(XA_WM_NAME)}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success &&
            data) {
            std::string title(reinterpret_cast<char*>(data), count);
            XFree(data);
            if (format == 8 && !title.empty())
                return title;
        }
    }
    return {};
}

// A viewable window with this title, searched from the root down.
Window FindWindow(Display* display, Window parent, const std::string& title)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            WindowTitle(display, children[i]) == title)
            found = children[i];
        else
            found = FindWindow(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

int Shot(Display* display, Window window, const char* file)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image || image->bits_per_pixel != 32) {
        std::fprintf(stderr, "x_desktop: cannot read the window's pixels\n");
        return 1;
    }
    const QImage picture(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                         image->bytes_per_line, QImage::Format_RGB32);
    const bool saved = picture.copy().save(QString::fromLocal8Bit(file), "PNG");
    XDestroyImage(image);
    return saved ? 0 : 1;
}

int Close(Display* display, Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: x_desktop wait TITLE SECONDS | shot TITLE FILE | close TITLE\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("x_desktop: no X display\n", stderr);
        return 1;
    }
    const std::string command = argv[1];
    const std::string title = argv[2];
    const Window root = DefaultRootWindow(display);
    int status = 2;
    if (command == "wait" && argc == 4) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
        status = 1;
        while (std::chrono::steady_clock::now() < until) {
            if (FindWindow(display, root, title)) {
                status = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } else if ((command == "shot" && argc == 4) || (command == "close" && argc == 3)) {
        const Window window = FindWindow(display, root, title);
        if (!window) {
            std::fprintf(stderr, "x_desktop: no window \"%s\"\n", title.c_str());
            status = 1;
        } else {
            status = command == "shot" ? Shot(display, window, argv[3]) : Close(display, window);
        }
    }
    XCloseDisplay(display);
    return status;
}
