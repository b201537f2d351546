#include "app/platform/x11_error_trap.h"

#include <mutex>
#include <unordered_map>

namespace bw::platform {

namespace {

// The handler is process-wide in Xlib; connections that have a trap open are listed here.
std::mutex g_mutex;
std::unordered_map<Display*, unsigned char> g_first_error;  // 0 = none yet
XErrorHandler g_previous = nullptr;

int trap_handler(Display* display, XErrorEvent* ev) {
    XErrorHandler previous = nullptr;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_first_error.find(display);
        if (it != g_first_error.end()) {
            if (it->second == 0) it->second = ev->error_code ? ev->error_code : 1;
            return 0;
        }
        previous = g_previous;
    }
    return previous ? previous(display, ev) : 0;
}

void install_handler() {
    // Someone (GTK) may have replaced the handler since the last trap: put ours back in
    // front and keep theirs for the connections we do not watch.
    XErrorHandler old = XSetErrorHandler(trap_handler);
    std::lock_guard lock(g_mutex);
    if (old != trap_handler) g_previous = old;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    install_handler();
    std::lock_guard lock(g_mutex);
    g_first_error[display_] = 0;
}

X11ErrorTrap::~X11ErrorTrap() {
    XSync(display_, False);
    std::lock_guard lock(g_mutex);
    g_first_error.erase(display_);
}

bool X11ErrorTrap::failed() {
    XSync(display_, False);
    std::lock_guard lock(g_mutex);
    first_code_ = g_first_error[display_];
    return first_code_ != 0;
}

std::string X11ErrorTrap::error_text() {
    if (!failed()) return {};
    char buf[256] = {0};
    XGetErrorText(display_, first_code_, buf, sizeof buf);
    return buf;
}

}  // namespace bw::platform
