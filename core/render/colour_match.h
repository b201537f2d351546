// Finding the pixels of a layer that match a colour within a tolerance per channel: the
// select-by-colour mask, the removal of the matching pixels, and the nearest colour when
// nothing matched. Fully transparent pixels never match and never count as the nearest.
// What a match does to the selection or the undo history is left to the commands.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/model/selection_mask.h"
#include "core/model/style.h"

namespace bw {

struct ColourMatch {
    Rgba target{255, 255, 255, 255};        // its alpha is never compared
    std::array<uint8_t, 3> tolerance{};     // largest allowed |pixel − target| per channel
    std::array<bool, 3> compare{true, true, true};  // channels left out are not tested

    // True when the pixel (RGBA bytes) is visible and every compared channel is in reach.
    bool matches(const uint8_t* px) const;
};

// A width × height page mask: 255 at the page position of every matching pixel of `image`
// placed with its top-left pixel at (x, y); pixels off the page are left out.
std::vector<uint8_t> colour_selection_mask(const PixelBuffer& image, int32_t x, int32_t y, uint32_t width,
                                           uint32_t height, const ColourMatch& match);

// Gives alpha 0 (keeping the colour bytes) to every matching pixel of `image` placed at
// (x, y); with `within`, only where the page mask under the pixel is not 0 (so never off
// the mask). Returns how many pixels changed.
uint64_t remove_matching_colour(PixelBuffer& image, int32_t x, int32_t y, const SelectionMask* within,
                                const ColourMatch& match);

// The visible pixel closest to the target among those `remove_matching_colour` would look
// at. A pixel's distance is its largest difference over the compared channels; the first
// pixel in row order at the smallest distance wins. `found` is false when no pixel counts.
struct NearestColour {
    bool found = false;
    uint8_t distance = 0;
    Rgba colour{0, 0, 0, 0};
};
NearestColour nearest_colour(const PixelBuffer& image, int32_t x, int32_t y, const SelectionMask* within,
                             const ColourMatch& match);

}  // namespace bw
