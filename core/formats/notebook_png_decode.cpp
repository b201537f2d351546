#include "core/formats/notebook_png_decode.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "core/formats/decoded_picture.h"
#include "core/formats/deflate.h"
#include "core/formats/picture_decode.h"

namespace bw {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kMaxChunk = 0x7FFFFFFF;

uint32_t be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

constexpr uint32_t type_code(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
           uint32_t(uint8_t(t[3]));
}

struct Chunk {
    uint32_t type = 0;
    std::span<const uint8_t> data;
};

// Reads the chunk at `pos` and moves past it; false when it does not fit in the file or its
// CRC is wrong.
bool next_chunk(std::span<const uint8_t> bytes, size_t& pos, Chunk& c) {
    if (bytes.size() - pos < 12) return false;
    const uint8_t* p = bytes.data() + pos;
    const uint32_t len = be32(p);
    if (len > kMaxChunk || len > bytes.size() - pos - 12) return false;
    if (crc32({p + 4, size_t{len} + 4}) != be32(p + 8 + len)) return false;
    c.type = be32(p + 4);
    c.data = {p + 8, len};
    pos += size_t{len} + 12;
    return true;
}

// A buffer of n bytes, zero-filled. Large ones ask for huge pages before their first touch:
// the first writes to 64 MB of fresh memory cost more than inflating into it when every
// 4 KiB page faults on its own.
std::vector<uint8_t> large_buffer(size_t n) {
    std::vector<uint8_t> v;
    v.reserve(n);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kHuge = uintptr_t{2} << 20;
    const uintptr_t p = reinterpret_cast<uintptr_t>(v.data());
    const uintptr_t from = (p + kHuge - 1) & ~(kHuge - 1), to = (p + n) & ~(kHuge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
    v.resize(n);
    return v;
}

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

libdeflate_decompressor* thread_decompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, FreeDecompressor> d(libdeflate_alloc_decompressor());
    return d.get();
}

// ---------------------------------------------------------------------------------------------
// Unfiltering one row of n bytes (4 a pixel) in place: the filtered bytes `src` lie at or
// after `dst` in the same buffer, so every byte is read before anything is written over it.
// `prev` is the row above, already unfiltered (zeros for the first row).

inline uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int pa = std::abs(int(b) - int(c));
    const int pb = std::abs(int(a) - int(c));
    const int pc = std::abs(int(a) + int(b) - 2 * int(c));
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

void unfilter_scalar(int f, const uint8_t* src, const uint8_t* prev, uint8_t* dst, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t a = i >= 4 ? dst[i - 4] : 0, b = prev[i], c = i >= 4 ? prev[i - 4] : 0;
        uint8_t p = 0;
        switch (f) {
            case 1: p = a; break;
            case 2: p = b; break;
            case 3: p = uint8_t((a + b) >> 1); break;
            case 4: p = paeth(a, b, c); break;
            default: break;
        }
        dst[i] = uint8_t(src[i] + p);
    }
}

#if defined(__SSE2__)
inline __m128i load4(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

inline void store4(uint8_t* p, __m128i v) {
    const int32_t x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

// Paeth, one pixel at a time in 16-bit lanes: pa = |b − c|, pb = |a − c|, pc = |a + b − 2c|;
// ties go to a, then b. Each pixel waits for the one to its left, so K rows are unfiltered
// side by side, each one pixel behind the row above it (whose pixels it reads from memory
// once they are written): K independent chains keep the processor busy.
template <int K>
void paeth_rows(const uint8_t* const* src, const uint8_t* const* prev, uint8_t* const* dst, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a[K], c[K];
    for (int k = 0; k < K; ++k) a[k] = c[k] = zero;
    auto step = [&](int k, size_t i) {
        const __m128i b = _mm_unpacklo_epi8(load4(prev[k] + i), zero);
        const __m128i bc = _mm_sub_epi16(b, c[k]), ac = _mm_sub_epi16(a[k], c[k]), sum = _mm_add_epi16(bc, ac);
        const __m128i pa = _mm_max_epi16(bc, _mm_sub_epi16(zero, bc));
        const __m128i pb = _mm_max_epi16(ac, _mm_sub_epi16(zero, ac));
        const __m128i pc = _mm_max_epi16(sum, _mm_sub_epi16(zero, sum));
        const __m128i least = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i is_a = _mm_cmpeq_epi16(least, pa), is_b = _mm_cmpeq_epi16(least, pb);
        const __m128i b_or_c = _mm_or_si128(_mm_and_si128(is_b, b), _mm_andnot_si128(is_b, c[k]));
        const __m128i pick = _mm_or_si128(_mm_and_si128(is_a, a[k]), _mm_andnot_si128(is_a, b_or_c));
        const __m128i d = _mm_add_epi8(load4(src[k] + i), _mm_packus_epi16(pick, pick));
        store4(dst[k] + i, d);
        c[k] = b;
        a[k] = _mm_unpacklo_epi8(d, zero);
    };
    const size_t pixels = n / 4;
    // Step t: row k does pixel t − k.
    size_t t = 0;
    for (; t < std::min<size_t>(K - 1, pixels + K - 1); ++t)
        for (int k = 0; k < K; ++k)
            if (t >= size_t(k) && t - k < pixels) step(k, (t - k) * 4);
    for (; t < pixels; ++t) {
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k) step(k, (t - k) * 4);
    }
    for (; t < pixels + K - 1; ++t)
        for (int k = 0; k < K; ++k)
            if (t >= size_t(k) && t - k < pixels) step(k, (t - k) * 4);
}

void unfilter_vector(int f, const uint8_t* src, const uint8_t* prev, uint8_t* dst, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    switch (f) {
        case 0:
            std::memmove(dst, src, n);
            return;
        case 1: {
            // Each pixel adds the one to its left: a running sum of four pixels at a time.
            __m128i left = zero;
            for (; i + 16 <= n; i += 16) {
                __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
                x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
                x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
                x = _mm_add_epi8(x, left);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), x);
                left = _mm_shuffle_epi32(x, 0xFF);
            }
            for (; i < n; i += 4) {
                left = _mm_add_epi8(load4(src + i), left);
                store4(dst + i, left);
            }
            return;
        }
        case 2:
            for (; i + 16 <= n; i += 16) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(x, b));
            }
            for (; i < n; i += 4) store4(dst + i, _mm_add_epi8(load4(src + i), load4(prev + i)));
            return;
        case 3: {
            // floor((a + b) / 2): the rounding-up average, less the carry of odd sums.
            const __m128i one = _mm_set1_epi8(1);
            __m128i a = zero;
            for (; i < n; i += 4) {
                const __m128i b = load4(prev + i);
                const __m128i avg = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
                a = _mm_add_epi8(load4(src + i), avg);
                store4(dst + i, a);
            }
            return;
        }
        default:
            paeth_rows<1>(&src, &prev, &dst, n);
            return;
    }
}
#endif

std::optional<PixelBuffer> decode(std::span<const uint8_t> bytes, PngUnfilter unfilter) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
    size_t pos = 8;
    Chunk ihdr;
    if (!next_chunk(bytes, pos, ihdr) || ihdr.type != type_code("IHDR") || ihdr.data.size() != 13) return std::nullopt;
    const uint8_t* h8 = ihdr.data.data();
    const uint32_t width = be32(h8), height = be32(h8 + 4);
    // 8 bits, RGBA, deflate, adaptive filtering, not interlaced.
    if (h8[8] != 8 || h8[9] != 6 || h8[10] != 0 || h8[11] != 0 || h8[12] != 0) return std::nullopt;
    if (!check_picture_size(width, height)) return std::nullopt;

    // IDAT chunks and then IEND, which ends the file.
    std::vector<std::span<const uint8_t>> idat;
    for (;;) {
        Chunk c;
        if (!next_chunk(bytes, pos, c)) return std::nullopt;
        if (c.type == type_code("IDAT")) {
            idat.push_back(c.data);
        } else if (c.type == type_code("IEND")) {
            if (idat.empty() || !c.data.empty() || pos != bytes.size()) return std::nullopt;
            break;
        } else {
            return std::nullopt;
        }
    }
    std::span<const uint8_t> stream = idat.front();
    std::vector<uint8_t> joined;
    if (idat.size() > 1) {
        size_t total = 0;
        for (auto s : idat) total += s.size();
        joined.reserve(total);
        for (auto s : idat) joined.insert(joined.end(), s.begin(), s.end());
        stream = joined;
    }

    // The filtered rows, each a filter byte and its pixels, fill the buffer exactly; the rows
    // are then unfiltered in place, each moving to the start of the pixels' row.
    const size_t row = size_t{width} * 4;
    const size_t raw = (row + 1) * height;
    std::vector<uint8_t> buf = large_buffer(raw);
    size_t used = 0;
    if (libdeflate_zlib_decompress_ex(thread_decompressor(), stream.data(), stream.size(), buf.data(), raw, &used,
                                      nullptr) != LIBDEFLATE_SUCCESS ||
        used != stream.size())
        return std::nullopt;
    joined = {};
    const std::vector<uint8_t> zeros(row, 0);
    std::vector<uint8_t> group(unfilter == PngUnfilter::Vector ? 4 * row : 0);
    uint8_t* const base = buf.data();
    auto filter_of = [&](uint32_t y) { return base[y * (row + 1)]; };
    for (uint32_t y = 0; y < height; ++y) {
        const int filter = filter_of(y);
        if (filter > 4) return std::nullopt;
        const uint8_t* src = base + y * (row + 1) + 1;
        uint8_t* dst = base + y * row;
        const uint8_t* prev = y ? dst - row : zeros.data();
#if defined(__SSE2__)
        if (unfilter == PngUnfilter::Vector) {
            // Runs of Paeth rows (most rows of painted layers) four at a time. A row's
            // pixels would overwrite the filtered bytes of the row above before that row is
            // done, so the four are first copied aside.
            if (filter == 4 && y + 4 <= height && filter_of(y + 1) == 4 && filter_of(y + 2) == 4 &&
                filter_of(y + 3) == 4) {
                const uint8_t* srcs[4];
                const uint8_t* prevs[4];
                uint8_t* dsts[4];
                for (uint32_t k = 0; k < 4; ++k) {
                    std::memcpy(group.data() + k * row, base + (y + k) * (row + 1) + 1, row);
                    srcs[k] = group.data() + k * row;
                    dsts[k] = base + (y + k) * row;
                    prevs[k] = k ? dsts[k] - row : prev;
                }
                paeth_rows<4>(srcs, prevs, dsts, row);
                y += 3;
                continue;
            }
            unfilter_vector(filter, src, prev, dst, row);
            continue;
        }
#endif
        (void)unfilter;
        unfilter_scalar(filter, src, prev, dst, row);
    }
    buf.resize(row * height);
    return PixelBuffer(width, height, std::move(buf));
}

}  // namespace

std::optional<PixelBuffer> decode_notebook_png_fast(std::span<const uint8_t> bytes, PngUnfilter unfilter) {
    try {
        return decode(bytes, unfilter);
    } catch (const std::bad_alloc&) {
        // The general decoder meets the same shortage and says so.
        return std::nullopt;
    }
}

Result<PixelBuffer> decode_notebook_image(std::span<const uint8_t> bytes) {
    if (std::optional<PixelBuffer> fast = decode_notebook_png_fast(bytes)) return std::move(*fast);
    return decode_picture(bytes, "png");
}

}  // namespace bw
