// Showing the window's back buffer without giving it up: a frame drawn there stays there,
// so the next frame may draw only what changed over it (GLX_MESA_copy_sub_buffer).
#pragma once

struct SDL_Window;

namespace bw::platform {

// Copies the rectangle (x, y, w, h) of the back buffer (window pixels from the top left)
// to the window, leaving the back buffer as it is; false when the driver cannot (nothing is
// shown then).
bool show_back_buffer(SDL_Window* window, int x, int y, int w, int h);

}  // namespace bw::platform
