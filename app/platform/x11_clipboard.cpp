/*
 * Watches the CLIPBOARD selection and fetches its PNG through a hidden window that receives both
 * the owner's answers and the change notices. Watching runs from watch() through take() to
 * changed(), while read_png() works without it and blocks in wait_event() for each answer. Both
 * paths draw on the same connection's event queue.
 */
#include "app/platform/x11_headers.h"
#include "app/platform/x11_clipboard.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "app/platform/x11_error_trap.h"

namespace bw::platform {

namespace {

// An owner that never answers must not hold the worker for long.
constexpr int kAnswerTimeoutMs = 3000;
// Far above any PNG of the largest image the program opens.
constexpr size_t kMaxClipboardBytes = size_t{1} << 30;

}  // namespace

X11Clipboard::X11Clipboard(Display* dpy) : dpy_(dpy) {
    clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
    targets_ = XInternAtom(dpy_, "TARGETS", False);
    png_ = XInternAtom(dpy_, "image/png", False);
    incr_ = XInternAtom(dpy_, "INCR", False);
    property_ = XInternAtom(dpy_, "BRUSHWRIGHT_CLIP", False);
    const Window root = DefaultRootWindow(dpy_);
    window_ = XCreateSimpleWindow(dpy_, root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy_, window_, PropertyChangeMask);
    int error;
    // The reset to -1 selects the polling path in changed().
    if (!XFixesQueryExtension(dpy_, &fixes_event_, &error)) fixes_event_ = -1;
}

X11Clipboard::~X11Clipboard() {
    if (window_) XDestroyWindow(dpy_, window_);
    // The connection stays open here, since it belongs to the caller; XSync waits until the server
    // has handled the destroy.
    XSync(dpy_, False);
}

Status X11Clipboard::watch() {
    X11ErrorTrap trap(dpy_);
    owner_at_watch_ = XGetSelectionOwner(dpy_, clipboard_);
    if (fixes_event_ >= 0) XFixesSelectSelectionInput(dpy_, window_, clipboard_, XFixesSetSelectionOwnerNotifyMask);
    if (trap.failed()) return fail(trap.error_text());
    watching_ = true;
    changed_ = false;
    return {};
}

void X11Clipboard::take(const XEvent& ev) {
    if (watching_ && fixes_event_ >= 0 && ev.type == fixes_event_ + XFixesSelectionNotify) {
        const auto& sn = reinterpret_cast<const XFixesSelectionNotifyEvent&>(ev);
        if (sn.selection == clipboard_) changed_ = true;
    }
}

// With XFixes the flag is set by take() alone, so queued events must be passed there first. Once
// true, it stays true until the next successful watch().
bool X11Clipboard::changed() {
    if (watching_ && fixes_event_ < 0 && XGetSelectionOwner(dpy_, clipboard_) != owner_at_watch_) changed_ = true;
    return changed_;
}

// Takes events off the queue until one fits, dropping the others. The owner stores its answer
// before sending SelectionNotify, so that store's PropertyNotify is used up here and is not
// mistaken for the first INCR piece.
bool X11Clipboard::wait_event(int type, XEvent& out, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        while (XPending(dpy_)) {
            XNextEvent(dpy_, &out);
            if (out.type == type && out.xany.window == window_) {
                // Our own deletions of the property also raise PropertyNotify, with state
                // PropertyDelete, and must not count as new data.
                if (type != PropertyNotify || (out.xproperty.atom == property_ && out.xproperty.state == PropertyNewValue))
                    return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd pfd{ConnectionNumber(dpy_), POLLIN, 0};
        // Sleeps at most 100 ms at a time, then looks at the queue and the deadline again.
        poll(&pfd, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
    }
}

Result<std::vector<uint8_t>> X11Clipboard::read_png() {
    if (XGetSelectionOwner(dpy_, clipboard_) == None) return fail("the clipboard is empty");
    auto convert = [&](Atom target, XEvent& ev) {
        // Clears any leftover, so that what is read later comes from this request. An owner that
        // refuses answers with property None.
        XDeleteProperty(dpy_, window_, property_);
        XConvertSelection(dpy_, clipboard_, target, property_, window_, CurrentTime);
        XFlush(dpy_);
        return wait_event(SelectionNotify, ev, kAnswerTimeoutMs) && ev.xselection.property != None;
    };
    auto read_prop = [&](bool remove, Atom& type, std::vector<uint8_t>& out) {
        Atom actual;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy_, window_, property_, 0, 0x1fffffff, remove ? True : False, AnyPropertyType,
                               &actual, &format, &n, &after, &data) != Success)
            return false;
        type = actual;
        // Xlib hands out format 32 items as longs, whatever their size: with 8-byte longs, 5 atoms
        // are 40 bytes, not 20.
        const size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
        if (data) out.insert(out.end(), data, data + n * unit);
        if (data) XFree(data);
        return true;
    };

    X11ErrorTrap trap(dpy_);
    XEvent ev;
    if (!convert(targets_, ev)) return fail("the clipboard owner did not answer");
    Atom type = None;
    std::vector<uint8_t> raw;
    if (!read_prop(true, type, raw)) return fail("the clipboard could not be read");
    bool has_png = false;
    for (size_t i = 0; i + sizeof(long) <= raw.size(); i += sizeof(long)) {
        long a;
        std::memcpy(&a, raw.data() + i, sizeof a);
        has_png |= static_cast<Atom>(a) == png_;
    }
    if (!has_png) return fail("the clipboard holds no image");

    if (!convert(png_, ev)) return fail("the clipboard owner did not answer");
    std::vector<uint8_t> bytes;
    // For an INCR answer this deletion also tells the owner to start sending.
    if (!read_prop(true, type, bytes)) return fail("the clipboard could not be read");
    if (type == incr_) {
        // Large data come in pieces: each deletion of the property asks for the next one,
        // and an empty piece ends the transfer.
        bytes.clear();
        for (;;) {
            if (!wait_event(PropertyNotify, ev, kAnswerTimeoutMs)) return fail("the clipboard transfer stopped");
            std::vector<uint8_t> piece;
            if (!read_prop(true, type, piece)) return fail("the clipboard could not be read");
            if (piece.empty()) break;
            // Tested before appending, so the total never passes the limit: exactly 1 GiB is
            // accepted, one byte more fails.
            if (bytes.size() + piece.size() > kMaxClipboardBytes) return fail("the clipboard image is too large");
            bytes.insert(bytes.end(), piece.begin(), piece.end());
        }
    }
    if (trap.failed()) return fail(trap.error_text());
    if (bytes.empty()) return fail("the clipboard holds no image");
    return bytes;
}

}  // namespace bw::platform
