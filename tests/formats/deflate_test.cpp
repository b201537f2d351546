#include "core/formats/deflate.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <random>

#include "core/formats/deflate_encoder.h"

namespace bw {
namespace {

// Inflates a raw deflate stream with libdeflate and with zlib, which both check every code
// and length; empty when either refuses it or they differ.
std::vector<uint8_t> inflate(const std::vector<uint8_t>& stream, size_t size) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::vector<uint8_t> out(size);
    size_t got = 0;
    const auto r = libdeflate_deflate_decompress(d, stream.data(), stream.size(), out.data(), out.size(), &got);
    libdeflate_free_decompressor(d);
    if (r != LIBDEFLATE_SUCCESS || got != size) return {};
    std::vector<uint8_t> again(size + 1);
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = const_cast<uint8_t*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = again.data();
    z.avail_out = static_cast<uInt>(again.size());
    const int zr = inflate(&z, Z_FINISH);
    const size_t zgot = z.total_out;
    inflateEnd(&z);
    if (zr != Z_STREAM_END || zgot != size) return {};
    again.resize(size);
    return again == out ? out : std::vector<uint8_t>{};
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

std::vector<uint8_t> piece(std::span<const uint8_t> data, int level, bool last) {
    std::vector<uint8_t> out(data.size() + data.size() / 1000 + 64);
    out.resize(encode_deflate_piece(data, level, last, out.data(), out.size()));
    return out;
}

// Pieces of one input, each encoded on its own (some empty, some of one byte), follow one
// another as they are; the last is ours or libdeflate's, as in the encoders that use them.
TEST(DeflateEncoder, PiecesJoinIntoOneStream) {
    for (int level : {0, 1, 4, 6, 9, 12}) {
        for (unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(std::to_string(level) + "/" + std::to_string(seed));
            const auto data = sample(300000 + seed * 777, seed);
            std::vector<uint8_t> joined;
            const size_t cut[] = {0, 0, 1, 50001, 50002, 170000, data.size()};
            for (size_t i = 0; i + 1 < std::size(cut); ++i) {
                const std::span<const uint8_t> part(data.data() + cut[i], cut[i + 1] - cut[i]);
                const bool last = i + 2 == std::size(cut);
                const auto bytes = last && seed == 2 ? deflate_raw_serial(part, level) : piece(part, level, last);
                ASSERT_FALSE(bytes.empty());
                joined.insert(joined.end(), bytes.begin(), bytes.end());
            }
            EXPECT_EQ(inflate(joined, data.size()), data);
        }
    }
    EXPECT_EQ(inflate(piece({}, 6, true), 0), std::vector<uint8_t>{});
}

// Inputs that push the codes and the window to their limits.
TEST(DeflateEncoder, LimitsOfTheFormat) {
    std::mt19937 rng(9);
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    {
        // Byte frequencies in the Fibonacci series: an unlimited Huffman code would be 25
        // deep, past deflate's 15 bits. Shuffled, so that literals dominate.
        std::vector<uint8_t> v;
        uint32_t a = 1, b = 1;
        for (int sym = 0; sym < 26; ++sym) {
            v.insert(v.end(), a, static_cast<uint8_t>(sym * 7));
            const uint32_t c = a + b;
            a = b;
            b = c;
        }
        std::shuffle(v.begin(), v.end(), rng);
        cases.push_back({"skewed", std::move(v)});
    }
    {
        // Noise repeated at the window's far edge, then just past it.
        std::vector<uint8_t> v(32767);
        for (auto& x : v) x = static_cast<uint8_t>(rng());
        std::vector<uint8_t> w = v;
        w.insert(w.end(), v.begin(), v.end());
        w.push_back(1);
        w.insert(w.end(), v.begin(), v.end());
        cases.push_back({"far", std::move(w)});
    }
    cases.push_back({"one run", std::vector<uint8_t>(1'000'000, 0x55)});
    cases.push_back({"three bytes", {1, 2, 3}});
    {
        // A pixel-like period of three, with short repeats.
        std::vector<uint8_t> v(400000);
        for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>((i % 3) * 40 + (i / 3000) % 7 + (rng() % 5 == 0));
        cases.push_back({"pixels", std::move(v)});
    }
    for (const auto& c : cases) {
        for (int level : {1, 4, 6, 12}) {
            SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(level));
            EXPECT_EQ(inflate(piece(c.data, level, true), c.data.size()), c.data);
        }
    }
}

// Without room for its output the encoder writes nothing past the room and returns 0, and the
// caller stores the data instead; with just enough, the stream is whole.
TEST(DeflateEncoder, OutputStaysInsideItsRoom) {
    const auto noise = sample(120000, 4);
    const std::span<const uint8_t> data(noise.data() + 40000, 40000);  // one zone of noise
    const size_t needed = piece(data, 6, false).size();
    ASSERT_GT(needed, 0u);
    for (size_t room : {size_t{0}, size_t{5}, size_t{20000}, needed - 1, needed + 13}) {
        SCOPED_TRACE(room);
        std::vector<uint8_t> out(room + 32, 0xA5);
        const size_t n = encode_deflate_piece(data, 6, false, out.data(), room);
        EXPECT_TRUE(std::all_of(out.begin() + static_cast<ptrdiff_t>(room), out.end(), [](uint8_t b) { return b == 0xA5; }));
        if (room >= needed + 13) {
            ASSERT_EQ(n, needed);
            out.resize(n);
            out.insert(out.end(), {0x03, 0x00});  // a final empty block after the flush
            EXPECT_EQ(inflate(out, data.size()), std::vector<uint8_t>(data.begin(), data.end()));
        } else {
            EXPECT_EQ(n, 0u);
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
