/*
 * Makes raw deflate streams with libdeflate, using several threads for large input. deflate_raw
 * cuts the data into bands, compresses them in parallel and joins the results in order into one
 * stream; if a band can't be made that way, it falls back to deflate_raw_serial. Compressors are
 * kept per thread and per level, so no two threads share one.
 */
#include "core/formats/deflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <memory>

#include "core/base/thread_pool.h"
#include "core/formats/deflate_encoder.h"

namespace bw {
namespace {

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Below this, one stream is made by one thread.
constexpr size_t kParallelBand = size_t{1} << 20;

}  // namespace

// The thread owns the returned compressor and frees it when it ends: the caller must neither free
// it nor pass it to another thread.
libdeflate_compressor* thread_compressor(int level) {
    assert(level >= 0 && level <= 12);
    thread_local std::array<std::unique_ptr<libdeflate_compressor, FreeCompressor>, 13> compressors;
    auto& c = compressors[static_cast<size_t>(level)];
    if (!c) {
        c.reset(libdeflate_alloc_compressor(level));
        assert(c);  // fails only on memory exhaustion
    }
    return c.get();
}

std::vector<uint8_t> deflate_raw(std::span<const uint8_t> data, int level) {
    // Rounded down, so a split never makes bands under 1 MiB: 2.5 MiB becomes two of 1.25 MiB, and
    // empty input still gets one.
    const size_t bands = std::max<size_t>(1, data.size() / kParallelBand);
    std::vector<std::vector<uint8_t>> parts(bands);
    // Atomic because bands on different threads may clear it.
    std::atomic<bool> joined{true};
    parallel_for(bands, [&](size_t b) {
        // One band's end is computed exactly as the next one's start, so the bands leave no gap
        // and no overlap.
        const size_t start = b * data.size() / bands, end = (b + 1) * data.size() / bands;
        libdeflate_compressor* c = thread_compressor(level);
        std::vector<uint8_t>& out = parts[b];
        const std::span<const uint8_t> piece = data.subspan(start, end - start);
        // Room for the stored form and more: neither encoder fails for lack of it.
        out.resize(libdeflate_deflate_compress_bound(c, piece.size()) + 64);
        if (b + 1 < bands) {
            // Every piece but the last ends in a sync flush, which libdeflate cannot write.
            const size_t n = encode_deflate_piece(piece, level, false, out.data(), out.size());
            if (n == 0) joined = false;
            out.resize(n);
        } else {
            // The last band carries the end of the stream, which the earlier pieces must not
            // contain.
            out.resize(libdeflate_deflate_compress(c, piece.data(), piece.size(), out.data(), out.size()));
        }
    });
    if (bands == 1) return std::move(parts[0]);
    if (!joined) return deflate_raw_serial(data, level);
    std::vector<uint8_t> out;
    size_t total = 0;
    for (const auto& p : parts) total += p.size();
    out.reserve(total);
    // Joined by index, whatever order the threads finished in. The sync flush ends a piece on a
    // whole byte, so plain concatenation works.
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<uint8_t> deflate_raw_serial(std::span<const uint8_t> data, int level) {
    libdeflate_compressor* c = thread_compressor(level);
    // The bound covers the worst case for this size, so the compression can't run out of room.
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, data.size()));
    out.resize(libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size()));
    return out;
}

uint32_t crc32(std::span<const uint8_t> data, uint32_t crc) {
    // `crc` is the checksum of the bytes before `data`, so long content can be summed piece by
    // piece, starting from 0.
    return libdeflate_crc32(crc, data.data(), data.size());
}

}  // namespace bw
