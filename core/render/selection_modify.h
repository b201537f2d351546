// The Modify selection operations on a page mask: expand, contract, smooth corners, the
// centred border band and filling the holes. Each returns a new mask of bytes 0 and 255;
// installing it as the selection is left to the caller.
#pragma once

#include <cstdint>
#include <vector>

namespace bw {

enum class SelectionModify : uint8_t { Expand = 0, Contract = 1, SmoothCorners = 2, Border = 3, FillHoles = 4 };

// The mask after the operation with `amount` pixels (fill holes ignores the amount).
// Smooth corners is a closing followed by an opening: grow, shrink, shrink, grow.
std::vector<uint8_t> modify_selection_mask(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height,
                                           SelectionModify op, float amount);

// 255 wherever a pixel is selected (at any strength) or enclosed by selected pixels: every
// unselected region that does not reach the page edge (4-connected) joins the selection.
std::vector<uint8_t> fill_selection_holes(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height);

}  // namespace bw
