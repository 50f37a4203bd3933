// A test's hands and eyes on an X desktop without a window manager: finds
// top-level windows, counts them, saves pictures, clicks with the real X
// pointer and types on the real X keyboard (XTest), and closes a window the
// way a window manager's close button does (WM_DELETE_WINDOW).
//
//   x_hands wait WINDOW SECONDS    until WINDOW is on the screen
//   x_hands count                  the number of top-level windows on the screen
//   x_hands size WINDOW            "WIDTH HEIGHT" of WINDOW's client area
//   x_hands shot WINDOW FILE.png   a picture of WINDOW (what covers it shows black)
//   x_hands screen FILE.png        a picture of the whole screen
//   x_hands click WINDOW X Y       a left click at (X, Y) of WINDOW's client area
//   x_hands wheel WINDOW X Y N     N notches of the mouse wheel at (X, Y), away
//                                  from the user when N > 0, towards when N < 0
//   x_hands keys WINDOW KEY...     key presses: keysym names, "ctrl+a" for chords
//   x_hands type WINDOW TEXT       TEXT typed character by character
//   x_hands close WINDOW           WM_DELETE_WINDOW to WINDOW
//   x_hands clipboard              the clipboard's text, as a paste would take it
//
// WINDOW is a title, or "!TITLE" for any top-level window on the screen whose
// title is not TITLE (a box in front of the main window). keys and type give
// WINDOW the input focus first, as a window manager does for the window that
// the user works in. click, wheel, keys and type print the time at which the X
// server had the input, in seconds since the epoch (CLOCK_REALTIME).
//
// Exit status 0 on success, 1 when the window is not there or the server
// lacks what is needed, 2 on bad usage.
#include "XClipboard.h"
#include "XDesktop.h"
#include "XPicture.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

Window Find(Display* display, const std::string& selector)
{
    const bool other = !selector.empty() && selector.front() == '!';
    const std::string title = other ? selector.substr(1) : selector;
    for (const Window w : xdesk::TopLevels(display)) {
        if ((xdesk::WindowTitle(display, w) == title) != other)
            return w;
    }
    return 0;
}

void PrintNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("%lld.%06ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
}

int Shot(Display* display, Window window, const char* file)
{
    const xdesk::Picture result = xdesk::SavePicture(display, window, file);
    if (result == xdesk::Picture::NoPixels)
        std::fprintf(stderr, "x_hands: cannot read the window's pixels\n");
    return result == xdesk::Picture::Saved ? 0 : 1;
}

// X buttons: 1 the left, 4 and 5 the wheel turned away from and towards the user.
int Click(Display* display, Window window, int x, int y, unsigned button = 1, int times = 1)
{
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
    // A moment between the move and the press, as a hand takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (int i = 0; i < times; ++i) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        XSync(display, False);
        if (i + 1 < times)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    PrintNow();
    return 0;
}

// The input focus to the window, as a window manager gives it on a click.
void Focus(Display* display, Window window)
{
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// One key press and release with the modifiers held; false when the keyboard
// has no key for the symbol.
bool Stroke(Display* display, KeySym symbol, const std::vector<KeySym>& modifiers)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0)
        return false;
    std::vector<KeyCode> held;
    for (const KeySym m : modifiers)
        held.push_back(XKeysymToKeycode(display, m));
    // A symbol on the key's second level needs Shift.
    if (XkbKeycodeToKeysym(display, code, 0, 0) != symbol && XkbKeycodeToKeysym(display, code, 0, 1) == symbol)
        held.push_back(XKeysymToKeycode(display, XK_Shift_L));
    for (const KeyCode m : held)
        XTestFakeKeyEvent(display, m, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    for (auto m = held.rbegin(); m != held.rend(); ++m)
        XTestFakeKeyEvent(display, *m, False, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
}

// "Return", "a", "ctrl+a", "shift+Home".
bool Chord(Display* display, const std::string& chord)
{
    std::vector<KeySym> modifiers;
    std::string rest = chord;
    for (std::size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
        const std::string name = rest.substr(0, plus);
        if (name == "ctrl")
            modifiers.push_back(XK_Control_L);
        else if (name == "shift")
            modifiers.push_back(XK_Shift_L);
        else if (name == "alt")
            modifiers.push_back(XK_Alt_L);
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    const KeySym symbol = XStringToKeysym(rest.c_str());
    return symbol != NoSymbol && Stroke(display, symbol, modifiers);
}

bool Type(Display* display, const std::string& text)
{
    for (const unsigned char c : text) {
        // Printable Latin-1 characters are their own keysyms.
        if (c < 0x20 || c > 0x7E || !Stroke(display, static_cast<KeySym>(c), {}))
            return false;
    }
    return true;
}

int Usage()
{
    std::fputs("usage: x_hands wait WINDOW SECONDS | count | size WINDOW | shot WINDOW FILE | screen FILE |\n"
               "               click WINDOW X Y | wheel WINDOW X Y N | keys WINDOW KEY... | type WINDOW TEXT |\n"
               "               close WINDOW | clipboard\n",
               stderr);
    return 2;
}

int Run(Display* display, const std::vector<std::string>& args)
{
    const std::string& command = args[0];
    if (command == "count" && args.size() == 1) {
        std::printf("%zu\n", xdesk::TopLevels(display).size());
        return 0;
    }
    if (command == "clipboard" && args.size() == 1) {
        const std::optional<std::string> text = xdesk::ClipboardText(display);
        if (!text) {
            std::fputs("x_hands: nothing on the clipboard\n", stderr);
            return 1;
        }
        std::fwrite(text->data(), 1, text->size(), stdout);
        return 0;
    }
    if (command == "screen" && args.size() == 2)
        return Shot(display, DefaultRootWindow(display), args[1].c_str());
    if (args.size() < 2)
        return Usage();
    const std::string& selector = args[1];
    if (command == "wait" && args.size() == 3) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(args[2].c_str()));
        for (;;) {
            if (Find(display, selector))
                return 0;
            if (std::chrono::steady_clock::now() >= until)
                return 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    const bool known = (command == "size" && args.size() == 2) || (command == "shot" && args.size() == 3) ||
                       (command == "click" && args.size() == 4) || (command == "wheel" && args.size() == 5) ||
                       (command == "keys" && args.size() >= 3) ||
                       (command == "type" && args.size() == 3) || (command == "close" && args.size() == 2);
    if (!known)
        return Usage();
    const Window window = Find(display, selector);
    if (!window) {
        std::fprintf(stderr, "x_hands: no window \"%s\"\n", selector.c_str());
        return 1;
    }
    if (command == "size") {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        std::printf("%d %d\n", attributes.width, attributes.height);
        return 0;
    }
    if (command == "shot")
        return Shot(display, window, args[2].c_str());
    if (command == "close") {
        xdesk::CloseWindow(display, window);
        return 0;
    }

    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fputs("x_hands: the X server has no XTEST extension\n", stderr);
        return 1;
    }
    if (command == "click")
        return Click(display, window, std::atoi(args[2].c_str()), std::atoi(args[3].c_str()));
    if (command == "wheel") {
        const int notches = std::atoi(args[4].c_str());
        return Click(display, window, std::atoi(args[2].c_str()), std::atoi(args[3].c_str()), notches > 0 ? 4 : 5,
                     std::abs(notches));
    }
    Focus(display, window);
    if (command == "type") {
        if (!Type(display, args[2])) {
            std::fprintf(stderr, "x_hands: cannot type \"%s\"\n", args[2].c_str());
            return 1;
        }
    } else {
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (!Chord(display, args[i])) {
                std::fprintf(stderr, "x_hands: no key \"%s\"\n", args[i].c_str());
                return 1;
            }
        }
    }
    PrintNow();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("x_hands: no X display\n", stderr);
        return 1;
    }
    const int status = Run(display, std::vector<std::string>(argv + 1, argv + argc));
    XCloseDisplay(display);
    return status;
}
