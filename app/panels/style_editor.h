// The block of controls that edits one `Style` in place: the preset of a shape or text tool
// in the tool options, or the style of the selected shape or text. Which controls show
// depends on the kind the style belongs to (Seta, Retângulo, Círculo, Reta, Polígono,
// Texto). What a change means (an undo step, a saved preference) is the caller's business.
#pragma once

#include <cstdint>

#include "core/model/objects.h"

namespace bw {

// The editor for a style of `kind`; true when a control changed it in this frame. On entry
// the values its sliders cannot show are raised to their floor (`make_style_safe`).
bool style_editor(Tool kind, Style& style);

// Width, shaft and radius held at 1, 1 and 0, hatch width at 0.5, hatch gap at 2 (a value
// that is not a number counts as too small); the background radius is left alone.
void make_style_safe(Style& style);

// The text background radius the "Raio" slider shows: `bg_radius`, or when that is negative
// the automatic radius max(font size × 0.25, 3).
float shown_background_radius(const Style& style);

// A percentage of opacity as an alpha byte: round(percent ÷ 100 × 255), halves away from
// zero, held to 0..255.
uint8_t opacity_percent_to_alpha(float percent);

// --- The rows the editor is made of, each true when it changed the style.

bool text_emphasis_toggles(Style& style);
bool alignment_buttons(TextAlign& align);
bool arrow_head_choice(ArrowKind& kind);
bool line_end_choice(LineEnd& end);
bool polygon_kind_choice(PolyKind& kind);
bool fill_kind_choice(FillKind& fill);

}  // namespace bw
