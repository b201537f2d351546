// The two hashes the document core relies on: SipHash (1-3 rounds by default) fed as a
// stream, for change fingerprints within one run, and 64-bit FNV-1a, which names image
// entries in notebook files and so must never change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace bw {

// SipHash-c-d over a stream of bytes; item boundaries play no part.
template <int C, int D>
class SipHasher {
public:
    explicit SipHasher(uint64_t k0 = 0, uint64_t k1 = 0)
        : v0_(k0 ^ 0x736f6d6570736575ull), v1_(k1 ^ 0x646f72616e646f6dull), v2_(k0 ^ 0x6c7967656e657261ull),
          v3_(k1 ^ 0x7465646279746573ull) {}

    void write(const void* data, size_t n);
    void write_u8(uint8_t v) { write(&v, 1); }
    void write_u32(uint32_t v);
    void write_u64(uint64_t v);
    // The hash of everything written; the hasher can go on afterwards as if not asked.
    uint64_t finish() const;

private:
    static uint64_t rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }
    static void round(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3);
    void compress(uint64_t m);

    uint64_t v0_, v1_, v2_, v3_;
    uint64_t tail_ = 0;  // pending bytes, little-endian
    size_t ntail_ = 0;
    uint64_t length_ = 0;
};

using SipHasher13 = SipHasher<1, 3>;

inline constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
inline constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// 64-bit FNV-1a, continuing from `h`: each byte is combined by exclusive or, then multiplied.
// A run of zero bytes only multiplies, so long runs (transparent pixels) are taken whole.
uint64_t fnv1a64(std::span<const uint8_t> bytes, uint64_t h = kFnvOffset);

// ---------------------------------------------------------------------------------------------

template <int C, int D>
void SipHasher<C, D>::round(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3) {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
}

template <int C, int D>
void SipHasher<C, D>::compress(uint64_t m) {
    v3_ ^= m;
    for (int i = 0; i < C; ++i) round(v0_, v1_, v2_, v3_);
    v0_ ^= m;
}

template <int C, int D>
void SipHasher<C, D>::write(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    length_ += n;
    while (n > 0 && ntail_ != 0) {
        tail_ |= uint64_t{*p++} << (8 * ntail_);
        --n;
        if (++ntail_ == 8) {
            compress(tail_);
            tail_ = 0;
            ntail_ = 0;
        }
    }
    for (; n >= 8; n -= 8, p += 8) {
        uint64_t m = 0;
        for (int i = 0; i < 8; ++i) m |= uint64_t{p[i]} << (8 * i);
        compress(m);
    }
    for (; n > 0; --n) tail_ |= uint64_t{*p++} << (8 * ntail_++);
}

template <int C, int D>
void SipHasher<C, D>::write_u32(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    write(b, 4);
}

template <int C, int D>
void SipHasher<C, D>::write_u64(uint64_t v) {
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    write(b, 8);
}

template <int C, int D>
uint64_t SipHasher<C, D>::finish() const {
    uint64_t v0 = v0_, v1 = v1_, v2 = v2_, v3 = v3_;
    const uint64_t b = (length_ << 56) | tail_;
    v3 ^= b;
    for (int i = 0; i < C; ++i) round(v0, v1, v2, v3);
    v0 ^= b;
    v2 ^= 0xff;
    for (int i = 0; i < D; ++i) round(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

}  // namespace bw
