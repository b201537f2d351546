// Catches the protocol errors of a group of Xlib calls on one connection, so that a
// window that vanished or a rectangle off the screen becomes a failure text instead of
// Xlib's default handler ending the process. Errors of other connections go on to the
// handler that was installed before ours (GDK's, for example).
#pragma once


#include "app/platform/x11_headers.h"
#include <string>

namespace bw::platform {

class X11ErrorTrap {
public:
    // Syncs the connection so that earlier requests are not blamed on this group.
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Syncs and tells whether any request since the trap began failed.
    bool failed();
    // The first error's text ("BadWindow (invalid Window parameter)"), empty without one.
    std::string error_text();

private:
    Display* display_;
    unsigned char first_code_ = 0;
};

}  // namespace bw::platform
