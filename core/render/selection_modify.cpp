#include "core/render/selection_modify.h"

#include <cassert>

#include "core/render/selection_morphology.h"

namespace bw {

std::vector<uint8_t> modify_selection_mask(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height,
                                           SelectionModify op, float amount) {
    switch (op) {
        case SelectionModify::Expand: return grow_selection(mask, width, height, amount);
        case SelectionModify::Contract: return shrink_selection(mask, width, height, amount);
        case SelectionModify::SmoothCorners: {
            std::vector<uint8_t> m = grow_selection(mask, width, height, amount);
            m = shrink_selection(m, width, height, amount);
            m = shrink_selection(m, width, height, amount);
            return grow_selection(m, width, height, amount);
        }
        case SelectionModify::Border:
            return border_selection(mask, width, height, amount, BorderPlacement::Centred);
        case SelectionModify::FillHoles: break;
    }
    return fill_selection_holes(mask, width, height);
}

std::vector<uint8_t> fill_selection_holes(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height) {
    const size_t w = width, h = height, n = w * h;
    assert(mask.size() == n);
    // Flood the unselected pixels reachable from the page edge; whatever is left is inside.
    // Each pixel is marked before it is pushed, so it is pushed at most once.
    std::vector<uint8_t> outside(n, 0);
    std::vector<uint32_t> stack;
    const auto visit = [&](size_t i) {
        if (mask[i] == 0 && !outside[i]) {
            outside[i] = 1;
            stack.push_back(static_cast<uint32_t>(i));
        }
    };
    if (n == 0) return {};
    for (size_t x = 0; x < w; ++x) {
        visit(x);
        visit((h - 1) * w + x);
    }
    for (size_t y = 0; y < h; ++y) {
        visit(y * w);
        visit(y * w + w - 1);
    }
    while (!stack.empty()) {
        const size_t i = stack.back();
        stack.pop_back();
        const size_t x = i % w, y = i / w;
        if (x > 0) visit(i - 1);
        if (x + 1 < w) visit(i + 1);
        if (y > 0) visit(i - w);
        if (y + 1 < h) visit(i + w);
    }
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = outside[i] ? 0 : 255;
    return out;
}

}  // namespace bw
