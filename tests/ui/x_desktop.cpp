// A test's hands on an X desktop without a window manager: waits for a
// top-level window by its title, saves a picture of it, closes it the way a
// window manager's close button does (WM_DELETE_WINDOW).
//
//   x_desktop wait TITLE SECONDS
//   x_desktop shot TITLE FILE.png
//   x_desktop close TITLE
//
// Exit status 0 on success, 1 when the window is not there, 2 on bad usage.
#include "XDesktop.h"
#include "XPicture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

int Shot(Display* display, Window window, const char* file)
{
    const xdesk::Picture result = xdesk::SavePicture(display, window, file);
    if (result == xdesk::Picture::NoPixels)
        std::fprintf(stderr, "x_desktop: cannot read the window's pixels\n");
    return result == xdesk::Picture::Saved ? 0 : 1;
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
    int status = 2;
    if (command == "wait" && argc == 4) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
        status = 1;
        while (std::chrono::steady_clock::now() < until) {
            if (xdesk::FindTopLevel(display, title)) {
                status = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } else if ((command == "shot" && argc == 4) || (command == "close" && argc == 3)) {
        const Window window = xdesk::FindTopLevel(display, title);
        if (!window) {
            std::fprintf(stderr, "x_desktop: no window \"%s\"\n", title.c_str());
            status = 1;
        } else if (command == "shot") {
            status = Shot(display, window, argv[3]);
        } else {
            xdesk::CloseWindow(display, window);
            status = 0;
        }
    }
    XCloseDisplay(display);
    return status;
}
