// The window's title as UTF-8 for the window manager. SDL converts titles through the
// locale's character set, and the program runs in the "C" locale, where a title with "—" or
// an accented file name cannot be converted and the window manager keeps the old one.
#pragma once

#include <string>

struct SDL_Window;

namespace bw::platform {

// Sets the title SDL's way, then the window's _NET_WM_NAME directly as UTF-8 (on X11).
void set_window_title_utf8(SDL_Window* window, const std::string& title);

}  // namespace bw::platform
