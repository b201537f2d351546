// The options of the selection tool, the freehand pen and the eraser, shown in the side
// panel while their tool is current. Every control writes straight into the setting it is
// given (fields of `AppState` and the preferences' `pen`, which the frame saves when they
// change); none takes an undo step or touches the document. The pure rules beside the
// widgets are what their tests check.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/settings/preferences.h"

namespace bw {

// --- Selection: shape (0 rectangular, 1 round, 2 lasso), mode (0 new, 1 add, 2 subtract)
// and the corner radius of rectangular selections in image pixels.

// The shape row (with the "Raio" slider for rectangles only; a negative radius becomes 0)
// and below it the mode row.
void selection_options(uint8_t& sel_shape, float& sel_radius, uint8_t& sel_mode, bool night_theme);

// --- Pen.

inline constexpr float kPenSizeMin = 1.0f, kPenSizeMax = 500.0f;

// A kind other than the current one takes its size and colour alpha (8 and 255, 28 and
// 120, 3 and 255) and keeps red, green and blue; the current kind changes nothing.
void choose_pen_kind(PenCfg& pen, PenKind kind);

// The weak hint under the kind row (Portuguese).
std::string_view pen_kind_hint(PenKind kind);

// The label of the variation check box (Portuguese); empty for the marker, which has none.
std::string_view pen_vary_label(PenKind kind);

// Kind row, hint, colour row and opacity, size slider (the size held to 1..500 first), the
// variation check box and the note on the "Linha" layer.
void pen_options(PenCfg& pen);

// --- Eraser.

// The label beside the mode button (Portuguese).
std::string_view eraser_mode_label(bool whole_objects);

// The 34 × 28 mode button and its label, the size slider (1..500, logarithmic) and the
// opacity slider (1..100 %).
void eraser_options(float& eraser_size, float& eraser_opacity, bool& eraser_objects, bool night_theme);

}  // namespace bw
