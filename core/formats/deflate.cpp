#include "core/formats/deflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstring>
#include <memory>
#include <optional>

#include "core/base/thread_pool.h"

namespace bw {
namespace {

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// ---------------------------------------------------------------------------------------------
// Walking the blocks of a deflate stream without producing its output: only to find where
// its last block starts and where the stream ends. Codes are looked up in an 11-bit table,
// longer ones decoded bit by bit (they are rare). Since nothing is output, a second table
// tells for each 11 bits only how many to pass over: a run of whole literal codes, or a
// length code with its extra bits, or a distance code with its extra bits.

constexpr int kTableBits = 11;

class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // The next n bits (n ≤ 32), least significant first, without consuming them; bits past
    // the end read as 0 and are caught by `overrun`.
    uint32_t peek(int n) {
        if (count_ < 32) refill();
        return static_cast<uint32_t>(buf_ & ((uint64_t{1} << n) - 1));
    }
    void skip(int n) {
        buf_ >>= n;
        count_ -= n;
        bit_ += static_cast<size_t>(n);
    }
    uint32_t take(int n) {
        const uint32_t v = peek(n);
        skip(n);
        return v;
    }
    void align() { skip(static_cast<int>((8 - bit_ % 8) % 8)); }
    // Only at a byte boundary: moves on by n bytes.
    void skip_bytes(size_t n) {
        bit_ += n * 8;
        buf_ = 0;
        count_ = 0;
        pos_ = bit_ / 8;
    }
    size_t bit() const { return bit_; }
    bool overrun() const { return bit_ > size_ * 8; }

private:
    void refill() {
        if (pos_ + 8 <= size_) {
            // Eight bytes at once (a little-endian load); only the whole bytes that fit are
            // counted as loaded, the rest is loaded again next time.
            static_assert(std::endian::native == std::endian::little);
            uint64_t w;
            std::memcpy(&w, data_ + pos_, 8);
            buf_ |= w << count_;
            pos_ += static_cast<size_t>((63 - count_) >> 3);
            count_ |= 56;
            return;
        }
        while (count_ <= 56) {
            const uint64_t byte = pos_ < size_ ? data_[pos_] : 0;
            ++pos_;
            buf_ |= byte << count_;
            count_ += 8;
        }
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;    // next byte to load into the buffer
    size_t bit_ = 0;    // bits consumed
    uint64_t buf_ = 0;  // loaded, unconsumed bits
    int count_ = 0;
};

struct Huffman {
    std::array<uint16_t, 16> count{};  // codes of each length
    std::array<uint16_t, 320> symbol{};  // symbols by code order
    std::array<uint16_t, 1 << kTableBits> table{};  // symbol << 4 | length; length 0: longer code

    bool build(const uint8_t* lengths, int n) {
        count.fill(0);
        for (int i = 0; i < n; ++i) ++count[lengths[i]];
        count[0] = 0;
        std::array<uint16_t, 16> offs{};
        for (int len = 1; len < 15; ++len) offs[len + 1] = static_cast<uint16_t>(offs[len] + count[len]);
        for (int i = 0; i < n; ++i)
            if (lengths[i]) symbol[offs[lengths[i]]++] = static_cast<uint16_t>(i);
        table.fill(0);
        // Canonical codes in order; each short code fills every table slot it prefixes.
        uint32_t code = 0;
        int index = 0;
        for (int len = 1; len <= 15; ++len) {
            for (int k = 0; k < count[len]; ++k, ++code, ++index) {
                if (len > kTableBits) continue;
                uint32_t rev = 0;
                for (int b = 0; b < len; ++b) rev |= ((code >> b) & 1) << (len - 1 - b);
                for (uint32_t r = rev; r < (1u << kTableBits); r += 1u << len)
                    table[r] = static_cast<uint16_t>(symbol[index] << 4 | len);
            }
            code <<= 1;
        }
        return true;
    }

    int decode(BitReader& in) const {
        const uint16_t e = table[in.peek(kTableBits)];
        if (e & 15) {
            in.skip(e & 15);
            return e >> 4;
        }
        // Longer than the table: canonical decoding, one bit at a time.
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= 15; ++len) {
            code |= static_cast<int>(in.take(1));
            const int n = count[len];
            if (code - n < first) return symbol[index + (code - first)];
            index += n;
            first = (first + n) << 1;
            code <<= 1;
        }
        return -1;
    }
};

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Entries of the skipping tables: the bits to pass over, and what they held.
enum SkipKind : uint16_t { kLiterals = 0, kLength = 1 << 8, kEnd = 2 << 8, kSlow = 3 << 8 };

struct SkipTables {
    std::array<uint16_t, 1 << kTableBits> lit{}, dist{};

    void build(const Huffman& l, const Huffman& d) {
        constexpr uint32_t mask = (1u << kTableBits) - 1;
        for (uint32_t i = 0; i <= mask; ++i) {
            const uint16_t e = l.table[i];
            const int len = e & 15, sym = e >> 4;
            if (len == 0 || sym > 285) {
                lit[i] = kSlow;
            } else if (sym == 256) {
                lit[i] = uint16_t(kEnd | len);
            } else if (sym > 256) {
                lit[i] = uint16_t(kLength | (len + kLengthExtra[sym - 257]));
            } else {
                // As many whole literal codes as the 11 bits hold.
                int used = len;
                for (;;) {
                    const uint16_t n = l.table[(i >> used) & mask];
                    const int nlen = n & 15;
                    if (nlen == 0 || used + nlen > kTableBits || (n >> 4) >= 256) break;
                    used += nlen;
                }
                lit[i] = uint16_t(kLiterals | used);
            }
            const uint16_t de = d.table[i];
            const int dlen = de & 15, dsym = de >> 4;
            dist[i] = dlen == 0 || dsym > 29 ? uint16_t(kSlow) : uint16_t(dlen + kDistExtra[dsym]);
        }
    }
};

bool skip_codes(BitReader& reader, const Huffman& lit, const Huffman& dist, SkipTables& skip) {
    skip.build(lit, dist);
    // A local copy of the reader, so that its state stays in registers through the loop.
    BitReader in = reader;
    bool ok = false;
    for (;;) {
        const uint16_t e = skip.lit[in.peek(kTableBits)];
        const uint16_t kind = e & 0xFF00;
        if (kind == kLiterals) {
            in.skip(e & 0xFF);
            if (in.overrun()) break;
            continue;
        }
        if (kind == kEnd) {
            in.skip(e & 0xFF);
            ok = true;
            break;
        }
        if (kind == kLength) {
            in.skip(e & 0xFF);
        } else {
            const int sym = lit.decode(in);
            if (sym < 0 || sym > 285) break;
            if (sym == 256) {
                ok = true;
                break;
            }
            if (sym < 256) continue;
            in.skip(kLengthExtra[sym - 257]);
        }
        const uint16_t de = skip.dist[in.peek(kTableBits)];
        if (de != kSlow) {
            in.skip(de);
        } else {
            const int d = dist.decode(in);
            if (d < 0 || d > 29) break;
            in.skip(kDistExtra[d]);
        }
        if (in.overrun()) break;
    }
    reader = in;
    return ok;
}

bool read_dynamic(BitReader& in, Huffman& lit, Huffman& dist) {
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int nlit = static_cast<int>(in.take(5)) + 257;
    const int ndist = static_cast<int>(in.take(5)) + 1;
    const int ncode = static_cast<int>(in.take(4)) + 4;
    uint8_t lengths[320] = {};
    for (int i = 0; i < ncode; ++i) lengths[kOrder[i]] = static_cast<uint8_t>(in.take(3));
    Huffman codes;
    codes.build(lengths, 19);
    uint8_t all[320] = {};
    for (int i = 0; i < nlit + ndist;) {
        const int sym = codes.decode(in);
        if (sym < 0) return false;
        if (sym < 16) {
            all[i++] = static_cast<uint8_t>(sym);
            continue;
        }
        int repeat;
        uint8_t value = 0;
        if (sym == 16) {
            if (i == 0) return false;
            value = all[i - 1];
            repeat = 3 + static_cast<int>(in.take(2));
        } else if (sym == 17) {
            repeat = 3 + static_cast<int>(in.take(3));
        } else {
            repeat = 11 + static_cast<int>(in.take(7));
        }
        if (i + repeat > nlit + ndist) return false;
        while (repeat--) all[i++] = value;
    }
    lit.build(all, nlit);
    dist.build(all + nlit, ndist);
    return !in.overrun();
}

struct StreamShape {
    size_t last_block_bit = 0;
    size_t end_bit = 0;
};

std::optional<StreamShape> stream_shape(const uint8_t* data, size_t size) {
    BitReader in(data, size);
    Huffman lit, dist;
    SkipTables skip;
    for (;;) {
        const size_t start = in.bit();
        const bool last = in.take(1);
        const uint32_t type = in.take(2);
        if (type == 0) {
            in.align();
            const uint32_t len = in.take(16);
            const uint32_t nlen = in.take(16);
            if ((len ^ 0xFFFF) != nlen) return std::nullopt;
            in.skip_bytes(len);
        } else if (type == 1) {
            uint8_t lengths[320];
            std::fill(lengths, lengths + 144, 8);
            std::fill(lengths + 144, lengths + 256, 9);
            std::fill(lengths + 256, lengths + 280, 7);
            std::fill(lengths + 280, lengths + 288, 8);
            std::fill(lengths + 288, lengths + 320, 5);
            lit.build(lengths, 288);
            dist.build(lengths + 288, 30);
            if (!skip_codes(in, lit, dist, skip)) return std::nullopt;
        } else if (type == 2) {
            if (!read_dynamic(in, lit, dist) || !skip_codes(in, lit, dist, skip)) return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (in.overrun()) return std::nullopt;
        if (last) return StreamShape{start, in.bit()};
    }
}

// Below this, one stream is made by one thread.
constexpr size_t kParallelBand = size_t{1} << 20;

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

size_t make_deflate_joinable(uint8_t* stream, size_t size) {
    const auto shape = stream_shape(stream, size);
    if (!shape) return 0;
    stream[shape->last_block_bit / 8] &= static_cast<uint8_t>(~(1u << (shape->last_block_bit % 8)));
    size_t n = (shape->end_bit + 7) / 8;
    // Clear the padding bits, then an empty stored block: three zero header bits (in the
    // padding when it has room), alignment, LEN 0 and NLEN 0xFFFF.
    const size_t used = shape->end_bit % 8;
    if (used) stream[n - 1] &= static_cast<uint8_t>((1u << used) - 1);
    if (used == 0 || used > 5) stream[n++] = 0;
    const uint8_t empty[4] = {0x00, 0x00, 0xFF, 0xFF};
    std::memcpy(stream + n, empty, 4);
    return n + 4;
}

std::vector<uint8_t> deflate_raw(std::span<const uint8_t> data, int level) {
    const size_t bands = std::max<size_t>(1, data.size() / kParallelBand);
    std::vector<std::vector<uint8_t>> parts(bands);
    std::atomic<bool> joined{true};
    parallel_for(bands, [&](size_t b) {
        const size_t start = b * data.size() / bands, end = (b + 1) * data.size() / bands;
        libdeflate_compressor* c = thread_compressor(level);
        std::vector<uint8_t>& out = parts[b];
        out.resize(libdeflate_deflate_compress_bound(c, end - start) + 8);
        out.resize(libdeflate_deflate_compress(c, data.data() + start, end - start, out.data(), out.size() - 8) + 8);
        if (b + 1 < bands) {
            const size_t n = make_deflate_joinable(out.data(), out.size() - 8);
            if (n == 0) joined = false;
            out.resize(n);
        } else {
            out.resize(out.size() - 8);
        }
    });
    if (bands == 1) return std::move(parts[0]);
    if (!joined) return deflate_raw_serial(data, level);
    std::vector<uint8_t> out;
    size_t total = 0;
    for (const auto& p : parts) total += p.size();
    out.reserve(total);
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<uint8_t> deflate_raw_serial(std::span<const uint8_t> data, int level) {
    libdeflate_compressor* c = thread_compressor(level);
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, data.size()));
    out.resize(libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size()));
    return out;
}

uint32_t crc32(std::span<const uint8_t> data, uint32_t crc) {
    return libdeflate_crc32(crc, data.data(), data.size());
}

}  // namespace bw
