#include "core/formats/deflate.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <random>

namespace bw {
namespace {

std::vector<uint8_t> inflate(const std::vector<uint8_t>& stream, size_t size) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::vector<uint8_t> out(size);
    size_t got = 0;
    const auto r = libdeflate_deflate_decompress(d, stream.data(), stream.size(), out.data(), out.size(), &got);
    libdeflate_free_decompressor(d);
    if (r != LIBDEFLATE_SUCCESS) return {};
    out.resize(got);
    return out;
}

// Data of every kind deflate meets: text-like runs, noise (stored blocks), long zero runs.
std::vector<uint8_t> sample(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t zone = (i / 40000) % 3;
        v[i] = zone == 0 ? static_cast<uint8_t>("  \"points\": [\n 12,\n -3,\n"[rng() % 24]) : zone == 1 ? static_cast<uint8_t>(rng()) : 0;
    }
    return v;
}

TEST(Deflate, JoinedStreamsInflateAsOne) {
    for (int level : {0, 1, 4, 6, 9, 12}) {
        for (unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(std::to_string(level) + "/" + std::to_string(seed));
            const auto data = sample(300000 + seed * 777, seed);
            std::vector<uint8_t> joined;
            const size_t cut[] = {0, 1, 50001, 50002, 170000, data.size()};
            for (size_t i = 0; i + 1 < std::size(cut); ++i) {
                auto part = deflate_raw_serial({data.data() + cut[i], cut[i + 1] - cut[i]}, level);
                if (i + 2 < std::size(cut)) {
                    part.resize(part.size() + 5);
                    const size_t n = make_deflate_joinable(part.data(), part.size() - 5);
                    ASSERT_GT(n, 0u);
                    part.resize(n);
                }
                joined.insert(joined.end(), part.begin(), part.end());
            }
            EXPECT_EQ(inflate(joined, data.size()), data);
        }
    }
}

TEST(Deflate, LargeInputsAreCompressedInPiecesIntoOneStream) {
    const auto data = sample(5'500'000, 3);
    const auto parallel = deflate_raw(data, 6);
    EXPECT_EQ(inflate(parallel, data.size()), data);
    EXPECT_LT(parallel.size(), deflate_raw_serial(data, 6).size() * 101 / 100);
    EXPECT_EQ(inflate(deflate_raw({}, 6), 0), std::vector<uint8_t>{});
}

}  // namespace
}  // namespace bw
