#include "core/formats/png_encoder.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/thread_pool.h"
#include "core/formats/deflate.h"
#include "core/formats/deflate_encoder.h"

namespace bw {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kMaxChunk = 0x7FFFFFFF;
constexpr size_t kStoredBlock = 65535;
// Large images are filtered and deflated in bands of at least this many bytes on several
// threads; the bands' deflate streams are joined into the one zlib stream PNG allows.
constexpr size_t kMinBandBytes = size_t{2} << 20;

void put_be32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

void append_be32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    put_be32(b, v);
    out.insert(out.end(), b, b + 4);
}

// Completes a chunk whose 8-byte head was reserved at `start` and whose data follows it.
void close_chunk(std::vector<uint8_t>& out, size_t start, const char type[4]) {
    const size_t len = out.size() - start - 8;
    put_be32(out.data() + start, static_cast<uint32_t>(len));
    std::memcpy(out.data() + start + 4, type, 4);
    append_be32(out, crc32({out.data() + start + 4, len + 4}));
}

// ---------------------------------------------------------------------------------------------
// Filters. A row of n bytes is filtered against the row above (`prev`, zeros for the first
// row); `a` is the byte one pixel to the left, `b` the one above, `c` above-left.

inline uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int pa = std::abs(int(b) - int(c));
    const int pb = std::abs(int(a) - int(c));
    const int pc = std::abs(int(a) + int(b) - 2 * int(c));
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

inline uint8_t predict(int f, uint8_t a, uint8_t b, uint8_t c) {
    switch (f) {
        case 0: return 0;
        case 1: return a;
        case 2: return b;
        case 3: return static_cast<uint8_t>((a + b) >> 1);
        default: return paeth(a, b, c);
    }
}

#if defined(__SSE2__)
// Sixteen predictions at once for filters 1..4; `a`, `b`, `c` as above.
template <int F>
inline __m128i predict16(__m128i a, __m128i b, __m128i c) {
    if constexpr (F == 1) {
        return a;
    } else if constexpr (F == 2) {
        return b;
    } else if constexpr (F == 3) {
        // floor((a + b) / 2): the rounding-up average, less the carry of odd sums.
        return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
    } else {
        const __m128i zero = _mm_setzero_si128();
        auto half = [&](__m128i va, __m128i vb, __m128i vc) {
            const __m128i bc = _mm_sub_epi16(vb, vc), ac = _mm_sub_epi16(va, vc);
            const __m128i pa = _mm_max_epi16(bc, _mm_sub_epi16(zero, bc));
            const __m128i pb = _mm_max_epi16(ac, _mm_sub_epi16(zero, ac));
            const __m128i sum = _mm_add_epi16(bc, ac);
            const __m128i pc = _mm_max_epi16(sum, _mm_sub_epi16(zero, sum));
            // a when pa <= pb and pa <= pc; else b when pb <= pc; else c.
            const __m128i not_a = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
            const __m128i not_b = _mm_cmpgt_epi16(pb, pc);
            const __m128i bc_pick = _mm_or_si128(_mm_and_si128(not_b, vc), _mm_andnot_si128(not_b, vb));
            return _mm_or_si128(_mm_and_si128(not_a, bc_pick), _mm_andnot_si128(not_a, va));
        };
        const __m128i lo = half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
        return _mm_packus_epi16(lo, hi);
    }
}
#endif

// Writes the row filtered with F to out and returns the sum of the residuals' magnitudes as
// signed bytes (the usual measure for picking a filter).
template <int F>
uint64_t filter_with(const uint8_t* cur, const uint8_t* prev, size_t n, uint8_t* out) {
    uint64_t sum = 0;
    auto scalar = [&](size_t i) {
        const uint8_t a = i >= 4 ? cur[i - 4] : 0, c = i >= 4 ? prev[i - 4] : 0;
        const uint8_t r = static_cast<uint8_t>(cur[i] - predict(F, a, prev[i], c));
        out[i] = r;
        sum += r < 128 ? r : 256u - r;
    };
    size_t i = 0;
    for (; i < std::min<size_t>(4, n); ++i) scalar(i);
#if defined(__SSE2__)
    __m128i acc = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + i));
        __m128i r = x;
        if constexpr (F != 0) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + i - 4));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i - 4));
            r = _mm_sub_epi8(x, predict16<F>(a, b, c));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
        const __m128i mag = _mm_min_epu8(r, _mm_sub_epi8(_mm_setzero_si128(), r));
        acc = _mm_add_epi64(acc, _mm_sad_epu8(mag, _mm_setzero_si128()));
    }
    sum += static_cast<uint64_t>(_mm_cvtsi128_si64(acc)) + static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc)));
#endif
    for (; i < n; ++i) scalar(i);
    return sum;
}

// Filters one row with the filter of smallest residuals: out gets the filter type, then n
// bytes. Each candidate is written to whichever of out and scratch does not hold the best.
void filter_row(const uint8_t* cur, const uint8_t* prev, size_t n, uint8_t* out, uint8_t* scratch) {
    uint8_t* const slot = out + 1;
    uint8_t* best = slot;
    uint64_t best_sum = filter_with<0>(cur, prev, n, slot);
    int best_f = 0;
    auto keep = [&](int f, uint8_t* cand, uint64_t sum) {
        if (sum >= best_sum) return;
        best_sum = sum;
        best_f = f;
        best = cand;
    };
    uint8_t* cand = scratch;
    keep(1, cand, filter_with<1>(cur, prev, n, cand));
    cand = best == slot ? scratch : slot;
    keep(2, cand, filter_with<2>(cur, prev, n, cand));
    cand = best == slot ? scratch : slot;
    keep(3, cand, filter_with<3>(cur, prev, n, cand));
    cand = best == slot ? scratch : slot;
    keep(4, cand, filter_with<4>(cur, prev, n, cand));
    if (best != slot) std::memcpy(slot, best, n);
    out[0] = static_cast<uint8_t>(best_f);
}

// ---------------------------------------------------------------------------------------------
// Assembling the zlib stream from the bands' deflate streams.

// Bytes that are written before they are read: no zero-filling (which, with the page faults
// of fresh memory, costs as much as the filtering).
struct Bytes {
    std::unique_ptr<uint8_t[]> p;
    size_t size = 0;
    void allocate(size_t capacity) { p.reset(new uint8_t[capacity]); }
    uint8_t* data() const { return p.get(); }
};

size_t stored_zlib_size(size_t n) { return 2 + 5 * std::max<size_t>(1, (n + kStoredBlock - 1) / kStoredBlock) + n + 4; }

// Appends `data` as stored blocks; `last` marks the final block of the stream.
void append_stored(std::vector<uint8_t>& out, const uint8_t* data, size_t n, bool last) {
    for (size_t at = 0; at < n;) {
        const size_t len = std::min(kStoredBlock, n - at);
        const bool final_block = last && at + len == n;
        const uint8_t head[5] = {static_cast<uint8_t>(final_block ? 1 : 0), static_cast<uint8_t>(len),
                                 static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(~len), static_cast<uint8_t>(~len >> 8)};
        out.insert(out.end(), head, head + 5);
        out.insert(out.end(), data + at, data + at + len);
        at += len;
    }
}

struct Band {
    Bytes filtered, deflated;  // deflated.size 0: deflate did not make the band smaller
    uint32_t adler = 1;
};

}  // namespace

Result<std::vector<uint8_t>> encode_png(const RgbaView& image, int level, size_t threads) {
    if (image.width == 0 || image.height == 0 || image.width > kMaxChunk || image.height > kMaxChunk)
        return fail("PNG: image size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                    " is outside the format's range");
    const size_t row_bytes = size_t{image.width} * 4;
    const size_t filtered_size = (row_bytes + 1) * image.height;
    if (threads == 0) threads = pool_concurrency();
    // Two bands a thread, so that threads finishing early find work left.
    const size_t wanted = threads == 1 ? 1 : std::clamp<size_t>(filtered_size / kMinBandBytes, 1, 2 * threads);
    const uint32_t band_rows = static_cast<uint32_t>((image.height + wanted - 1) / wanted);
    const size_t band_count = (image.height + band_rows - 1) / band_rows;

    std::vector<Band> bands(band_count);
    parallel_for(band_count, [&](size_t b) {
        const uint32_t y0 = static_cast<uint32_t>(b) * band_rows;
        const uint32_t y1 = std::min(image.height, y0 + band_rows);
        Band& band = bands[b];
        band.filtered.size = (row_bytes + 1) * (y1 - y0);
        band.filtered.allocate(band.filtered.size);
        std::vector<uint8_t> zeros(row_bytes, 0), scratch(row_bytes);
        for (uint32_t y = y0; y < y1; ++y)
            filter_row(image.row(y), y ? image.row(y - 1) : zeros.data(), row_bytes,
                       band.filtered.data() + (y - y0) * (row_bytes + 1), scratch.data());
        band.adler = libdeflate_adler32(1, band.filtered.data(), band.filtered.size);
        // Room for no more than the band itself: a band that does not shrink fails here, and
        // the image is stored.
        band.deflated.allocate(band.filtered.size);
        const std::span<const uint8_t> filtered(band.filtered.data(), band.filtered.size);
        // Every band but the last ends in a sync flush, so that the next band's data follows
        // it; libdeflate cannot end a stream that way.
        band.deflated.size = b + 1 < band_count
                                 ? encode_deflate_piece(filtered, level, false, band.deflated.data(), filtered.size())
                                 : libdeflate_deflate_compress(thread_compressor(level), filtered.data(), filtered.size(),
                                                               band.deflated.data(), filtered.size());
    });

    // The Adler-32 of the whole from the bands' (zlib's combination rule).
    uint32_t adler = bands[0].adler;
    for (size_t b = 1; b < band_count; ++b)
        adler = static_cast<uint32_t>(adler32_combine(adler, bands[b].adler, static_cast<z_off_t>(bands[b].filtered.size)));
    size_t deflated_size = 2 + 4;
    bool store = false;
    for (const auto& band : bands) {
        deflated_size += band.deflated.size;
        store |= band.deflated.size == 0;
    }
    const size_t stored = stored_zlib_size(filtered_size);
    store |= deflated_size >= stored;

    std::vector<uint8_t> out;
    out.reserve(8 + 25 + 12 + (store ? stored : deflated_size) + 12);
    out.insert(out.end(), kSignature, kSignature + 8);
    size_t start = out.size();
    out.resize(start + 8 + 13);
    uint8_t* ihdr = out.data() + start + 8;
    put_be32(ihdr, image.width);
    put_be32(ihdr + 4, image.height);
    ihdr[8] = 8;   // bits per channel
    ihdr[9] = 6;   // RGBA
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // adaptive filtering
    ihdr[12] = 0;  // not interlaced
    close_chunk(out, start, "IHDR");

    start = out.size();
    out.resize(start + 8);
    out.push_back(0x78);  // deflate, 32 KiB window, fastest
    out.push_back(0x01);
    for (size_t b = 0; b < band_count; ++b) {
        const Band& band = bands[b];
        if (store) append_stored(out, band.filtered.data(), band.filtered.size, b + 1 == band_count);
        else out.insert(out.end(), band.deflated.data(), band.deflated.data() + band.deflated.size);
    }
    append_be32(out, adler);
    bands.clear();
    const size_t zlen = out.size() - start - 8;
    if (zlen <= kMaxChunk) {
        close_chunk(out, start, "IDAT");
    } else {
        // Above 2 GiB the stream is split over several IDAT chunks.
        std::vector<uint8_t> stream(out.begin() + static_cast<ptrdiff_t>(start + 8), out.end());
        out.resize(start);
        for (size_t done = 0; done < stream.size();) {
            const size_t len = std::min(kMaxChunk, stream.size() - done);
            const size_t s = out.size();
            out.resize(s + 8);
            out.insert(out.end(), stream.begin() + static_cast<ptrdiff_t>(done),
                       stream.begin() + static_cast<ptrdiff_t>(done + len));
            close_chunk(out, s, "IDAT");
            done += len;
        }
    }
    start = out.size();
    out.resize(start + 8);
    close_chunk(out, start, "IEND");
    return out;
}

}  // namespace bw
