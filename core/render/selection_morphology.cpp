#include "core/render/selection_morphology.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "core/base/thread_pool.h"

namespace bw {

namespace {

// Squared distance given to pixels that are not seeds: far beyond any page's diagonal.
constexpr float kFar = 1e12f;

// Line buffers of the 1-D transform, sized once for the longer side.
struct Envelope {
    std::vector<int32_t> v;
    std::vector<float> z;
    explicit Envelope(size_t n) : v(n), z(n + 1) {}
};

// Felzenszwalb and Huttenlocher's lower envelope of parabolas, positions as floats.
void transform_line(const float* f, float* d, size_t n, Envelope& e) {
    if (n == 0) return;
    int32_t* v = e.v.data();
    float* z = e.z.data();
    const float inf = std::numeric_limits<float>::infinity();
    size_t k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (size_t qi = 1; qi < n; ++qi) {
        const float q = static_cast<float>(qi);
        for (;;) {
            const float p = static_cast<float>(v[k]);
            const float s = ((f[qi] + q * q) - (f[v[k]] + p * p)) / (2 * q - 2 * p);
            if (s <= z[k]) {
                if (k == 0) {
                    // The new parabola lies below the first one everywhere it matters.
                    v[0] = static_cast<int32_t>(qi);
                    z[1] = inf;
                    break;
                }
                --k;
                continue;
            }
            ++k;
            v[k] = static_cast<int32_t>(qi);
            z[k] = s;
            z[k + 1] = inf;
            break;
        }
    }
    k = 0;
    for (size_t qi = 0; qi < n; ++qi) {
        const float q = static_cast<float>(qi);
        while (z[k + 1] < q) ++k;
        const float dq = q - static_cast<float>(v[k]);
        d[qi] = dq * dq + f[v[k]];
    }
}

// Squared distance of every pixel to the nearest non-zero byte.
std::vector<float> distance_field(const std::vector<uint8_t>& mask, uint32_t w, uint32_t h) {
    std::vector<float> field(mask.size());
    const size_t longest = std::max(w, h);
    // Rows: a row without seeds stays far everywhere, whatever the transform would add to it.
    parallel_bands(h, 32, [&](size_t y0, size_t y1) {
        Envelope env(longest);
        std::vector<float> in(w);
        for (size_t y = y0; y < y1; ++y) {
            const uint8_t* m = mask.data() + y * w;
            float* out = field.data() + y * w;
            bool any = false;
            for (uint32_t x = 0; x < w; ++x) {
                in[x] = m[x] ? 0.0f : kFar;
                any |= m[x] != 0;
            }
            if (!any) {
                std::fill(out, out + w, kFar);
                continue;
            }
            transform_line(in.data(), out, w, env);
        }
    });
    // Columns, a group at a time: gathered and written back row by row, so that each page of
    // the field is visited once per group rather than once per column.
    constexpr size_t kGroup = 32;
    const size_t groups = (w + kGroup - 1) / kGroup;
    parallel_bands(groups, 2, [&](size_t g0, size_t g1) {
        Envelope env(longest);
        std::vector<float> in(kGroup * h), out(kGroup * h);
        for (size_t g = g0; g < g1; ++g) {
            const size_t x0 = g * kGroup, cols = std::min<size_t>(kGroup, w - x0);
            for (size_t y = 0; y < h; ++y) {
                const float* row = field.data() + y * w + x0;
                for (size_t c = 0; c < cols; ++c) in[c * h + y] = row[c];
            }
            for (size_t c = 0; c < cols; ++c) transform_line(in.data() + c * h, out.data() + c * h, h, env);
            for (size_t y = 0; y < h; ++y) {
                float* row = field.data() + y * w + x0;
                for (size_t c = 0; c < cols; ++c) row[c] = out[c * h + y];
            }
        }
    });
    return field;
}

}  // namespace

void distance_transform_1d(const float* f, float* d, size_t n) {
    Envelope env(n);
    transform_line(f, d, n, env);
}

std::vector<uint8_t> complement_mask(const std::vector<uint8_t>& mask) {
    std::vector<uint8_t> out(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) out[i] = mask[i] == 0 ? 255 : 0;
    return out;
}

std::vector<uint8_t> grow_selection(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height, float radius) {
    assert(mask.size() == static_cast<size_t>(width) * height);
    if (!(radius > 0)) return complement_mask(complement_mask(mask));
    const std::vector<float> field = distance_field(mask, width, height);
    const float limit = radius * radius;
    std::vector<uint8_t> out(mask.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = field[i] <= limit ? 255 : 0;
    return out;
}

std::vector<uint8_t> shrink_selection(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height, float radius) {
    return complement_mask(grow_selection(complement_mask(mask), width, height, radius));
}

std::vector<uint8_t> border_selection(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height,
                                      float band_width, BorderPlacement placement) {
    float grow = band_width, shrink = 0;
    if (placement == BorderPlacement::Inside) {
        grow = 0;
        shrink = band_width;
    } else if (placement == BorderPlacement::Centred) {
        grow = shrink = band_width / 2;
    }
    std::vector<uint8_t> out = grow_selection(mask, width, height, grow);
    const std::vector<uint8_t> inner = shrink_selection(mask, width, height, shrink);
    for (size_t i = 0; i < out.size(); ++i)
        if (inner[i]) out[i] = 0;
    return out;
}

}  // namespace bw
