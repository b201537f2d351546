// The colour widgets of every panel and dialog that edits a colour: the colour button with
// its picker popup, the labelled colour row (button, on-screen eyedropper, ten swatches) and
// the painted eyedropper icon. Each draws at the current Dear ImGui layout position once per
// frame and returns true when the user changed the colour in that frame; what a change means
// (an undo step, a saved preference) is the caller's business. They edit red, green and blue
// only: an alpha byte behind them is never read or written.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "app/widgets/picker_colour.h"
#include "core/model/style.h"

struct ImDrawList;
struct ImVec2;

namespace bw {

using RgbRef = std::span<uint8_t, 3>;

// A 36 × 18 button filled with the colour; a click opens (or closes) the picker below it.
// `id` tells buttons of one window apart (the picker's hue and saturation are kept per
// button). True when the picker changed the colour in this frame.
bool colour_picker_button(const char* id, RgbRef rgb);
inline bool colour_picker_button(const char* id, Rgba& colour) {
    return colour_picker_button(id, RgbRef(colour.data(), 3));
}

// The row "label, colour button, on-screen eyedropper" and below it the preset swatches.
// `label` is shown up to a "##" (the part after it only tells rows apart) and is already
// localised. True when the picker, a colour picked on the screen for this row or a swatch
// changed the colour in this frame.
bool colour_row(const char* label, RgbRef rgb);
inline bool colour_row(const char* label, Rgba& colour) { return colour_row(label, RgbRef(colour.data(), 3)); }

// Paints the eyedropper icon into the rectangle [min, max] in `colour` (a packed Dear ImGui
// colour). Designed on a grid of 20 scaled by the width alone; line widths stay in pixels.
void draw_eyedropper_icon(ImDrawList* draw, ImVec2 min, ImVec2 max, uint32_t colour);

// The swatches of the colour row, in order; all opaque.
inline constexpr std::array<Rgb, 10> kPresetColours{{
    {230, 30, 40}, {255, 140, 0}, {255, 220, 0}, {40, 170, 60}, {30, 120, 230},
    {140, 60, 200}, {255, 60, 170}, {0, 0, 0}, {128, 128, 128}, {255, 255, 255},
}};

// --- The pieces the widgets above are built of, each true when it changed the colour.

// The picker: saturation and value square, hue bar and code row. Its state is kept under
// `picker_id` in the current window's storage.
bool colour_picker_contents(uint32_t picker_id, RgbRef rgb);

// "RGB(r, g, b)" and the "#RRGGBB" field; a valid code typed into it rebuilds `state`.
bool colour_code_row(PickerHsva& state, uint32_t picker_id);

// The row's first line: label, colour button, the eyedropper's delivered colour and button.
bool colour_row_controls(const char* label, RgbRef rgb);

// The row's second line of swatches, wrapped to the available width.
bool colour_swatches(RgbRef rgb);

// The identity under which a row's on-screen eyedropper asks for and receives its colour:
// the row's scope combined with "eyedropper". Valid inside the row's ID scope (non-zero).
uint64_t row_eyedropper_id();

}  // namespace bw
