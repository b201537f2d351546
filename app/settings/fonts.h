// The interface font: the built-in face, rasterised by FreeType, with the glyphs the
// interface texts use; arrows, which the built-in face lacks, come from a system face.
#pragma once

struct ImFont;
struct ImFontAtlas;

namespace bw {

// Dear ImGui's own default text size, before the interface's reduction.
inline constexpr float kToolkitTextSize = 13.0f;

// The interface's smaller text: sizes above 10 become 2 smaller, never below 10.
float shrunk_text_size(float size);

// Fills `atlas` with the interface font at `size` pixels and selects FreeType as its
// builder, followed by the styled faces of `styled_font` and the capture countdown's digit
// face. A missing system face for the arrows leaves them out; never fails.
void load_interface_fonts(ImFontAtlas& atlas, float size);

// The face of `atlas` for text in the heading size and/or bold and/or italic (the built-in
// face emboldened or slanted by FreeType); the interface font itself when all three are
// off, null when `load_interface_fonts` did not fill the atlas.
ImFont* styled_font(const ImFontAtlas& atlas, bool heading, bool bold, bool italic);

// Size of the countdown's digit face, in pixels.
inline constexpr float kCountdownDigitSize = 170.0f;

// The countdown's digit face in `atlas`, or nothing when the atlas was filled otherwise.
ImFont* countdown_digit_font(const ImFontAtlas& atlas);

}  // namespace bw
