// GLX uses Xlib's `Status`, which the platform's X11 header takes away: GLX comes first.
#include <GL/glx.h>

#include "app/platform/x11_headers.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

#include "app/platform/back_buffer_x11.h"

namespace bw::platform {

bool show_back_buffer(SDL_Window* window, int x, int y, int w, int h) {
    using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    // Looked up once: whether the server and the driver offer it at all.
    static const CopySubBuffer copy = [display]() -> CopySubBuffer {
        const char* ext = glXQueryExtensionsString(display, DefaultScreen(display));
        if (!ext || !std::strstr(ext, "GLX_MESA_copy_sub_buffer")) return nullptr;
        return reinterpret_cast<CopySubBuffer>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }();
    if (!copy) return false;
    int win_w = 0, win_h = 0;
    SDL_GL_GetDrawableSize(window, &win_w, &win_h);
    copy(display, info.info.x11.window, x, win_h - (y + h), w, h);  // rows counted from the bottom
    return true;
}

}  // namespace bw::platform
