// The window icon, a 256 × 256 picture built into the program.
#pragma once

#include <optional>

#include "app/platform/window.h"

namespace bw {

// The built-in icon decoded to RGBA8, or nothing when it cannot be decoded.
std::optional<platform::WindowIcon> decode_window_icon();

}  // namespace bw
