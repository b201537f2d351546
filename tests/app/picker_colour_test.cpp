// The colour picker's arithmetic: sRGB to linear light and back, hue, saturation and value
// of the linear channels, and the "#RRGGBB" code.
#include "app/widgets/picker_colour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bw {
namespace {

TEST(PickerColour, TransferCurveEndsAndMiddle) {
    EXPECT_EQ(srgb_to_linear(0), 0.0f);
    EXPECT_EQ(srgb_to_linear(255), 1.0f);
    // 128 is about half of 255 but only some 22 % of full light, because the curve is far from
    // straight there.
    EXPECT_NEAR(srgb_to_linear(128), 0.2158605f, 1e-6f);
    EXPECT_NEAR(srgb_to_linear(10), 10 / 255.0f / 12.92f, 1e-9f) << "the straight part near black";
    struct Case {
        float linear;
        uint8_t srgb;
    };
    // Results are rounded to the nearest byte: 0.001 lies on the straight part, so 0.001 × 12.92 ×
    // 255 = 3.29 gives 3. Values outside 0..1 are cut to the ends, and NaN must give 0, since
    // converting it to an integer has no defined result.
    for (const Case c : {Case{0.5f, 188}, Case{-1, 0}, Case{2, 255}, Case{0.001f, 3}, Case{NAN, 0}})
        EXPECT_EQ(linear_to_srgb(c.linear), c.srgb) << c.linear;
}

TEST(PickerColour, KnownColoursInHsv) {
    struct Case {
        Rgb rgb;
        PickerHsva hsv;
    };
    // Linear value of the byte 128, about 0.216. For orange the hue is this over 6, about 0.036;
    // working from the byte would give about 0.084, a clearly different hue.
    const float g = srgb_to_linear(128);
    // Hue is a fraction of a full turn, so green is 1/3 and blue 2/3. Greys and black have no hue
    // of their own and report hue 0 and saturation 0.
    const Case cases[] = {
        {{255, 0, 0}, {0, 1, 1, 1}},
        {{0, 255, 0}, {1.0f / 3, 1, 1, 1}},
        {{0, 0, 255}, {2.0f / 3, 1, 1, 1}},
        {{255, 0, 255}, {5.0f / 6, 1, 1, 1}},
        {{255, 128, 0}, {g / 6, 1, 1, 1}},  // hue from the linear green, not the byte
        {{128, 128, 128}, {0, 0, g, 1}},
        {{0, 0, 0}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const PickerHsva h = hsva_from_rgb(c.rgb);
        EXPECT_NEAR(h.h, c.hsv.h, 1e-6f) << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
        EXPECT_NEAR(h.s, c.hsv.s, 1e-6f);
        EXPECT_NEAR(h.v, c.hsv.v, 1e-6f);
        EXPECT_EQ(h.a, 1.0f);
    }
}

TEST(PickerColour, BytesSurviveTheRoundTrip) {
    // The picker keeps its state only while that state gives the current bytes exactly.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 3) {
                // Steps of 3 reach both 0 and 255 and give 86 values a channel, about 636,000
                // colours in all, which keeps the test short without leaving out the ends.
                const Rgb c{uint8_t(r), uint8_t(g), uint8_t(b)};
                ASSERT_EQ(rgb_from_hsva(hsva_from_rgb(c)), c) << r << "," << g << "," << b;
            }
    // The coarse grid skips two of every three bytes, so these ramps go through all 256 values for
    // pure red, for red with rising green, and for grey.
    for (int v = 0; v < 256; ++v)
        for (const Rgb c : {Rgb{uint8_t(v), 0, 0}, Rgb{255, uint8_t(v), 0}, Rgb{uint8_t(v), uint8_t(v), uint8_t(v)}})
            ASSERT_EQ(rgb_from_hsva(hsva_from_rgb(c)), c) << v;
}

TEST(PickerColour, HueWrapsAndBlackKeepsNothing) {
    EXPECT_EQ(rgb_from_hsva({1.0f, 1, 1, 1}), (Rgb{255, 0, 0})) << "the bar's right end is red again";
    // Only the fraction of the hue counts, also below zero: 2.5 is the same as 0.5, and −0.25 the
    // same as 0.75.
    EXPECT_EQ(rgb_from_hsva({2.5f, 1, 1, 1}), rgb_from_hsva({0.5f, 1, 1, 1}));
    EXPECT_EQ(rgb_from_hsva({-0.25f, 1, 1, 1}), rgb_from_hsva({0.75f, 1, 1, 1}));
    EXPECT_EQ(rgb_from_hsva({0.3f, 0.8f, 0, 1}), (Rgb{0, 0, 0})) << "any hue at value 0 is black";
    EXPECT_EQ(rgb_from_hsva({0.3f, 0, 1, 1}), (Rgb{255, 255, 255}));
}

TEST(PickerColour, ColourCodes) {
    EXPECT_EQ(colour_code({10, 200, 255}), "#0AC8FF");
    EXPECT_EQ(colour_code({0, 0, 0}), "#000000");
    struct Case {
        const char* text;
        std::optional<Rgb> rgb;
    };
    // Leading # signs are dropped, however many, and exactly six characters must remain. A single
    // plus sign may be the first of the six: "+0A0B0" has five digits worth 0A0B0, which is 00A0B0
    // or (0, 160, 176). A minus, a space, a second plus or a plus at the end is refused.
    const Case cases[] = {
        {"ff8000", Rgb{255, 128, 0}},  {"#ff8000", Rgb{255, 128, 0}}, {"##FF8000", Rgb{255, 128, 0}},
        {"+0A0B0", Rgb{0, 160, 176}},  {"#+0A0B0", Rgb{0, 160, 176}}, {"#fff", std::nullopt},
        {"#ff80001", std::nullopt},    {"#gg8000", std::nullopt},     {"", std::nullopt},
        {"######", std::nullopt},      {"-0A0B0", std::nullopt},      {"++0A0B", std::nullopt},
        {" 0A0B0", std::nullopt},      {"0A0B0+", std::nullopt},      {"#FF80 0", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_colour_code(c.text), c.rgb) << '"' << c.text << '"';
}

}  // namespace
}  // namespace bw
