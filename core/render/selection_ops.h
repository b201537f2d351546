// The pixel side of selections: combining a new shape mask with the current selection,
// the point test, and the outline segments the marching ants are drawn from. Masks are one
// byte per page pixel, row-major; grow, shrink and border are in selection_morphology.h.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/objects.h"
#include "core/model/selection_mask.h"

namespace bw {

enum class SelectionMode : uint8_t { New = 0, Add = 1, Subtract = 2 };

// The selection after adding (max), subtracting (min with 255 − new) or replacing it with
// `fresh`; with no existing mask (or one of another size) every mode gives `fresh`.
// Nothing when no byte is left set.
std::optional<std::vector<uint8_t>> combine_selection(const std::vector<uint8_t>* existing,
                                                      std::vector<uint8_t> fresh, SelectionMode mode);

// True when the pixel under the point holds 128 or more; false outside the mask.
bool point_in_selection(const SelectionMask& mask, PointF point);

// One-pixel edges between selected (≥ 128) and unselected pixels, row by row: top, bottom,
// left, right of each selected pixel in that order; the mask's border counts as unselected.
std::vector<OutlineSegment> selection_outline(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height);

}  // namespace bw
