/*
 * Fills a new snapshot and coverage from the old ones row by row, and only then puts them into the
 * state.
 */
#include "core/render/stroke_growth.h"

#include <algorithm>
#include <cstring>

#include "core/render/dab_batch.h"

namespace bw {

void grow_stroke_state(StrokeState& state, uint32_t width, uint32_t height, int64_t dx, int64_t dy) {
    // Refers to the state's own snapshot, which must exist on entry, so every read comes before
    // the replacement below.
    const PixelBuffer& old = *state.snapshot;
    PixelBuffer snapshot(width, height);
    ZeroedFloats coverage(snapshot.pixel_count() + ink::kCoveragePad);
    // The old rows' overlap with the new buffer, in new coordinates.
    const int64_t x0 = std::max<int64_t>(dx, 0), x1 = std::min<int64_t>(dx + old.width, width);
    // With dy = -2, old height 10 and new height 12, rows 0 to 7 take old rows 2 to 9.
    const int64_t y0 = std::max<int64_t>(dy, 0), y1 = std::min<int64_t>(dy + old.height, height);
    // A coverage shorter than the old picture is not read; only the pixels move.
    const bool coverage_fits = state.coverage.size() >= old.pixel_count();
    // Without the x test, a negative width would become a huge unsigned count.
    for (int64_t y = y0; y < y1 && x0 < x1; ++y) {
        const size_t from = static_cast<size_t>(y - dy) * old.width + static_cast<size_t>(x0 - dx);
        const size_t to = static_cast<size_t>(y) * width + static_cast<size_t>(x0);
        const size_t n = static_cast<size_t>(x1 - x0);
        std::memcpy(snapshot.data.data() + to * 4, old.data.data() + from * 4, n * 4);
        if (coverage_fits) std::copy_n(state.coverage.begin() + static_cast<ptrdiff_t>(from), n, coverage.begin() + static_cast<ptrdiff_t>(to));
    }
    state.snapshot = SharedPixels(std::move(snapshot));
    state.coverage = std::move(coverage);
    state.at_x += dx;
    state.at_y += dy;
}

}  // namespace bw
