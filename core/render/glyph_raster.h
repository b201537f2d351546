// Glyph outline coverage: turns one outline into anti-aliased coverage values, the
// absolute accumulated signed area per pixel capped at 1 (FreeType's smooth rasteriser).
#pragma once

#include <cstdint>
#include <vector>

#include "core/render/outline_font.h"

namespace bw {

// Coverage of one raster pixel per byte, 0..255, rows top to bottom.
struct CoverageRaster {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

// Rasterises `outline` into a width × height raster (y down): the outline point (x, y)
// lands at (origin_x + x × scale, origin_y − y × scale). Parts outside the raster are cut
// off without changing what falls inside. Leaves `out` all zero when the outline is empty.
void rasterize_outline(const GlyphOutline& outline, double scale, double origin_x, double origin_y,
                       int32_t width, int32_t height, CoverageRaster& out);

}  // namespace bw
