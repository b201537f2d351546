#include "core/formats/deflate.h"

#include <libdeflate.h>

#include <array>
#include <cassert>
#include <memory>

namespace bw {
namespace {

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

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
    libdeflate_compressor* c = thread_compressor(level);
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, data.size()));
    const size_t n = libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size());
    assert(n > 0);  // the bound always suffices
    out.resize(n);
    return out;
}

uint32_t crc32(std::span<const uint8_t> data, uint32_t crc) {
    return libdeflate_crc32(crc, data.data(), data.size());
}

}  // namespace bw
