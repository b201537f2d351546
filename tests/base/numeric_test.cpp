/*
 * Pins the edge behaviour of the float-to-integer casts, the rounding helpers and the alpha
 * conversions. Tables hold the worked cases, while the fast forms are also swept against the
 * standard library or plain double arithmetic, so they are never compared with themselves. The
 * tests share no state and can run in any order.
 */
#include "core/base/numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace bw {
namespace {

TEST(Numeric, SaturatingCastsTurnNanIntoZero) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in;
        int32_t i32;
        uint8_t u8;
        int64_t i64;
    };
    // The casts truncate toward zero, then clamp: -3.99 gives -3, and 0 where the type has no
    // negatives. 3e9 is exact as a float (5859375 × 2^9), so the 64-bit column can expect the
    // precise value while the 32-bit one saturates.
    const Case cases[] = {
        {0.0f, 0, 0, 0},
        {-0.9f, 0, 0, 0},
        {3.99f, 3, 3, 3},
        {-3.99f, -3, 0, -3},
        {300.0f, 300, 255, 300},
        {std::nanf(""), 0, 0, 0},
        {inf, INT32_MAX, 255, INT64_MAX},
        {-inf, INT32_MIN, 0, INT64_MIN},
        {3e9f, INT32_MAX, 255, 3000000000LL},
        {1e30f, INT32_MAX, 255, INT64_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sat_cast<int32_t>(c.in), c.i32) << c.in;
        EXPECT_EQ(sat_cast<uint8_t>(c.in), c.u8) << c.in;
        EXPECT_EQ(sat_cast<int64_t>(c.in), c.i64) << c.in;
    }
    EXPECT_EQ(sat_cast<uint32_t>(-1.0), 0u);
    EXPECT_EQ(sat_cast<uint64_t>(1e300), UINT64_MAX);
}

TEST(Numeric, RoundsHalvesAwayFromZero) {
    struct Case {
        double in;
        int32_t out;
    };
    // The halves are exact in binary, so they are true ties: 2.5 must give 3, where rounding to
    // even would give 2.
    const Case cases[] = {{0.5, 1}, {1.5, 2}, {2.5, 3}, {-0.5, -1}, {-2.5, -3}, {2.4999, 2}, {-2.4999, -2}};
    for (const auto& c : cases) EXPECT_EQ(round_sat<int32_t>(c.in), c.out) << c.in;
    EXPECT_EQ(round_to_byte(127.5f), 128);
    EXPECT_EQ(round_to_byte(-3.0f), 0);
    EXPECT_EQ(round_to_byte(400.0f), 255);
    EXPECT_EQ(round_to_byte(std::nanf("")), 0);
}

TEST(Numeric, FastRoundingAndFloorsMatchTheLibrary) {
    // Around every half and whole number of the byte range, and a sweep in between.
    for (int k = -2; k <= 257; ++k)
        for (float base : {k + 0.5f, float(k)})
            for (float v = std::nextafter(std::nextafter(base, -1e9f), -1e9f), i = 0; i < 5;
                 v = std::nextafter(v, 1e9f), ++i) {
                // Each base is tried with its two float neighbours on either side. Adding 0.5 and
                // truncating would fail here: 0.49999997f + 0.5f already rounds up to 1.0f.
                ASSERT_EQ(round_to_byte(v), uint8_t(std::clamp(std::round(v), 0.0f, 255.0f))) << v;
                ASSERT_EQ(floor_sat<int64_t>(v), int64_t(std::floor(v))) << v;
                ASSERT_EQ(ceil_sat<int64_t>(v), int64_t(std::ceil(v))) << v;
                // Dividing by 3 as a double reaches values that no float holds.
                ASSERT_EQ(floor_sat<int64_t>(double(v) / 3), int64_t(std::floor(double(v) / 3))) << v;
            }
    // Negative fractions matter most in this sweep: -2.5 floors to -3 but truncates to -2.
    for (float v = -1000.0f; v < 1000.0f; v += 0.0137f) {
        ASSERT_EQ(floor_sat<int32_t>(v), int32_t(std::floor(v))) << v;
        ASSERT_EQ(ceil_sat<int32_t>(v), int32_t(std::ceil(v))) << v;
    }
    EXPECT_EQ(floor_sat<int64_t>(std::nanf("")), 0);
    EXPECT_EQ(ceil_sat<int64_t>(-std::numeric_limits<float>::infinity()), INT64_MIN);
    EXPECT_EQ(floor_sat<int32_t>(1e20f), INT32_MAX);
    // A whole number below 2^24 in magnitude is exact as a float, so the floor must not step down
    // to -15000001.
    EXPECT_EQ(floor_sat<int64_t>(-1.5e7f), -15000000);
    EXPECT_EQ(floor_sat<int64_t>(-0.25f), -1);
    EXPECT_EQ(ceil_sat<int64_t>(-0.25f), 0);
}

TEST(Numeric, PremultiplyAndBack) {
    // Rounding down and to nearest differ on these.
    EXPECT_EQ(premultiply_floor(255, 128), 128);
    EXPECT_EQ(premultiply_floor(1, 127), 0);
    // 1 × 128 / 255 is about 0.502, so nearest gives 1 where rounding down gives 0.
    EXPECT_EQ(premultiply_exact(1, 128), 1);
    EXPECT_EQ(premultiply_floor(100, 0), 0);
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(premultiply_floor(uint8_t(c), 255), c);
        EXPECT_EQ(premultiply_exact(uint8_t(c), 255), c);
    }
    // The exact form matches c × a / 255 rounded to nearest for every pair.
    for (int c = 0; c < 256; ++c)
        for (int a = 0; a < 256; ++a)
            ASSERT_EQ(premultiply_exact(uint8_t(c), uint8_t(a)), int(std::floor(c * a / 255.0 + 0.5))) << c << " " << a;
    EXPECT_EQ(unpremultiply_channel(64, 128), 128);  // 64 / (128/255) + 0.5 = 128
    // 200 × 255 / 100 is 510, which is more than a byte holds.
    EXPECT_EQ(unpremultiply_channel(200, 100), 255);  // clamps
    // Zero alpha has no colour to recover; the result is 0 instead of a division by zero.
    EXPECT_EQ(unpremultiply_channel(9, 0), 0);
    EXPECT_EQ(unpremultiply_channel(77, 255), 77);
}

}  // namespace
}  // namespace bw
