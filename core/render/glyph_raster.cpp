#include "core/render/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cassert>
#include <cmath>
#include <limits>

namespace bw {
namespace {

// The rasteriser needs a library for its memory; one per thread keeps threads apart.
struct ThreadLibrary {
    FT_Library lib = nullptr;
    ThreadLibrary() {
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    ~ThreadLibrary() {
        if (lib) FT_Done_FreeType(lib);
    }
};

FT_Pos to_26_6(double v) {
    // Outline coordinates are 26.6 fixed point; far-away points are pinned (the raster is
    // clipped anyway, and FreeType works on 32-bit cell coordinates).
    const double f = std::round(v * 64.0);
    constexpr double kLimit = 1 << 28;
    return static_cast<FT_Pos>(f < -kLimit ? -kLimit : (f > kLimit ? kLimit : f));
}

}  // namespace

void rasterize_outline(const GlyphOutline& outline, double scale, double origin_x, double origin_y,
                       int32_t width, int32_t height, CoverageRaster& out) {
    assert(width >= 0 && height >= 0);
    out.width = width;
    out.height = height;
    out.coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (outline.empty() || width == 0 || height == 0) return;
    static thread_local ThreadLibrary library;
    if (!library.lib) return;

    // FreeType's bitmap has y pointing up from its bottom edge.
    std::vector<FT_Vector> points(outline.points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].x = to_26_6(origin_x + outline.points[i].x * scale);
        points[i].y = to_26_6(static_cast<double>(height) - origin_y + outline.points[i].y * scale);
    }
    std::vector<char> tags = outline.tags;
    std::vector<short> contours = outline.contour_ends;
    FT_Outline ft{};
    ft.n_points = static_cast<short>(points.size());
    ft.n_contours = static_cast<short>(contours.size());
    ft.points = points.data();
    ft.tags = reinterpret_cast<decltype(ft.tags)>(tags.data());
    ft.contours = contours.data();
    ft.flags = FT_OUTLINE_NONE;  // non-zero winding: overlapping contours stay at full coverage

    FT_Bitmap bitmap{};
    bitmap.rows = static_cast<unsigned>(height);
    bitmap.width = static_cast<unsigned>(width);
    bitmap.pitch = width;
    bitmap.buffer = out.coverage.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    // Positive pitch: the first row in memory is the top row of the bitmap.
    FT_Outline_Get_Bitmap(library.lib, &ft, &bitmap);
}

}  // namespace bw
