// The one door to the 2D rasteriser (cairo): an anti-aliased, premultiplied RGBA8 picture
// that paths are filled and stroked into, optionally clipped by another path. Cairo keeps
// its pixels as native-endian ARGB32; `take_rgba` turns them into R, G, B, A bytes, once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/style.h"
#include "core/render/vector_path.h"

namespace bw {

enum class LineCap : uint8_t { Butt, Round, Square };
enum class LineJoin : uint8_t { Miter, Round };

struct StrokeStyle {
    float width = 1;
    float miter_limit = 4;
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
};

class VectorCanvas {
public:
    // A transparent picture; width × 4 must fit an int (callers keep width ≤ 536,870,911).
    // Cairo draws nothing on a side above 32767 pixels: such a picture stays transparent
    // (pages are far smaller).
    VectorCanvas(uint32_t width, uint32_t height);
    ~VectorCanvas();
    VectorCanvas(const VectorCanvas&) = delete;
    VectorCanvas& operator=(const VectorCanvas&) = delete;

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }

    // Every later path is drawn moved by (dx, dy).
    void set_offset(double dx, double dy);
    // Fills with the non-zero rule, source-over, in the colour (straight alpha).
    void fill(const VecPath& path, Rgba color);
    void stroke(const VecPath& path, Rgba color, const StrokeStyle& style);
    // Limits drawing to the anti-aliased inside of the path (non-zero) until `reset_clip`.
    void clip(const VecPath& path);
    void reset_clip();

    // The picture as premultiplied R, G, B, A bytes, rows top to bottom; the canvas is
    // left empty.
    std::vector<uint8_t> take_rgba();

private:
    void add_path(const VecPath& path);
    void set_color(Rgba color);

    uint32_t width_, height_;
    double dx_ = 0, dy_ = 0;
    std::vector<uint8_t> pixels_;
    struct CairoState;
    std::unique_ptr<CairoState> cairo_;
};

}  // namespace bw
