/*
 * Works on selection masks as plain bytes: it merges a new mask into an old one, tests a point and
 * traces the edge. Merging keeps partial strengths, while the point test and the outline both cut
 * at 128, so a pixel that counts as inside for one does for the other. The functions share no
 * state.
 */
#include "core/render/selection_ops.h"

#include <algorithm>
#include <cmath>

#include "core/base/numeric.h"

namespace bw {

std::optional<std::vector<uint8_t>> combine_selection(const std::vector<uint8_t>* existing,
                                                      std::vector<uint8_t> fresh, SelectionMode mode) {
    std::vector<uint8_t> out;
    if (existing && existing->size() == fresh.size() && mode == SelectionMode::Add) {
        out = *existing;
        for (size_t i = 0; i < out.size(); ++i) out[i] = std::max(out[i], fresh[i]);
    } else if (existing && existing->size() == fresh.size() && mode == SelectionMode::Subtract) {
        out = *existing;
        // Partial strengths subtract partially: an old 100 under a fresh 200 is limited to 255 -
        // 200 = 55.
        for (size_t i = 0; i < out.size(); ++i) out[i] = std::min<uint8_t>(out[i], 255 - fresh[i]);
    } else {
        out = std::move(fresh);
    }
    // An empty mask also counts as nothing selected.
    if (std::all_of(out.begin(), out.end(), [](uint8_t v) { return v == 0; })) return std::nullopt;
    return out;
}

bool point_in_selection(const SelectionMask& mask, PointF point) {
    // Floor rather than truncation, so x = -0.5 becomes -1 and falls outside instead of landing in
    // column 0.
    const int64_t x = sat_cast<int64_t>(std::floor(point.x));
    const int64_t y = sat_cast<int64_t>(std::floor(point.y));
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) return false;
    if (mask.mask.size() != static_cast<size_t>(mask.width) * mask.height) return false;
    return mask.at(x, y) >= 128;
}

std::vector<OutlineSegment> selection_outline(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height) {
    std::vector<OutlineSegment> out;
    if (mask.size() != static_cast<size_t>(width) * height) return out;
    const auto sel = [&](uint32_t x, uint32_t y) { return mask[static_cast<size_t>(y) * width + x] >= 128; };
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            if (!sel(x, y)) continue;
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // The border test comes first, so y - 1 is not evaluated in row 0, where it would
            // wrap. A lone pixel at (2, 3) gives a top edge from (2, 3) to (3, 3).
            if (y == 0 || !sel(x, y - 1)) out.push_back({fx, fy, fx + 1, fy});
            if (y + 1 == height || !sel(x, y + 1)) out.push_back({fx, fy + 1, fx + 1, fy + 1});
            if (x == 0 || !sel(x - 1, y)) out.push_back({fx, fy, fx, fy + 1});
            if (x + 1 == width || !sel(x + 1, y)) out.push_back({fx + 1, fy, fx + 1, fy + 1});
        }
    }
    return out;
}

}  // namespace bw
