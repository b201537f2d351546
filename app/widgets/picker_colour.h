// The colour picker's arithmetic, apart from drawing: hue, saturation and value taken over
// linear-light RGB (the sRGB bytes decoded with the sRGB curve), back to sRGB bytes, and the
// "#RRGGBB" colour code the picker shows and reads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

using Rgb = std::array<uint8_t, 3>;

// The picker's working state, each in 0..1. Only the fractional part of the hue counts, so
// 1.0 is the same red as 0.0. Alpha is always 1: the picker edits opaque colours.
struct PickerHsva {
    float h = 0, s = 0, v = 0, a = 1;
    bool operator==(const PickerHsva&) const = default;
};

// sRGB byte to linear light (0..1) and back (rounded half away, clamped to 0..255).
float srgb_to_linear(uint8_t c);
uint8_t linear_to_srgb(float l);

// The state for a colour: HSV of its linear channels. Grey gives hue and saturation 0.
PickerHsva hsva_from_rgb(Rgb rgb);

// The sRGB bytes of a state.
Rgb rgb_from_hsva(const PickerHsva& hsva);

// "#" and the three channels as two upper-case hexadecimal digits each.
std::string colour_code(Rgb rgb);

// The colour of a typed code: every leading "#" removed, the six characters that must be
// left read as an unsigned hexadecimal number (a leading "+" allowed, as integer parsers
// do); nothing for any other text.
std::optional<Rgb> parse_colour_code(std::string_view text);

// "#RRGGBB" with upper-case digits.
std::string hex_colour(uint8_t r, uint8_t g, uint8_t b);
// "RGB(r, g, b)  #RRGGBB", the loupe's readout (not localised).
std::string rgb_readout(uint8_t r, uint8_t g, uint8_t b);

}  // namespace bw
