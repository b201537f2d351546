// Grow, shrink, border and complement of selection masks (one byte per page pixel,
// row-major). Growing uses an exact Euclidean distance transform, so a selection grows into a
// true disc-shaped neighbourhood; every result holds the bytes 0 and 255 only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bw {

enum class BorderPlacement : uint8_t { Inside = 0, Centred = 1, Outside = 2 };

// 0 becomes 255, every other byte 0.
std::vector<uint8_t> complement_mask(const std::vector<uint8_t>& mask);

// Every pixel whose centre lies within `radius` of a selected (non-zero) pixel's centre,
// boundary included. A radius ≤ 0 (or NaN) gives a 0/255 copy of the mask.
std::vector<uint8_t> grow_selection(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height, float radius);

// The pixels with no unselected pixel within `radius`; the page edge does not count as
// unselected.
std::vector<uint8_t> shrink_selection(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height, float radius);

// The band of `band_width` around the selection's edge: inside it, centred on it or
// outside it (grown and not shrunk).
std::vector<uint8_t> border_selection(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height,
                                      float band_width, BorderPlacement placement);

// The 1-D squared distance transform of `f` (squared distances, n values) into `d`: the lower
// envelope of the parabolas (q − p)² + f[p], in 32-bit floats.
void distance_transform_1d(const float* f, float* d, size_t n);

}  // namespace bw
