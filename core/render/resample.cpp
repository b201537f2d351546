/*
 * Scales an image either by copying whole pixels or by weighted sums taken along the rows and then
 * along the columns. For the weighted way, make_taps works out the source taps of both axes up
 * front. The bands of output rows then only read those tables, and each band owns its ring and
 * line buffers, so bands can run in parallel without locks. Pixels become premultiplied floats on
 * entry and straight bytes again when an output row is stored.
 */
#include "core/render/resample.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/numeric.h"
#include "core/base/thread_pool.h"

namespace bw {

namespace {

using V4 = float __attribute__((vector_size(16)));

// The weight at distance x from the centre, symmetric and zero from support(f) outwards. The two
// functions have to change together: a kernel wider than its support would be cut off by
// make_taps.
double kernel(ResampleFilter f, double x) {
    x = std::fabs(x);
    switch (f) {
        case ResampleFilter::Bilinear: return x < 1 ? 1 - x : 0;
        case ResampleFilter::Bicubic:  // Catmull-Rom: B = 0, C = 1/2
            if (x < 1) return 1.5 * x * x * x - 2.5 * x * x + 1;
            if (x < 2) return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
            return 0;
        case ResampleFilter::Lanczos3: {
            if (x >= 3) return 0;
            // The formula below is 0 / 0 at the centre, so its limit 1 is returned directly; a NaN
            // here would spread through the sum to all weights of the position.
            if (x < 1e-8) return 1;
            const double px = 3.14159265358979323846 * x;
            return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
        }
        case ResampleFilter::Nearest: break;
    }
    return 0;
}

double support(ResampleFilter f) {
    switch (f) {
        case ResampleFilter::Bilinear: return 1;
        case ResampleFilter::Bicubic: return 2;
        case ResampleFilter::Lanczos3: return 3;
        case ResampleFilter::Nearest: break;
    }
    return 0.5;
}

// The source taps of every output position along one axis: a first index and weights that
// sum to 1, all of one length (padded with zeros) so the inner loops have a fixed shape.
struct Taps {
    std::vector<uint32_t> first;
    std::vector<float> weights;  // count × taps
    uint32_t taps = 0;
};

// Shrinking 4 pixels to 2 with Bilinear gives scale 2, reach 2 and 4 taps (5, capped at the source
// size). Position 0 has its centre at 0.5, so sources 0, 1 and 2 weigh 0.75, 0.75 and 0.25.
// Divided by their sum 1.75 these become 3/7, 3/7 and 1/7, and the fourth tap stays 0.
Taps make_taps(uint32_t src, uint32_t dst, ResampleFilter f) {
    const double scale = static_cast<double>(src) / dst;
    // Held at 1 when enlarging, so the kernel keeps its natural width; when shrinking it stretches
    // with the scale.
    const double widen = std::max(scale, 1.0);
    const double reach = support(f) * widen;
    Taps t;
    t.taps = static_cast<uint32_t>(std::min<double>(std::ceil(reach) * 2 + 1, src));
    t.first.resize(dst);
    t.weights.assign(static_cast<size_t>(dst) * t.taps, 0.0f);
    std::vector<double> w(t.taps);
    for (uint32_t i = 0; i < dst; ++i) {
        // Pixel centres lie half a pixel in, so the mapping is done there and then shifted back to
        // an index. Without both halves the picture would slide by a fraction of a pixel.
        const double centre = (i + 0.5) * scale - 0.5;
        // Floor plus one and ceil minus one leave out sources exactly at the reach, where the
        // kernel is 0 anyway.
        int64_t lo = static_cast<int64_t>(std::floor(centre - reach)) + 1;
        int64_t hi = static_cast<int64_t>(std::ceil(centre + reach)) - 1;
        lo = std::max<int64_t>(lo, 0);
        hi = std::min<int64_t>(hi, static_cast<int64_t>(src) - 1);
        if (hi - lo + 1 > static_cast<int64_t>(t.taps)) hi = lo + t.taps - 1;
        // Keep the run inside the source: move it left when it would pass the end.
        int64_t start = std::min<int64_t>(lo, static_cast<int64_t>(src) - t.taps);
        start = std::max<int64_t>(start, 0);
        double sum = 0;
        for (uint32_t k = 0; k < t.taps; ++k) {
            const int64_t j = start + k;
            // The run may start left of lo or end past hi; those slots are padding with weight 0.
            w[k] = (j >= lo && j <= hi) ? kernel(f, (static_cast<double>(j) - centre) / widen) : 0.0;
            sum += w[k];
        }
        if (!(std::fabs(sum) > 1e-12)) {
            // Nothing in reach (cannot happen for these kernels): take the nearest pixel.
            std::fill(w.begin(), w.end(), 0.0);
            const int64_t j = std::clamp<int64_t>(std::llround(centre), start, start + t.taps - 1);
            w[static_cast<size_t>(j - start)] = 1;
            sum = 1;
        }
        t.first[i] = static_cast<uint32_t>(start);
        for (uint32_t k = 0; k < t.taps; ++k) t.weights[static_cast<size_t>(i) * t.taps + k] = static_cast<float>(w[k] / sum);
    }
    return t;
}

// Alpha stays on its 0..255 scale while colour is multiplied by alpha / 255: a red of 200 at alpha
// 128 becomes about 100.4, and store_straight multiplies by 255 / 128 to get 200 back.
inline V4 premultiplied(const uint8_t* p) {
    const float a = p[3];
    const float k = a * (1.0f / 255.0f);
    return V4{p[0] * k, p[1] * k, p[2] * k, a};
}

// Premultiplied float pixel back to straight bytes; ringing beyond 0..255 or beyond the
// alpha is clamped first.
inline void store_straight(V4 v, uint8_t* out) {
    const float a = std::clamp(v[3], 0.0f, 255.0f);
    const uint8_t ab = round_to_byte(a);
    // Alpha that rounds to 0 stores four zero bytes, which also keeps a zero alpha out of the
    // division below.
    if (ab == 0) {
        std::memset(out, 0, 4);
        return;
    }
    const float k = 255.0f / a;
    for (int c = 0; c < 3; ++c) out[c] = round_to_byte(std::clamp(v[c], 0.0f, a) * k);
    out[3] = ab;
}

PixelBuffer nearest(const PixelBuffer& src, uint32_t w, uint32_t h) {
    PixelBuffer out(w, h);
    std::vector<uint32_t> xs(w);
    for (uint32_t x = 0; x < w; ++x) {
        // Takes the source pixel under the output pixel's centre: going from 4 columns to 2 picks
        // columns 1 and 3. The min guards the last index against rounding.
        xs[x] = std::min<uint32_t>(static_cast<uint32_t>((x + 0.5) * src.width / w), src.width - 1);
    }
    parallel_bands(h, 32, [&](size_t y0, size_t y1) {
        for (size_t y = y0; y < y1; ++y) {
            const uint32_t sy = std::min<uint32_t>(static_cast<uint32_t>((y + 0.5) * src.height / h), src.height - 1);
            const uint8_t* s = src.pixel(0, sy);
            uint8_t* d = out.pixel(0, static_cast<uint32_t>(y));
            for (uint32_t x = 0; x < w; ++x) std::memcpy(d + x * 4, s + static_cast<size_t>(xs[x]) * 4, 4);
        }
    });
    return out;
}

PixelBuffer filtered(const PixelBuffer& src, uint32_t w, uint32_t h, ResampleFilter f) {
    const Taps tx = make_taps(src.width, w, f);
    const Taps ty = make_taps(src.height, h, f);
    PixelBuffer out(w, h);
    // Bands of output rows, one per piece of work. Each band keeps the source rows its current
    // output row needs, already filtered horizontally, in a ring of `ty.taps` rows: the windows
    // of successive output rows only move down, so every source row is filtered once per band.
    const size_t bands = std::min<size_t>(h, pool_concurrency() * 2);
    // Rounded up, so the last bands can be empty: 10 rows in 8 bands give 2 rows per band, and
    // bands 5 to 7 return at once.
    const size_t band_rows = (h + bands - 1) / bands;
    parallel_for(bands, [&](size_t b) {
        const uint32_t oy0 = static_cast<uint32_t>(b * band_rows);
        const uint32_t oy1 = static_cast<uint32_t>(std::min<size_t>(h, oy0 + band_rows));
        if (oy0 >= oy1) return;
        std::vector<V4> ring(static_cast<size_t>(ty.taps) * w);
        std::vector<V4> line(src.width);
        std::vector<V4> acc(w);
        // Starts at the band's own first row with nothing filtered yet, so source rows near a seam
        // may be filtered by both neighbouring bands.
        uint32_t filled_to = ty.first[oy0];  // source rows below this one are in the ring
        for (uint32_t oy = oy0; oy < oy1; ++oy) {
            const uint32_t first = ty.first[oy];
            for (uint32_t sy = std::max(filled_to, first); sy < first + ty.taps; ++sy) {
                const uint8_t* s = src.pixel(0, sy);
                for (uint32_t x = 0; x < src.width; ++x) line[x] = premultiplied(s + x * 4);
                // Consecutive rows within one window have distinct remainders, so a new row
                // overwrites one that has left it: with 4 taps, row 6 takes the slot of row 2 when
                // the window is 3..6.
                V4* dst = ring.data() + static_cast<size_t>(sy % ty.taps) * w;
                for (uint32_t x = 0; x < w; ++x) {
                    const V4* in = line.data() + tx.first[x];
                    const float* wt = tx.weights.data() + static_cast<size_t>(x) * tx.taps;
                    V4 sum{0, 0, 0, 0};
                    for (uint32_t k = 0; k < tx.taps; ++k) sum += in[k] * wt[k];
                    dst[x] = sum;
                }
            }
            filled_to = std::max(filled_to, first + ty.taps);
            const float* wt = ty.weights.data() + static_cast<size_t>(oy) * ty.taps;
            std::fill(acc.begin(), acc.end(), V4{0, 0, 0, 0});
            for (uint32_t k = 0; k < ty.taps; ++k) {
                const float wk = wt[k];
                if (wk == 0.0f) continue;
                const V4* row = ring.data() + static_cast<size_t>((first + k) % ty.taps) * w;
                for (uint32_t x = 0; x < w; ++x) acc[x] += row[x] * wk;
            }
            uint8_t* d = out.pixel(0, oy);
            for (uint32_t x = 0; x < w; ++x) store_straight(acc[x], d + x * 4);
        }
    });
    return out;
}

}  // namespace

ResampleFilter filter_from_number(uint8_t n) { return n <= 3 ? static_cast<ResampleFilter>(n) : ResampleFilter::Lanczos3; }

PixelBuffer resample_image(const PixelBuffer& image, uint32_t width, uint32_t height, ResampleFilter filter) {
    assert(width >= 1 && height >= 1);
    // Checked first because the helpers read source pixels and compute src.width - 1 without
    // checks of their own.
    if (image.empty() || !image.valid()) return PixelBuffer(width, height);
    if (width == image.width && height == image.height) return image;
    // Nearest has to branch off here, since its kernel weight is 0 at any distance.
    if (filter == ResampleFilter::Nearest) return nearest(image, width, height);
    return filtered(image, width, height, filter);
}

}  // namespace bw
