// The objects a layer can carry: a placed image, ink strokes, or a shape (arrow, rectangle,
// circle, straight line, polygon, text box), and the tool numbering they refer to.
// Rendering them is left to core/render.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/cow.h"
#include "core/base/pixel_buffer.h"
#include "core/model/style.h"

namespace bw {

// The toolbar's tools in order; the number is what the notebook file's tool names map to.
enum class Tool : uint8_t {
    Move = 0,
    Select = 1,
    Arrow = 2,
    Rectangle = 3,
    Circle = 4,
    Line = 5,
    Pen = 6,
    Polygon = 7,
    Gradient = 8,
    Text = 9,
    Eyedropper = 10,
    Eraser = 11,
};

// The tool's display text through `tr`; a value outside 1..11 gives "Mover".
std::string_view tool_name(Tool tool);

enum class PenKind : uint8_t { Pen, Marker, Pencil };

struct PointF {
    float x = 0, y = 0;
    bool operator==(const PointF&) const = default;
};

// An image as placed, before scaling and rotation, and how it is shown.
struct ImageObject {
    SharedPixels source;
    float w = 0, h = 0;  // shown size in page pixels
    float angle = 0;     // degrees, clockwise, about the centre
    // Resampling filter used when the pixels are rebuilt from `source`
    // (0 nearest, 1 bilinear, 2 bicubic, 3 Lanczos).
    uint8_t filter = 3;
};

struct StrokePoint {
    float x = 0, y = 0;  // relative to the stroke's `at`, on a 1/16-pixel grid
    float pressure = 1;  // 0..1
    bool operator==(const StrokePoint&) const = default;
};

// A stroke point's coordinate put on the 1/16-pixel grid its points lie on.
inline float stroke_grid(float v) { return std::round(v * 16.0f) / 16.0f; }

struct Stroke {
    std::vector<StrokePoint> points;  // never empty
    PenKind pen = PenKind::Pen;
    Rgba color{0, 0, 0, 255};
    float size = 8;  // pen diameter in pixels
    bool vary = false;
    std::optional<float> opacity;  // present only on eraser strokes: the erasing strength
    int64_t at_x = 0, at_y = 0;    // stroke origin in layer pixels

    bool is_eraser() const { return opacity.has_value(); }
    bool operator==(const Stroke&) const = default;
};

using StrokeList = std::vector<Stroke>;
// The strokes of an ink layer in drawing order, shared copy-on-write.
using InkObject = Cow<StrokeList>;

struct ShapeObject {
    Tool tool = Tool::Rectangle;
    PointF a, b;  // page coordinates, not normalised
    float angle = 0;
    std::string text;  // text boxes only; lines separated by '\n'
    Style style;
};

}  // namespace bw
