// The desktop session on X11: XRandR monitors, MIT-SHM (else XGetImage) screen grabs,
// the window list from the window manager's client list (or the tree under the root),
// Composite window grabs, the clipboard through XFixes and Escape through XInput 2.
#include "app/platform/x11_headers.h"
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "app/platform/desktop.h"
#include "app/platform/pixel_masks.h"
#include "app/platform/x11_clipboard.h"
#include "app/platform/x11_error_trap.h"

namespace bw::platform {

namespace {

// The one text for each way grab_window can fail, whichever step it was.
constexpr const char* kWindowCaptureFailed = "Capture window failed";

// A string of nothing but white space comes back empty, which is how app_name recognises a blank
// name.
std::string trim(std::string s) {
    const char* ws = " \t\r\n\v\f";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Latin-1 codes equal the Unicode code points, so bytes from 0x80 up become two UTF-8 bytes: 0xE9
// gives 0xC3 0xA9. The output can therefore grow past the reserved n bytes.
std::string latin1_to_utf8(const unsigned char* s, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Raw XI2 key presses of Escape on one connection, plus the key's state right now.
class EscapeKeys {
public:
    // Must run before the other methods. Each early return leaves raw_ false: take() then reports
    // nothing, while held_now() still works from the key code found first.
    void init(Display* dpy) {
        dpy_ = dpy;
        escape_ = XKeysymToKeycode(dpy, XK_Escape);
        int event, error;
        if (!XQueryExtension(dpy, "XInputExtension", &xi_opcode_, &event, &error)) return;
        // XInput 2 wants the client to announce the version it speaks before it uses any other
        // request; the server's version comes back in the same variables.
        int major = 2, minor = 0;
        if (XIQueryVersion(dpy, &major, &minor) != Success) return;
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {0};
        XISetMask(bits, XI_RawKeyPress);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        // A refused selection arrives as an X error, not as a return value, so the trap decides
        // whether raw_ is set. Raw events are selected on the root window, which makes them
        // independent of the focus.
        X11ErrorTrap trap(dpy);
        XISelectEvents(dpy, DefaultRootWindow(dpy), &mask, 1);
        raw_ = !trap.failed();
    }

    // Looks at one event taken from the queue; true when it was a raw Escape press.
    bool take(XEvent& ev) {
        // The extension's opcode is assigned by the server at run time, so a generic event is
        // matched against the one that init() looked up.
        if (!raw_ || ev.type != GenericEvent || ev.xcookie.extension != xi_opcode_) return false;
        bool hit = false;
        // The body of a cookie event has to be fetched separately and freed again, also when it
        // turns out to be another event type.
        if (XGetEventData(dpy_, &ev.xcookie)) {
            if (ev.xcookie.evtype == XI_RawKeyPress) {
                const auto* raw = static_cast<const XIRawEvent*>(ev.xcookie.data);
                hit = raw->detail == escape_;
            }
            XFreeEventData(dpy_, &ev.xcookie);
        }
        return hit;
    }

    // The server reports all 256 key codes as one bit each in 32 bytes: key code 9 is bit 1 of
    // byte 1. Key code 0 means that the keyboard has no Escape key.
    bool held_now() const {
        if (!escape_) return false;
        char keys[32];
        XQueryKeymap(dpy_, keys);
        return (keys[escape_ / 8] >> (escape_ % 8)) & 1;
    }

private:
    Display* dpy_ = nullptr;
    KeyCode escape_ = 0;
    int xi_opcode_ = -1;
    bool raw_ = false;
};

// Owns the connection it is given and closes it at the end. Having a queue of its own, it can
// discard the events that are not Escape.
class X11EscapeWatch final : public EscapeWatch {
public:
    explicit X11EscapeWatch(Display* dpy) : dpy_(dpy) { keys_.init(dpy); }
    ~X11EscapeWatch() override { XCloseDisplay(dpy_); }

    bool pressed() override {
        bool hit = false;
        while (XPending(dpy_)) {
            XEvent ev;
            XNextEvent(dpy_, &ev);
            // take() stands first so that it looks at each event even after a hit, and the or
            // keeps the earlier hit.
            hit = keys_.take(ev) || hit;
        }
        return hit || keys_.held_now();
    }

private:
    Display* dpy_;
    EscapeKeys keys_;
};

// The shared memory block that grab_shm reuses from one grab to the next. A null shmaddr means
// there is none, size is its capacity, and attached tells that the server has it mapped too.
struct ShmSegment {
    XShmSegmentInfo info{};
    size_t size = 0;
    bool attached = false;
};

// Owns the display connection, which the key watcher and the clipboard share. Both get their
// events from the one queue, so whatever pump() takes out must be offered to each of them.
class X11Desktop final : public DesktopSession {
public:
    explicit X11Desktop(Display* dpy) : dpy_(dpy) {
        screen_ = DefaultScreen(dpy_);
        root_ = RootWindow(dpy_, screen_);
        visual_ = DefaultVisual(dpy_, screen_);
        depth_ = DefaultDepth(dpy_, screen_);
        int major, minor;
        Bool pixmaps;
        // This only tells that the server knows the extension. Whether it can reach this machine's
        // memory shows at the first grab, and grab_rect clears the flag if that fails.
        use_shm_ = XShmQueryVersion(dpy_, &major, &minor, &pixmaps);
        int ev, err;
        if (XCompositeQueryExtension(dpy_, &ev, &err)) {
            // The version goes in as the one this program speaks and comes back as the one the
            // server supports.
            major = 0, minor = 2;
            XCompositeQueryVersion(dpy_, &major, &minor);
            composite_ = major > 0 || minor >= 2;  // NameWindowPixmap came with 0.2
        }
        keys_.init(dpy_);
    }

    // The segment and the clipboard still need the connection, so both go before it is closed.
    // Left to the member destructors, the clipboard would outlive the display it uses.
    ~X11Desktop() override {
        release_shm();
        clipboard_.reset();
        XCloseDisplay(dpy_);
    }

    Result<std::vector<Monitor>> monitors() override {
        std::vector<Monitor> out;
        int ev, err, major = 0, minor = 0;
        // XRRGetMonitors needs version 1.5, so an older extension is handled like a missing one.
        const bool randr = XRRQueryExtension(dpy_, &ev, &err) && XRRQueryVersion(dpy_, &major, &minor) &&
                           (major > 1 || (major == 1 && minor >= 5));
        if (!randr) {
            // Without XRandR the screen is one monitor.
            out.push_back({0, 0, static_cast<uint32_t>(DisplayWidth(dpy_, screen_)),
                           static_cast<uint32_t>(DisplayHeight(dpy_, screen_)), false, false});
            return out;
        }
        X11ErrorTrap trap(dpy_);
        const RROutput primary = XRRGetOutputPrimary(dpy_, root_);
        int n = 0;
        XRRMonitorInfo* info = XRRGetMonitors(dpy_, root_, True, &n);
        // The list is used only once no X error has been trapped; an error still frees whatever
        // was returned.
        if (trap.failed()) {
            if (info) XRRFreeMonitors(info);
            return fail(trap.error_text());
        }
        for (int i = 0; i < n; ++i) {
            Monitor m;
            m.x = info[i].x;
            m.y = info[i].y;
            m.width = static_cast<uint32_t>(std::max(info[i].width, 0));
            m.height = static_cast<uint32_t>(std::max(info[i].height, 0));
            m.primary = info[i].primary;
            // A primary of 0 means that the server names no such output, so it must not match
            // anything. One monitor can show several outputs, and one match is enough.
            for (int o = 0; o < info[i].noutput; ++o) m.primary_output |= primary != 0 && info[i].outputs[o] == primary;
            out.push_back(m);
        }
        if (info) XRRFreeMonitors(info);
        return out;
    }

    Result<PixelBuffer> grab_rect(int32_t x, int32_t y, uint32_t width, uint32_t height) override {
        // A rectangle partly off the screen is a BadMatch: cut it to the root first.
        const int64_t sw = DisplayWidth(dpy_, screen_), sh = DisplayHeight(dpy_, screen_);
        // With a screen 1920 wide, x = -100 and width = 300 give x0 = 0 and x1 = 200, so the
        // result is only 200 wide. The sums are made in 64 bits because x + width can exceed 32.
        const int64_t x0 = std::clamp<int64_t>(x, 0, sw), y0 = std::clamp<int64_t>(y, 0, sh);
        const int64_t x1 = std::clamp<int64_t>(int64_t{x} + width, 0, sw);
        const int64_t y1 = std::clamp<int64_t>(int64_t{y} + height, 0, sh);
        // Nothing of the rectangle is on the screen: that is an empty picture, not a failure.
        if (x1 <= x0 || y1 <= y0) return PixelBuffer();
        const auto w = static_cast<uint32_t>(x1 - x0), h = static_cast<uint32_t>(y1 - y0);
        if (use_shm_) {
            if (auto img = grab_shm(static_cast<int>(x0), static_cast<int>(y0), w, h)) return std::move(*img);
            use_shm_ = false;  // a remote server, or no shared memory: use the plain copy from now on
        }
        return grab_drawable(root_, visual_, static_cast<int>(x0), static_cast<int>(y0), w, h);
    }

    Result<std::vector<TopWindow>> windows() override {
        std::vector<Window> ids;
        // A client list that exists but is empty counts as an answer; the tree is searched only
        // when the list cannot be read.
        if (!client_list(ids)) find_clients_in_tree(ids);
        std::vector<TopWindow> out;
        out.reserve(ids.size());
        for (Window w : ids) {
            TopWindow t;
            // Windows that closed between the listing and the reading are left out.
            if (describe(w, t)) out.push_back(std::move(t));
        }
        return out;
    }

    Result<PixelBuffer> grab_window(uint32_t id) override {
        // The id names the program's own window. The picture is taken from its outermost ancestor
        // below the root, so that the manager's decorations are included.
        const Window frame = frame_of(id);
        if (!frame) return fail(kWindowCaptureFailed);
        XWindowAttributes attr;
        {
            // A minimised client is unmapped even where its manager keeps the frame shown.
            X11ErrorTrap trap(dpy_);
            XWindowAttributes client;
            if (!XGetWindowAttributes(dpy_, id, &client) || !XGetWindowAttributes(dpy_, frame, &attr) ||
                trap.failed() || client.map_state != IsViewable || attr.map_state != IsViewable)
                return fail(kWindowCaptureFailed);
        }
        // X gives a window's width without its border, while the composited pixmap includes it:
        // 800 with a border of 2 makes 804.
        const uint32_t w = static_cast<uint32_t>(attr.width + 2 * attr.border_width);
        const uint32_t h = static_cast<uint32_t>(attr.height + 2 * attr.border_width);
        if (composite_) {
            if (auto img = grab_composited(frame, attr.visual, w, h)) return std::move(*img);
        }
        // No Composite (or it gave nothing): what the screen shows of the window.
        int rx = 0, ry = 0;
        Window child;
        {
            X11ErrorTrap trap(dpy_);
            // The translated point is the corner inside the border, which is why the border width
            // is taken off again for the grab.
            XTranslateCoordinates(dpy_, frame, root_, 0, 0, &rx, &ry, &child);
            if (trap.failed()) return fail(kWindowCaptureFailed);
        }
        // This copies the screen, so windows lying on top show up in it, and parts beyond the
        // screen's edge are cut off, making the picture smaller than w x h.
        auto img = grab_rect(rx - attr.border_width, ry - attr.border_width, w, h);
        if (!img) return fail(kWindowCaptureFailed);
        return img;
    }

    Status watch_clipboard() override {
        // Created on first use, here or in read_clipboard_png, so a session that never touches the
        // clipboard has none.
        if (!clipboard_) clipboard_ = std::make_unique<X11Clipboard>(dpy_);
        return clipboard_->watch();
    }

    bool clipboard_changed() override {
        // The queued events have to reach the clipboard object before it is asked, or a change
        // still waiting in the queue would be missed.
        pump();
        return clipboard_ && clipboard_->changed();
    }

    Result<std::vector<uint8_t>> read_clipboard_png() override {
        if (!clipboard_) clipboard_ = std::make_unique<X11Clipboard>(dpy_);
        return clipboard_->read_png();
    }

    bool escape_pressed() override {
        // The queue holds presses of a key that is already up again; held_now() adds a key that is
        // still down.
        const bool hit = pump();
        return hit || keys_.held_now();
    }

private:
    // Takes every queued event; true when one was an Escape press.
    bool pump() {
        bool hit = false;
        while (XPending(dpy_)) {
            XEvent ev;
            XNextEvent(dpy_, &ev);
            // An event goes to the clipboard only if it was not an Escape press. Without a
            // clipboard object the rest is dropped.
            if (keys_.take(ev)) hit = true;
            else if (clipboard_) clipboard_->take(ev);
        }
        return hit;
    }

    std::optional<PixelBuffer> grab_shm(int x, int y, uint32_t w, uint32_t h) {
        // The image is created without data because the size of the segment depends on its
        // bytes_per_line, which Xlib works out here.
        XImage* img = XShmCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_.info, w, h);
        if (!img) return std::nullopt;
        const size_t need = static_cast<size_t>(img->bytes_per_line) * h;
        // The segment only grows: a smaller grab reuses the larger block, and a bigger one
        // replaces it.
        if (need > shm_.size && !alloc_shm(need)) {
            XDestroyImage(img);
            return std::nullopt;
        }
        // Set only after alloc_shm, which may have moved the segment to another address.
        img->data = shm_.info.shmaddr;
        img->obdata = reinterpret_cast<char*>(&shm_.info);
        std::optional<PixelBuffer> out;
        {
            X11ErrorTrap trap(dpy_);
            const Bool ok = XShmGetImage(dpy_, root_, img, x, y, AllPlanes);
            // convert() copies the pixels out, so the result does not depend on the segment that
            // the next grab overwrites.
            if (ok && !trap.failed()) out = convert(img, visual_, w, h);
        }
        img->data = nullptr;  // the segment stays for the next grab
        XDestroyImage(img);
        return out;
    }

    // Drops the old segment before making the new one. On each failure shm_ is left empty, so its
    // size is 0 and a later call would allocate again.
    bool alloc_shm(size_t size) {
        release_shm();
        const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (id < 0) return false;
        void* addr = shmat(id, nullptr, 0);
        // shmat reports failure as -1, not as null.
        if (addr == reinterpret_cast<void*>(-1)) {
            shmctl(id, IPC_RMID, nullptr);
            return false;
        }
        shm_.info.shmid = id;
        shm_.info.shmaddr = static_cast<char*>(addr);
        shm_.info.readOnly = False;
        bool ok;
        {
            X11ErrorTrap trap(dpy_);
            // A server that cannot map this memory, such as one on another machine, answers with
            // an X error, so the return value alone is not enough.
            ok = XShmAttach(dpy_, &shm_.info) && !trap.failed();
        }
        // Marked for removal now: it goes away with the last detach, even after a crash.
        shmctl(id, IPC_RMID, nullptr);
        // The server never attached, so only this side's mapping is undone. Clearing shm_ keeps
        // release_shm from unmapping the same address again.
        if (!ok) {
            shmdt(addr);
            shm_ = {};
            return false;
        }
        shm_.attached = true;
        shm_.size = size;
        return true;
    }

    // The server lets go first, then this process unmaps its side. Resetting shm_ makes a second
    // call, or one without a segment, do nothing.
    void release_shm() {
        if (shm_.attached) {
            X11ErrorTrap trap(dpy_);
            XShmDetach(dpy_, &shm_.info);
        }
        if (shm_.info.shmaddr) shmdt(shm_.info.shmaddr);
        shm_ = {};
    }

    // The plain copy through the connection, for the root as well as for a window's pixmap. The
    // visual is passed in because a window's may differ from the screen's default.
    Result<PixelBuffer> grab_drawable(Drawable d, Visual* visual, int x, int y, uint32_t w, uint32_t h) {
        X11ErrorTrap trap(dpy_);
        XImage* img = XGetImage(dpy_, d, x, y, w, h, AllPlanes, ZPixmap);
        if (!img || trap.failed()) {
            std::string why = trap.error_text();
            if (img) XDestroyImage(img);
            // XGetImage can return null without an X error; the fixed text then stands in for the
            // server's.
            return fail(why.empty() ? std::string("XGetImage failed") : why);
        }
        auto out = convert(img, visual, w, h);
        XDestroyImage(img);
        if (!out) return fail("unsupported pixel format");
        return std::move(*out);
    }

    // Copies an X image into tightly packed RGBA, w * h * 4 bytes. Rows in the image may be
    // padded, so their real length travels in the layout. The result is empty when masks_to_rgba
    // does not accept the layout.
    static std::optional<PixelBuffer> convert(const XImage* img, const Visual* visual, uint32_t w, uint32_t h) {
        PixelLayout layout;
        layout.bits_per_pixel = static_cast<uint32_t>(img->bits_per_pixel);
        layout.bytes_per_line = static_cast<uint32_t>(img->bytes_per_line);
        layout.msb_first = img->byte_order == MSBFirst;
        // A pixmap's image reports no masks; the visual has them.
        layout.red_mask = static_cast<uint32_t>(img->red_mask ? img->red_mask : visual->red_mask);
        layout.green_mask = static_cast<uint32_t>(img->green_mask ? img->green_mask : visual->green_mask);
        layout.blue_mask = static_cast<uint32_t>(img->blue_mask ? img->blue_mask : visual->blue_mask);
        PixelBuffer out(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4));
        if (!masks_to_rgba(reinterpret_cast<const uint8_t*>(img->data), layout, w, h, out.data.data()))
            return std::nullopt;
        return out;
    }

    // Copies the window from its off-screen pixmap, so windows above it do not show. It returns
    // nothing when redirecting, naming or copying fails, or when the picture stays blank;
    // grab_window then copies the screen instead.
    std::optional<PixelBuffer> grab_composited(Window frame, Visual* visual, uint32_t w, uint32_t h) {
        {
            X11ErrorTrap trap(dpy_);
            XCompositeRedirectWindow(dpy_, frame, CompositeRedirectAutomatic);
            if (trap.failed()) return std::nullopt;
        }
        std::optional<PixelBuffer> out;
        // Right after the redirect the window's own pixmap can still be empty until the
        // program repaints it: give it a moment, and a few more when it looks blank.
        for (int attempt = 0; attempt < 6 && !out; ++attempt) {
            // Six attempts wait 60 + 5 * 50 = 310 ms at most. A window that really is all black
            // uses up the whole time.
            std::this_thread::sleep_for(std::chrono::milliseconds(attempt == 0 ? 60 : 50));
            Pixmap pm = 0;
            {
                X11ErrorTrap trap(dpy_);
                // Named afresh for each attempt, since a name stays with the pixmap of that moment
                // and a resized window gets a new one.
                pm = XCompositeNameWindowPixmap(dpy_, frame);
                if (trap.failed()) break;  // unmapped meanwhile
            }
            auto img = grab_drawable(pm, visual, 0, 0, w, h);
            {
                X11ErrorTrap trap(dpy_);
                XFreePixmap(dpy_, pm);
            }
            // Tested only after the pixmap is freed. Leaving by break, not by return, makes sure
            // the redirect below is undone.
            if (!img) break;
            const auto& px = img->data;
            bool blank = true;
            // Only red, green and blue are looked at; an opaque black picture has non-zero alpha
            // and would otherwise never count as blank. The first coloured pixel ends the scan.
            for (size_t i = 0; i < px.size() && blank; i += 4) blank = !(px[i] | px[i + 1] | px[i + 2]);
            if (!blank) out = std::move(*img);
        }
        X11ErrorTrap trap(dpy_);
        // Pairs with the redirect at the top; without it the window would stay redirected for as
        // long as this connection is open.
        XCompositeUnredirectWindow(dpy_, frame, CompositeRedirectAutomatic);
        return out;
    }

    Atom atom(const char* name) { return XInternAtom(dpy_, name, False); }

    // A property as its 32-bit items (Xlib hands format-32 items over as C longs).
    std::optional<std::vector<unsigned long>> prop32(Window w, Atom prop, Atom type) {
        Atom actual;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        // The length is counted in 32-bit units, so at most 65536 items are read and a longer
        // property comes back cut.
        if (XGetWindowProperty(dpy_, w, prop, 0, 1 << 16, False, type, &actual, &format, &n, &after, &data) != Success)
            return std::nullopt;
        std::optional<std::vector<unsigned long>> out;
        // For a missing property or one of another type the call still succeeds, but with a
        // different actual type. So no value means missing or of the wrong kind, while an empty
        // vector means present without items.
        if (actual == type && format == 32) {
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            out.emplace(items, items + n);
        }
        if (data) XFree(data);
        return out;
    }

    // Any type is accepted because titles come in several encodings: UTF-8 is taken as it is,
    // STRING is Latin-1, and Xlib converts the others. The result is always UTF-8 apart from what
    // a program wrongly labels so itself.
    std::optional<std::string> prop_text(Window w, Atom prop) {
        Atom actual;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy_, w, prop, 0, 1 << 16, False, AnyPropertyType, &actual, &format, &n, &after,
                               &data) != Success)
            return std::nullopt;
        std::optional<std::string> out;
        if (data && format == 8) {
            if (actual == atom("UTF8_STRING")) {
                out = std::string(reinterpret_cast<const char*>(data), n);
            } else if (actual == XA_STRING) {
                out = latin1_to_utf8(data, n);
            } else {
                XTextProperty tp{data, actual, format, n};
                char** list = nullptr;
                int count = 0;
                // A positive result counts the characters that could not be converted, so it still
                // comes with usable text; only negative ones are errors. Of several strings the
                // first is taken.
                if (Xutf8TextPropertyToTextList(dpy_, &tp, &list, &count) >= Success && count > 0) out = list[0];
                if (list) XFreeStringList(list);
            }
        }
        if (data) XFree(data);
        return out;
    }

    bool client_list(std::vector<Window>& ids) {
        X11ErrorTrap trap(dpy_);
        auto list = prop32(root_, atom("_NET_CLIENT_LIST"), XA_WINDOW);
        if (!list || trap.failed()) return false;
        ids.assign(list->begin(), list->end());
        return true;
    }

    // The property's type has the same name as the property. Its presence alone marks a client
    // window, whatever state it holds.
    bool has_wm_state(Window w) {
        Atom wm_state = atom("WM_STATE");
        return prop32(w, wm_state, wm_state).has_value();
    }

    // Looks at the window itself, then at its children down to `depth` levels. XQueryTree lists
    // children from the bottom of the stack up, so counting down tries the topmost first. 0 means
    // none was found.
    Window client_below(Window w, int depth) {
        if (has_wm_state(w)) return w;
        if (depth == 0) return 0;
        Window root, parent, *kids = nullptr;
        unsigned n = 0;
        if (!XQueryTree(dpy_, w, &root, &parent, &kids, &n)) return 0;
        Window found = 0;
        for (unsigned i = n; i-- > 0 && !found;) found = client_below(kids[i], depth - 1);
        if (kids) XFree(kids);
        return found;
    }

    // Without a window manager's list: the windows marked WM_STATE below each child of the
    // root (a reparenting manager), or, with no manager at all, the shown children themselves.
    void find_clients_in_tree(std::vector<Window>& ids) {
        // Windows can close while the tree is walked, and Xlib's default handler ends the program
        // on an X error; the trap catches those errors instead.
        X11ErrorTrap trap(dpy_);
        Window root, parent, *kids = nullptr;
        unsigned n = 0;
        if (!XQueryTree(dpy_, root_, &root, &parent, &kids, &n)) return;
        for (unsigned i = 0; i < n; ++i) {
            if (Window c = client_below(kids[i], 3)) {
                ids.push_back(c);
                continue;
            }
            XWindowAttributes a;
            // Input-only windows have no pixels, and override-redirect ones are typically menus
            // and tooltips, so neither is listed.
            if (XGetWindowAttributes(dpy_, kids[i], &a) && a.c_class == InputOutput && !a.override_redirect &&
                a.map_state == IsViewable)
                ids.push_back(kids[i]);
        }
        if (kids) XFree(kids);
    }

    // Tries the window's class, then its instance name, then the process's comm and at last the
    // file name of its executable. Blank values are passed over, but the one chosen is returned
    // untrimmed.
    std::optional<std::string> app_name(Window w, std::optional<uint32_t> pid) {
        XClassHint hint{nullptr, nullptr};
        std::optional<std::string> name;
        if (XGetClassHint(dpy_, w, &hint)) {
            std::string cls = hint.res_class ? hint.res_class : "";
            std::string res = hint.res_name ? hint.res_name : "";
            if (!trim(cls).empty()) name = cls;
            else if (!trim(res).empty()) name = res;
            if (hint.res_class) XFree(hint.res_class);
            if (hint.res_name) XFree(hint.res_name);
        }
        if (name || !pid) return name;
        const std::string proc = "/proc/" + std::to_string(*pid);
        std::ifstream comm(proc + "/comm");
        std::string line;
        if (std::getline(comm, line) && !trim(line).empty()) return line;
        char buf[4096];
        // readlink does not add a null character, so the string is built from the returned length.
        const ssize_t n = readlink((proc + "/exe").c_str(), buf, sizeof buf - 1);
        if (n > 0) {
            std::string exe(buf, static_cast<size_t>(n));
            // "/usr/bin/foo" gives "foo". Without a slash, npos + 1 wraps to 0 and the whole text
            // is kept.
            return exe.substr(exe.find_last_of('/') + 1);
        }
        return std::nullopt;
    }

    // Reads what the list needs of one window; false when the window vanished meanwhile.
    bool describe(Window w, TopWindow& t) {
        X11ErrorTrap trap(dpy_);
        XWindowAttributes attr;
        // Without its attributes there is nothing to list, so this failure drops the window, while
        // a property missing below merely leaves its field unset.
        if (!XGetWindowAttributes(dpy_, w, &attr) || trap.failed()) return false;
        t.id = static_cast<uint32_t>(w);
        if (auto pid = prop32(w, atom("_NET_WM_PID"), XA_CARDINAL); pid && !pid->empty())
            t.pid = static_cast<uint32_t>((*pid)[0]);
        const Atom hidden = atom("_NET_WM_STATE_HIDDEN");
        // First of three signs of a minimised window. The later two can only set the flag, so any
        // one of them is enough.
        if (auto st = prop32(w, atom("_NET_WM_STATE"), XA_ATOM))
            t.minimised = std::find(st->begin(), st->end(), hidden) != st->end();
        const Atom wm_state = atom("WM_STATE");
        if (auto st = prop32(w, wm_state, wm_state); st && !st->empty() && (*st)[0] == IconicState)
            t.minimised = true;
        // A window that is not shown cannot be copied either.
        if (attr.map_state != IsViewable) t.minimised = true;
        // Comes after the pid is read, as app_name falls back on it.
        t.app_name = app_name(w, t.pid);
        // The newer property is preferred; WM_NAME serves programs that set only the old one.
        t.title = prop_text(w, atom("_NET_WM_NAME"));
        if (!t.title) t.title = prop_text(w, XA_WM_NAME);
        int rx = 0, ry = 0;
        Window child;
        if (XTranslateCoordinates(dpy_, w, root_, 0, 0, &rx, &ry, &child)) {
            WindowFrame f{rx, ry, static_cast<uint32_t>(attr.width), static_cast<uint32_t>(attr.height)};
            // The four extents come as left, right, top, bottom. A client at (100, 130) of 800 x
            // 600 with extents 4, 4, 30, 4 gets the frame (96, 100) of 808 x 634.
            if (auto ext = prop32(w, atom("_NET_FRAME_EXTENTS"), XA_CARDINAL); !ext || ext->size() != 4) {
                // No manager's frame: the window's own border is what shows around it.
                const auto b = static_cast<uint32_t>(std::max(attr.border_width, 0));
                f.x -= static_cast<int32_t>(b);
                f.y -= static_cast<int32_t>(b);
                f.width += 2 * b;
                f.height += 2 * b;
            } else {
                const auto left = static_cast<uint32_t>((*ext)[0]), right = static_cast<uint32_t>((*ext)[1]);
                const auto top = static_cast<uint32_t>((*ext)[2]), bottom = static_cast<uint32_t>((*ext)[3]);
                f.x -= static_cast<int32_t>(left);
                f.y -= static_cast<int32_t>(top);
                f.width += left + right;
                f.height += top + bottom;
            }
            t.frame = f;
        }
        // An X error during any of the reads means that the window most likely closed, so the
        // half-filled record is rejected.
        return !trap.failed();
    }

    // The child of the root that holds the window (its frame under a reparenting manager).
    Window frame_of(Window w) {
        // Climbs from parent to parent until the next one is the root. It returns 0 on an X error
        // or after 64 levels, so the walk ends even if the tree changes meanwhile.
        X11ErrorTrap trap(dpy_);
        for (int guard = 0; guard < 64; ++guard) {
            Window root, parent, *kids = nullptr;
            unsigned n = 0;
            if (!XQueryTree(dpy_, w, &root, &parent, &kids, &n) || trap.failed()) return 0;
            if (kids) XFree(kids);
            if (parent == root || parent == 0) return w;
            w = parent;
        }
        return 0;
    }

    // Owned: opened by open_desktop_session and closed in the destructor.
    Display* dpy_;
    int screen_ = 0;
    Window root_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 24;
    // Once cleared it stays cleared for the session.
    bool use_shm_ = false;
    bool composite_ = false;
    ShmSegment shm_;
    EscapeKeys keys_;
    std::unique_ptr<X11Clipboard> clipboard_;
};

}  // namespace

Result<std::unique_ptr<DesktopSession>> open_desktop_session() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return fail("cannot open the X display");
    // The session takes over the connection and closes it when destroyed.
    return std::unique_ptr<DesktopSession>(std::make_unique<X11Desktop>(dpy));
}

std::unique_ptr<EscapeWatch> watch_escape_key() {
    // A separate connection gives the watch its own event queue, so a session reading its events
    // takes none away from it.
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return nullptr;
    return std::make_unique<X11EscapeWatch>(dpy);
}

uint32_t own_process_id() { return static_cast<uint32_t>(getpid()); }

}  // namespace bw::platform
