// close_request: asks an X window to close the way a window manager does when
// its close button is pressed, with a WM_DELETE_WINDOW message, and so only
// when the window lists that protocol. No window manager runs in the tests.
//
//   close_request WINDOW
//
// WINDOW is the window's id, as xdotool prints it. Exits 0 once the message is
// sent, 1 when the window does not take part in the protocol, 2 on bad input
// or without a display.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

bool takes_delete_requests(Display* display, Window window, Atom delete_window)
{
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(display, window, &protocols, &count) == 0) {
        return false;
    }
    bool found = false;
    for (int i = 0; i < count; ++i) {
        found = found || protocols[i] == delete_window;
    }
    XFree(protocols);
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: close_request WINDOW\n";
        return 2;
    }
    char* end = nullptr;
    const Window window = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0') {
        std::cerr << "close_request: '" << argv[1] << "' is not a window id\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "close_request: cannot open the display\n";
        return 2;
    }
    const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    if (!takes_delete_requests(display, window, delete_window)) {
        std::cout << "window " << argv[1] << " does not list WM_DELETE_WINDOW in WM_PROTOCOLS\n";
        XCloseDisplay(display);
        return 1;
    }
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(delete_window);
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &message);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
