// Numeric rules shared by every part of the core: saturating float-to-integer casts,
// rounding halves away from zero, and the premultiply/unpremultiply formulas.
// Leaves geometry and colour spaces to others.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace bw {

// Converts a float to an integer type, saturating at the type's range; NaN gives 0.
template <class I, class F>
constexpr I sat_cast(F v) {
    static_assert(std::is_integral_v<I> && std::is_floating_point_v<F>);
    if (v != v) return I{0};
    // Compare in long double so the bounds of 64-bit types are exact.
    const long double lv = static_cast<long double>(v);
    if (lv <= static_cast<long double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (lv >= static_cast<long double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}

// Rounds to the nearest whole number, halves away from zero (std::round's rule), as a float.
template <class F>
inline F round_half_away(F v) {
    return std::round(v);
}

// Rounds halves away from zero and converts with saturation; NaN gives 0.
template <class I, class F>
inline I round_sat(F v) {
    return sat_cast<I>(std::round(v));
}

// Rounds halves away from zero and clamps to 0..255. Exactly std::round's result, without
// its library call (this runs once per channel of every painted pixel): for v in [1, 255)
// the truncated part is at least v / 2, so v minus it is exact.
template <class F>
inline uint8_t round_to_byte(F v) {
    if (!(v > F(0))) return 0;  // also NaN
    if (v >= F(255)) return 255;
    const int i = static_cast<int>(v);
    return static_cast<uint8_t>(i + (v - static_cast<F>(i) >= F(0.5) ? 1 : 0));
}

// A whole number clamped to the range of I.
template <class I>
constexpr I clamp_to(long long v) {
    if constexpr (std::is_signed_v<I>) {
        if (v < static_cast<long long>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
        if (v > static_cast<long long>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    } else {
        if (v < 0) return 0;
        if (static_cast<unsigned long long>(v) > std::numeric_limits<I>::max()) return std::numeric_limits<I>::max();
    }
    return static_cast<I>(v);
}

// floor(v) and ceil(v) converted with saturation (NaN gives 0), without a library call.
// Beyond 1 / epsilon every float or double is a whole number already.
template <class I, class F>
inline I floor_sat(F v) {
    constexpr F whole = F(1) / std::numeric_limits<F>::epsilon();
    if (!(v > -whole && v < whole)) return sat_cast<I>(v);
    const long long t = static_cast<long long>(v);
    return clamp_to<I>(t - (v < static_cast<F>(t) ? 1 : 0));
}
template <class I, class F>
inline I ceil_sat(F v) {
    constexpr F whole = F(1) / std::numeric_limits<F>::epsilon();
    if (!(v > -whole && v < whole)) return sat_cast<I>(v);
    const long long t = static_cast<long long>(v);
    return clamp_to<I>(t + (v > static_cast<F>(t) ? 1 : 0));
}

// The larger (smaller) of two numbers; a NaN gives way to the other one, as std::fmax and
// std::fmin do, without their library call.
template <class F>
constexpr F max_num(F a, F b) {
    return (a > b || b != b) ? a : b;
}
template <class F>
constexpr F min_num(F a, F b) {
    return (a < b || b != b) ? a : b;
}

// The value when it is finite, else `fallback` (for writing files whose readers refuse
// non-finite numbers).
template <class F>
inline F finite_or(F v, F fallback) {
    return std::isfinite(v) ? v : fallback;
}

template <class F>
constexpr F clamp01(F v) {
    return v < F(0) ? F(0) : (v > F(1) ? F(1) : v);
}

// Premultiplies one colour byte by its alpha, rounding down: (c × a + 127) div 255.
// Used when straight layer pixels enter premultiplied compositing.
constexpr uint8_t premultiply_floor(uint8_t c, uint8_t a) {
    return static_cast<uint8_t>((static_cast<uint32_t>(c) * a + 127u) / 255u);
}

// Premultiplies one colour byte by its alpha, rounded to nearest:
// x = c × a + 128, then (x + (x >> 8)) >> 8.
constexpr uint8_t premultiply_exact(uint8_t c, uint8_t a) {
    const uint32_t x = static_cast<uint32_t>(c) * a + 128u;
    return static_cast<uint8_t>((x + (x >> 8)) >> 8);
}

// Back to straight alpha: min(max(c / (a / 255) + 0.5, 0), 255) truncated, in double precision.
// Alpha 255 keeps the byte; alpha 0 gives 0.
inline uint8_t unpremultiply_channel(uint8_t c, uint8_t a) {
    if (a == 255) return c;
    if (a == 0) return 0;
    double v = static_cast<double>(c) / (static_cast<double>(a) / 255.0) + 0.5;
    if (v < 0.0) v = 0.0;
    if (v > 255.0) v = 255.0;
    return static_cast<uint8_t>(v);
}

// Unpremultiplies a whole RGBA8 pixel buffer in place.
void unpremultiply_rgba(uint8_t* rgba, size_t pixel_count);

// Premultiplies a whole RGBA8 buffer in place with the rounding-down rule.
void premultiply_rgba_floor(uint8_t* rgba, size_t pixel_count);

// Checked arithmetic helpers: false on overflow.
template <class T>
constexpr bool checked_add(T a, T b, T& out) {
    return !__builtin_add_overflow(a, b, &out);
}
template <class T>
constexpr bool checked_mul(T a, T b, T& out) {
    return !__builtin_mul_overflow(a, b, &out);
}

// a + b and a − b held at the range of int64_t instead of wrapping.
constexpr int64_t sat_add(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}
constexpr int64_t sat_sub(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
    return r;
}

}  // namespace bw
