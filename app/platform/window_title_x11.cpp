/*
 * Gives a window its title twice, first through SDL and then as UTF-8 properties written straight
 * to the X server.
 */
#include "app/platform/x11_headers.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "app/platform/window_title_x11.h"

namespace bw::platform {

void set_window_title_utf8(SDL_Window* window, const std::string& title) {
    SDL_SetWindowTitle(window, title.c_str());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // SDL needs the version filled in before this query; without an X11 window the SDL title
    // stands alone.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    const int length = static_cast<int>(title.size());
    // Format 8 makes the length a byte count, so "é" counts as 2.
    XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace, bytes,
                    length);
    XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_ICON_NAME", False), utf8, 8, PropModeReplace,
                    bytes, length);
    XFlush(display);
}

}  // namespace bw::platform
