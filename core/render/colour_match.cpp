#include "core/render/colour_match.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "core/base/thread_pool.h"

namespace bw {
namespace {

// One table per channel: whether a byte value passes that channel's test (always, for a
// channel left out). A pixel then costs three loads and its alpha test.
struct MatchTable {
    std::array<std::array<uint8_t, 256>, 3> pass{};

    explicit MatchTable(const ColourMatch& m) {
        for (int c = 0; c < 3; ++c)
            for (int v = 0; v < 256; ++v)
                pass[c][v] = !m.compare[c] || std::abs(v - m.target[c]) <= m.tolerance[c];
    }
    bool operator()(const uint8_t* p) const {
        return p[3] != 0 && (pass[0][p[0]] & pass[1][p[1]] & pass[2][p[2]]);
    }
};

// The columns and rows of the image that lie over [0, w) × [0, h) of the page, or over the
// mask's selected bounds when there is one.
struct Span {
    uint32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    bool empty() const { return c0 >= c1 || r0 >= r1; }
};

Span span_over(const PixelBuffer& image, int32_t x, int32_t y, int64_t px0, int64_t py0, int64_t px1, int64_t py1) {
    const auto clip = [](int64_t lo, int64_t hi, int64_t at, uint32_t size, uint32_t& a, uint32_t& b) {
        a = static_cast<uint32_t>(std::clamp<int64_t>(lo - at, 0, size));
        b = static_cast<uint32_t>(std::clamp<int64_t>(hi - at, 0, size));
    };
    Span s;
    clip(px0, px1, x, image.width, s.c0, s.c1);
    clip(py0, py1, y, image.height, s.r0, s.r1);
    return s;
}

// Where removal and the nearest-colour search look: the whole image, or the part of it over
// the selection's bounds.
Span candidate_span(const PixelBuffer& image, int32_t x, int32_t y, const SelectionMask* within) {
    if (!within) return Span{0, image.width, 0, image.height};
    if (within->mask.size() != size_t{within->width} * within->height) return Span{};
    const int64_t x0 = std::max<int64_t>(within->x0, 0), y0 = std::max<int64_t>(within->y0, 0);
    const int64_t x1 = std::min<int64_t>(within->x1, within->width), y1 = std::min<int64_t>(within->y1, within->height);
    return span_over(image, x, y, x0, y0, x1, y1);
}

// The page row under image row r of an image placed at row y; the spans above keep it on
// the page.
size_t page_row(int32_t y, uint32_t r, uint32_t width) { return static_cast<size_t>(int64_t{y} + r) * width; }

const uint8_t* mask_row(const SelectionMask* within, int32_t y, uint32_t r) {
    return within ? within->mask.data() + page_row(y, r, within->width) : nullptr;
}

// The page column under image column c.
size_t page_col(int32_t x, uint32_t c) { return static_cast<size_t>(int64_t{x} + c); }

constexpr size_t kMinBandRows = 32;

}  // namespace

bool ColourMatch::matches(const uint8_t* px) const {
    if (px[3] == 0) return false;
    for (int c = 0; c < 3; ++c)
        if (compare[c] && std::abs(px[c] - target[c]) > tolerance[c]) return false;
    return true;
}

std::vector<uint8_t> colour_selection_mask(const PixelBuffer& image, int32_t x, int32_t y, uint32_t width,
                                           uint32_t height, const ColourMatch& match) {
    std::vector<uint8_t> mask(size_t{width} * height, 0);
    if (!image.valid()) return mask;
    const Span s = span_over(image, x, y, 0, 0, width, height);
    if (s.empty()) return mask;
    const MatchTable test(match);
    parallel_bands(s.r1 - s.r0, kMinBandRows, [&](size_t b0, size_t b1) {
        for (size_t i = b0; i < b1; ++i) {
            const uint32_t r = s.r0 + static_cast<uint32_t>(i);
            const uint8_t* p = image.pixel(0, r);
            uint8_t* out = mask.data() + page_row(y, r, width);
            for (uint32_t c = s.c0; c < s.c1; ++c) out[page_col(x, c)] = test(p + size_t{c} * 4) ? 255 : 0;
        }
    });
    return mask;
}

uint64_t remove_matching_colour(PixelBuffer& image, int32_t x, int32_t y, const SelectionMask* within,
                                const ColourMatch& match) {
    if (!image.valid()) return 0;
    const Span s = candidate_span(image, x, y, within);
    if (s.empty()) return 0;
    const MatchTable test(match);
    std::atomic<uint64_t> removed{0};
    parallel_bands(s.r1 - s.r0, kMinBandRows, [&](size_t b0, size_t b1) {
        uint64_t n = 0;
        for (size_t i = b0; i < b1; ++i) {
            const uint32_t r = s.r0 + static_cast<uint32_t>(i);
            uint8_t* p = image.pixel(0, r);
            const uint8_t* m = mask_row(within, y, r);
            for (uint32_t c = s.c0; c < s.c1; ++c) {
                uint8_t* px = p + size_t{c} * 4;
                if ((!m || m[page_col(x, c)] != 0) && test(px)) {
                    px[3] = 0;
                    ++n;
                }
            }
        }
        removed += n;
    });
    return removed;
}

NearestColour nearest_colour(const PixelBuffer& image, int32_t x, int32_t y, const SelectionMask* within,
                             const ColourMatch& match) {
    NearestColour best;
    if (!image.valid()) return best;
    const Span s = candidate_span(image, x, y, within);
    if (s.empty()) return best;
    // Each band finds its own first nearest pixel; the bands are then compared by distance
    // and, at equal distance, by which comes first in row order.
    std::mutex lock;
    size_t best_index = SIZE_MAX;
    parallel_bands(s.r1 - s.r0, kMinBandRows, [&](size_t b0, size_t b1) {
        int found_d = 256;
        size_t found_i = SIZE_MAX;
        for (size_t i = b0; i < b1 && found_d > 0; ++i) {
            const uint32_t r = s.r0 + static_cast<uint32_t>(i);
            const uint8_t* p = image.pixel(0, r);
            const uint8_t* m = mask_row(within, y, r);
            for (uint32_t c = s.c0; c < s.c1; ++c) {
                const uint8_t* px = p + size_t{c} * 4;
                if (px[3] == 0 || (m && m[page_col(x, c)] == 0)) continue;
                int d = 0;
                for (int k = 0; k < 3; ++k)
                    if (match.compare[k]) d = std::max(d, std::abs(px[k] - match.target[k]));
                if (d < found_d) {
                    found_d = d;
                    found_i = size_t{r} * image.width + c;
                    if (d == 0) break;
                }
            }
        }
        if (found_i == SIZE_MAX) return;
        const std::lock_guard<std::mutex> hold(lock);
        if (!best.found || found_d < best.distance || (found_d == best.distance && found_i < best_index)) {
            best.found = true;
            best.distance = static_cast<uint8_t>(found_d);
            best_index = found_i;
        }
    });
    if (best.found) {
        const uint8_t* px = image.data.data() + best_index * 4;
        best.colour = Rgba{px[0], px[1], px[2], px[3]};
    }
    return best;
}

}  // namespace bw
