// XInput 2 on SDL's own connection: the pen devices' motion and press events reach the
// program as SDL's window-system events, read in an event watch while their data is
// still there. Only slave devices are selected; a selection on the master devices would
// take the mouse buttons away from SDL.
#include "app/platform/x11_headers.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <vector>

#include "app/platform/pen_pressure.h"
#include "app/platform/x11_error_trap.h"

namespace bw::platform {

namespace {

// Announces XInput 2 on SDL's connection. The server refuses a client that names another
// version than the one it announced before (SDL announces its own), so the versions SDL
// may have chosen are tried in turn, each refusal caught.
bool announce_xi2(Display* dpy) {
    for (int minor : {2, 4, 3, 1, 0}) {
        int major = 2, got = minor;
        X11ErrorTrap trap(dpy);
        const int status = XIQueryVersion(dpy, &major, &got);
        if (!trap.failed() && status == Success && major >= 2) return true;
    }
    return false;
}

}  // namespace

struct PenPressureSource::Impl {
    Display* dpy = nullptr;
    Window window = 0;
    int xi_opcode = -1;
    Atom pressure_label = 0;
    PressureTracker tracker;
    PointerForces forces;
    bool watching = false;

    // Finds the pen devices and selects their events on the window.
    void select_devices() {
        tracker.clear();
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(dpy, XIAllDevices, &count);
        std::vector<int> pens;
        for (int i = 0; devices && i < count; ++i) {
            const XIDeviceInfo& d = devices[i];
            if (d.use != XISlavePointer && d.use != XIFloatingSlave) continue;
            for (int c = 0; c < d.num_classes; ++c) {
                if (d.classes[c]->type != XIValuatorClass) continue;
                const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(d.classes[c]);
                if (v->label != pressure_label) continue;
                tracker.add_device(d.deviceid, PressureAxis{v->number, v->min, v->max});
                pens.push_back(d.deviceid);
                break;
            }
        }
        if (devices) XIFreeDeviceInfo(devices);

        unsigned char motion[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(motion, XI_Motion);
        XISetMask(motion, XI_ButtonPress);
        unsigned char hierarchy[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(hierarchy, XI_HierarchyChanged);
        std::vector<XIEventMask> masks;
        for (int id : pens) masks.push_back(XIEventMask{id, static_cast<int>(sizeof motion), motion});
        // Tablets plugged in later are found again when the device list changes.
        masks.push_back(XIEventMask{XIAllDevices, static_cast<int>(sizeof hierarchy), hierarchy});
        X11ErrorTrap trap(dpy);
        XISelectEvents(dpy, window, masks.data(), static_cast<int>(masks.size()));
        XFlush(dpy);
    }

    void on_x_event(XEvent& ev) {
        XGenericEventCookie& cookie = ev.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != xi_opcode || !cookie.data) return;
        if (cookie.evtype == XI_HierarchyChanged) {
            select_devices();
            return;
        }
        if (cookie.evtype != XI_Motion && cookie.evtype != XI_ButtonPress) return;
        const auto* de = static_cast<const XIDeviceEvent*>(cookie.data);
        // The valuators are laid out as the device the event came from has them.
        const int device = tracker.has_device(de->sourceid) ? de->sourceid : de->deviceid;
        forces.pen_event(tracker.on_event(device, de->valuators.mask, de->valuators.mask_len, de->valuators.values));
    }

    static int watch(void* self, SDL_Event* ev) {
        auto* impl = static_cast<Impl*>(self);
        switch (ev->type) {
            case SDL_SYSWMEVENT:
                if (ev->syswm.msg && ev->syswm.msg->subsystem == SDL_SYSWM_X11)
                    impl->on_x_event(ev->syswm.msg->msg.x11.event);
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: impl->forces.pointer_event_queued(pointer_key(*ev)); break;
            default: break;
        }
        return 1;
    }
};

PenPressureSource::PenPressureSource(SDL_Window* window) : impl_(std::make_unique<Impl>()) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Impl& s = *impl_;
    s.dpy = info.info.x11.display;
    s.window = info.info.x11.window;
    int event = 0, error = 0;
    if (!XQueryExtension(s.dpy, "XInputExtension", &s.xi_opcode, &event, &error)) return;
    if (!announce_xi2(s.dpy)) return;
    s.pressure_label = XInternAtom(s.dpy, "Abs Pressure", False);
    s.select_devices();
    // SDL hands XInput's events on only as window-system events, with their data readable
    // during the push: the watch reads them then.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(&Impl::watch, impl_.get());
    s.watching = true;
}

PenPressureSource::~PenPressureSource() {
    if (impl_ && impl_->watching) SDL_DelEventWatch(&Impl::watch, impl_.get());
}

std::optional<float> PenPressureSource::pointer_force(const PointerKey& key) { return impl_->forces.take(key); }

PointerKey pointer_key(const SDL_Event& ev) {
    if (ev.type == SDL_MOUSEMOTION) return PointerKey{ev.type, ev.motion.timestamp, ev.motion.x, ev.motion.y};
    return PointerKey{ev.type, ev.button.timestamp, ev.button.x, ev.button.y};
}

}  // namespace bw::platform
