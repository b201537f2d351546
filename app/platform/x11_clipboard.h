// The CLIPBOARD selection on one display connection: notices when another program takes
// it over (XFixes, else by polling the owner) and reads its PNG image, large transfers
// (INCR) included. Used by the capture worker while the desktop's clipping tool runs.
#pragma once


#include "app/platform/x11_headers.h"
#include <cstdint>
#include <vector>

#include "core/base/result.h"

namespace bw::platform {

class X11Clipboard {
public:
    explicit X11Clipboard(Display* dpy);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // Starts watching; a change before this call does not count.
    Status watch();
    // Looks at one event taken from the queue by the session.
    void take(const XEvent& ev);
    // True once the clipboard got a new owner since watch().
    bool changed();
    // The bytes of the clipboard's "image/png"; fails when it offers none or does not answer.
    Result<std::vector<uint8_t>> read_png();

private:
    bool wait_event(int type, XEvent& out, int timeout_ms);

    Display* dpy_;
    Window window_ = 0;
    Atom clipboard_, targets_, png_, incr_, property_;
    int fixes_event_ = -1;  // XFixes event base, -1 without the extension
    Window owner_at_watch_ = 0;
    bool watching_ = false;
    bool changed_ = false;
};

}  // namespace bw::platform
