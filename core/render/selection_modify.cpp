#include "core/render/selection_modify.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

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
    if (n == 0) return {};
    // Flood the unselected pixels reachable from the page edge, a row span at a time: a span
    // is marked whole, and each run of open pixels touching it in the rows above and below
    // becomes one seed. Every pixel is marked once and looked at a few times, so the work
    // stays linear in the page, with a stack far shorter than one entry per pixel.
    std::vector<uint8_t> outside(n, 0);
    std::vector<size_t> seeds;
    const auto open = [&](size_t i) { return mask[i] == 0 && outside[i] == 0; };
    const auto seed_runs = [&](size_t row, size_t x0, size_t x1) {  // columns x0..x1 of that row
        for (size_t x = x0; x <= x1; ++x) {
            if (!open(row + x)) continue;
            seeds.push_back(row + x);
            while (x < x1 && open(row + x + 1)) ++x;
        }
    };
    seed_runs(0, 0, w - 1);
    seed_runs((h - 1) * w, 0, w - 1);
    for (size_t y = 1; y + 1 < h; ++y) {
        if (open(y * w)) seeds.push_back(y * w);
        if (open(y * w + w - 1)) seeds.push_back(y * w + w - 1);
    }
    while (!seeds.empty()) {
        const size_t i = seeds.back();
        seeds.pop_back();
        if (!open(i)) continue;  // reached from another seed meanwhile
        const size_t y = i / w, row = y * w;
        size_t l = i - row, r = l;
        while (l > 0 && open(row + l - 1)) --l;
        while (r + 1 < w && open(row + r + 1)) ++r;
        std::fill(outside.begin() + static_cast<ptrdiff_t>(row + l), outside.begin() + static_cast<ptrdiff_t>(row + r + 1),
                  uint8_t{1});
        if (y > 0) seed_runs(row - w, l, r);
        if (y + 1 < h) seed_runs(row + w, l, r);
    }
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = outside[i] ? 0 : 255;
    return out;
}

}  // namespace bw
