/*
 * Converts between sRGB bytes, the picker's hue state and colour codes, without drawing or stored
 * state. A colour is decoded to linear light before its hue is taken and encoded again on the way
 * back, so the value of a state is linear, not the byte divided by 255.
 */
#include "app/widgets/picker_colour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/ascii.h"
#include "core/base/numeric.h"

namespace bw {

float srgb_to_linear(uint8_t c) {
    const float s = c / 255.0f;
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}

uint8_t linear_to_srgb(float l) {
    if (!(l > 0.0f)) return 0;  // also NaN
    if (l >= 1.0f) return 255;
    const float s = l <= 0.0031308f ? 12.92f * l : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
    return round_to_byte(s * 255.0f);
}

PickerHsva hsva_from_rgb(Rgb rgb) {
    const float r = srgb_to_linear(rgb[0]), g = srgb_to_linear(rgb[1]), b = srgb_to_linear(rgb[2]);
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    const float range = max - min;
    float h = 0;
    if (range > 0) {
        if (max == r) h = (g - b) / (6 * range);
        else if (max == g) h = (b - r) / (6 * range) + 1.0f / 3;
        else h = (r - g) / (6 * range) + 2.0f / 3;
        // Magenta has red as its maximum and gives -1/6, which becomes 5/6 here.
        h -= std::floor(h);  // red's sector runs from -1/6 to 1/6
    }
    // Black has a maximum of 0, so the test avoids dividing by it.
    return PickerHsva{h, max > 0 ? range / max : 0.0f, max, 1.0f};
}

Rgb rgb_from_hsva(const PickerHsva& c) {
    const float h = c.h - std::floor(c.h);
    const float s = clamp01(c.s), v = c.v;
    const float sector = std::floor(h * 6);
    const float f = h * 6 - sector;
    // p is the lowest channel, q falls and t rises across the sector. Hue 0.25 at full saturation
    // and value is sector 1 with f = 0.5, giving linear (0.5, 1, 0).
    const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    float r, g, b;
    // A tiny negative hue can round to exactly 1 when wrapped, which makes sector 6; the remainder
    // sends it back to red.
    switch (static_cast<int>(sector) % 6) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
    }
    return Rgb{linear_to_srgb(r), linear_to_srgb(g), linear_to_srgb(b)};
}

std::string colour_code(Rgb rgb) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s = "#";
    for (uint8_t c : rgb) {
        s += kDigits[c >> 4];
        s += kDigits[c & 15];
    }
    return s;
}

std::optional<Rgb> parse_colour_code(std::string_view text) {
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::string_view digits = text;
    // The sign counts among the six characters, so "+12345" is read as 012345.
    if (digits.front() == '+') digits.remove_prefix(1);
    uint32_t value = 0;
    for (char ch : digits) {
        const int d = hex_digit_value(ch);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return Rgb{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

std::string hex_colour(uint8_t r, uint8_t g, uint8_t b) { return colour_code({r, g, b}); }

std::string rgb_readout(uint8_t r, uint8_t g, uint8_t b) {
    return "RGB(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")  " +
           hex_colour(r, g, b);
}

}  // namespace bw
