// Small widgets shared by the side panel, the dialogs and the toolbar: headings, the opacity slider
// of a colour, the gradient direction dial, the tool icons, the corner-radius limits of
// the selected object and the square icon button of the selection options. None keeps
// state between frames; sizes are in interface points. The pure rules beside each widget
// are what its tests check.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/model/objects.h"

struct ImDrawList;

namespace bw {

// --- Headings: a line of text in the heading face (the body font when the atlas has none).

void heading_text(const char* text);

// --- Opacity slider: 0..100 % of a colour's alpha, suffix "% opaca".

float alpha_to_percent(uint8_t alpha);
// round(percent × 2.55) held to 0..255.
uint8_t percent_to_alpha(float percent);
// True in the frame the alpha changed; the colour channels stay.
bool opacity_slider(Rgba& colour);

// --- Gradient direction dial: 52 × 52, previewing the blend and turned by dragging.

inline constexpr float kDialSize = 52.0f;
// The colour of preview cell (row, col) of the 13 × 13 grid.
Rgba dial_cell_colour(Rgba c1, Rgba c2, float angle, float mid_percent, int row, int col);
// The angle (0..360, whole degrees or with Shift steps of 15) the pointer at `offset`
// from the dial's centre points to; nothing within 3 points of the centre.
std::optional<float> dial_angle_at(PointF offset, bool shift);
void gradient_direction_dial(Rgba c1, Rgba c2, float& angle, float mid_percent);

// --- Tool icons, drawn into a box of 26.4 × 18 at `min` in `colour`.

void paint_tool_icon(ImDrawList* draw, PointF min, Rgba colour, Tool tool);

// --- Corner-radius limits of the selected object, read back by the style editor in the
// same frame (500 when none was set).

struct RadiusLimits {
    float rect = 500.0f;  // a rectangle's corners
    float text = 500.0f;  // a text box's background corners
    bool operator==(const RadiusLimits&) const = default;
};
RadiusLimits radius_limits(const ShapeObject& object);
void set_radius_limits(const ShapeObject& object);
// Both limits back to 500, before the properties of a layer are drawn.
void reset_radius_limits();
float radius_limit_rect();
float radius_limit_text();

// --- Square icon button (30 × 30) with glyph 0..5: rectangle, circle, lasso, rectangle,
// "+", "−"; true when clicked.

bool icon_choice_button(bool selected, uint8_t glyph, std::string_view hint, bool night_theme);

}  // namespace bw
