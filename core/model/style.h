// The style record of a shape or text box, shared by the renderer, the notebook file and
// the preferences file (whose style presets use the same keys and defaults).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace bw {

using Rgba = std::array<uint8_t, 4>;  // red, green, blue, alpha; straight alpha

enum class FillKind : uint8_t { None, Solid, Hatch };
enum class PolyKind : uint8_t { Triangle, Pentagon, Hexagon, Star };
enum class ArrowKind : uint8_t { Open, Solid, Hollow };
enum class TextAlign : uint8_t { Left, Center, Right, Justify };
enum class LineEnd : uint8_t { Round, Square, Point };

// Fields in file order; the defaults are those a missing key takes.
struct Style {
    Rgba stroke{230, 30, 40, 255};
    float width = 4.0f;
    FillKind fill = FillKind::None;
    Rgba fill_color{255, 220, 0, 110};
    bool two_heads = false;
    bool square = false;
    bool ellipse = false;  // kept and written unchanged; drawing ignores it
    PolyKind poly = PolyKind::Star;
    std::string font;
    float font_size = 28.0f;
    ArrowKind arrow_kind = ArrowKind::Solid;
    float shaft = 16.0f;
    float hatch_width = 2.0f;
    float hatch_gap = 10.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TextAlign align = TextAlign::Left;
    float radius = 0.0f;
    float bg_radius = -1.0f;  // negative: automatic
    LineEnd line_end = LineEnd::Round;

    bool operator==(const Style&) const = default;
};

}  // namespace bw
