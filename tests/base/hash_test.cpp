#include "core/base/hash.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw {
namespace {

TEST(Hash, SipHashMatchesThePublishedVectors) {
    // The reference vectors of SipHash-2-4 (key 00..0f) check the rounds and the padding; the
    // 1-3 variant differs only in the round counts.
    const uint64_t k0 = 0x0706050403020100ull, k1 = 0x0f0e0d0c0b0a0908ull;
    std::vector<uint8_t> msg;
    for (uint8_t i = 0; i < 15; ++i) msg.push_back(i);
    SipHasher<2, 4> empty(k0, k1);
    EXPECT_EQ(empty.finish(), 0x726fdb47dd0e0e31ull);
    SipHasher<2, 4> whole(k0, k1);
    whole.write(msg.data(), msg.size());
    EXPECT_EQ(whole.finish(), 0xa129ca6149be45e5ull);
    // Fed in pieces, the stream hashes the same.
    SipHasher<2, 4> pieces(k0, k1);
    pieces.write(msg.data(), 3);
    pieces.write(msg.data() + 3, 9);
    pieces.write(msg.data() + 12, 3);
    EXPECT_EQ(pieces.finish(), whole.finish());
    SipHasher13 a, b;
    a.write_u32(0x04030201u);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    b.write(bytes, 4);
    EXPECT_EQ(a.finish(), b.finish());
}

TEST(Hash, FnvNamesTheImagesOfTheFileFormat) {
    // Width and height as 4 bytes little-endian, then the pixels.
    const std::vector<uint8_t> red = {1, 0, 0, 0, 1, 0, 0, 0, 255, 0, 0, 255};
    EXPECT_EQ(fnv1a64(red), 0x9b04381cfa76bee3ull);
    const std::vector<uint8_t> black_white = {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255};
    EXPECT_EQ(fnv1a64(black_white), 0xa4ab3fd8193521c3ull);
    EXPECT_EQ(fnv1a64(std::span(black_white).subspan(8), fnv1a64(std::span(black_white).first(8))), 0xa4ab3fd8193521c3ull);
}

TEST(Hash, FnvTakesZeroRunsWholeWithTheSameResult) {
    auto plain = [](const std::vector<uint8_t>& v) {
        uint64_t h = kFnvOffset;
        for (uint8_t b : v) h = (h ^ b) * kFnvPrime;
        return h;
    };
    std::vector<uint8_t> v;
    for (size_t run : {0u, 1u, 7u, 63u, 64u, 65u, 200u, 4099u}) {
        v.insert(v.end(), run, 0);
        v.push_back(static_cast<uint8_t>(run | 1));
        EXPECT_EQ(fnv1a64(v), plain(v)) << run;
        v.insert(v.end(), 1000, 0);  // ends in a run
        EXPECT_EQ(fnv1a64(v), plain(v)) << run;
        EXPECT_EQ(fnv1a64(std::span(v).subspan(3)), plain(std::vector<uint8_t>(v.begin() + 3, v.end()))) << run;
    }
}

}  // namespace
}  // namespace bw
