// The ICO export: one icon file holding the picture at 16, 32, 48 and 256 pixels, each a
// complete PNG image. Writing the bytes to disk is the caller's.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

// The file bytes: the icon directory (4 entries, 32 bits per pixel, 1 plane; 256 stored as 0)
// followed by the PNGs in the same order, the first at byte 70. Fails as icon_pngs does.
Result<std::vector<uint8_t>> write_ico(const PixelBuffer& picture);

}  // namespace bw
