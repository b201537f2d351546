#include "core/base/hash.h"

#include <cstring>

namespace bw {
namespace {

// kFnvPrime^(2^k), k = 0..63.
struct PrimePowers {
    uint64_t p[64];
    constexpr PrimePowers() : p{} {
        uint64_t v = kFnvPrime;
        for (int k = 0; k < 64; ++k, v *= v) p[k] = v;
    }
};
constexpr PrimePowers kPowers;

uint64_t prime_power(uint64_t n) {
    uint64_t r = 1;
    for (int k = 0; n; ++k, n >>= 1)
        if (n & 1) r *= kPowers.p[k];
    return r;
}

// Below this a zero run is hashed byte by byte, which is then as cheap.
constexpr size_t kMinRun = 64;

}  // namespace

uint64_t fnv1a64(std::span<const uint8_t> bytes, uint64_t h) {
    const uint8_t* p = bytes.data();
    const uint8_t* const end = p + bytes.size();
    while (p < end) {
        // A run of zero words: h × prime^length, the same as multiplying once per byte.
        if (end - p >= static_cast<ptrdiff_t>(kMinRun)) {
            const uint8_t* q = p;
            uint64_t w;
            while (end - q >= 8 && (std::memcpy(&w, q, 8), w == 0)) q += 8;
            if (q - p >= static_cast<ptrdiff_t>(kMinRun)) {
                h *= prime_power(static_cast<uint64_t>(q - p));
                p = q;
                continue;
            }
            // Not a long run: hash what was looked at, and at least one word.
            const uint8_t* stop = q + 8 <= end ? q + 8 : end;
            for (; p < stop; ++p) h = (h ^ *p) * kFnvPrime;
            continue;
        }
        h = (h ^ *p) * kFnvPrime;
        ++p;
    }
    return h;
}

}  // namespace bw
