/*
 * Compares composite(), which takes shortcuts, with a plain source-over formula written out here.
 * The two must agree byte for byte, so any new shortcut has to round exactly as the full division
 * does. One sweep covers many underlying pixels at a few strengths, the other covers transparent
 * pixels at many strengths.
 */
#include "core/render/dab_batch.h"

#include <gtest/gtest.h>

namespace bw::ink {
namespace {

// The stroke colour over a pixel, as the formula reads, with no shortcut.
void composite_by_formula(const uint8_t* under, const Rgba& color, float a_s, uint8_t* out) {
    const float a_d = static_cast<float>(under[3]) / 255.0f;
    const float a_o = (1.0f - a_s) * a_d + a_s;
    // Nothing to divide by when both alphas are 0, so the result is cleared, colour included.
    if (!(a_o > 0.0f)) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    for (int ch = 0; ch < 3; ++ch)
        out[ch] = round_to_byte((static_cast<float>(under[ch]) * a_d * (1.0f - a_s) +
                                 static_cast<float>(color[ch]) * a_s) / a_o);
    out[3] = round_to_byte(a_o * 255.0f);
}

TEST(DabBatch, CompositeShortcutsMatchTheFormula) {
    // Over transparent pixels and at full strength the composite skips the divisions.
    const Rgba colors[] = {{0, 0, 0, 255}, {255, 255, 255, 128}, {17, 200, 93, 1}, {254, 3, 128, 77}};
    for (const Rgba& color : colors)
        for (int a = 0; a < 256; a += 1)
            for (int c = 0; c < 256; c += 17)
                for (float a_s : {0.0f, 1e-6f, 0.25f, 0.5f, 0.999f, 1.0f}) {
                    // The step of 17 reaches both 0 and 255, and the alpha takes all 256 values.
                    const uint8_t under[4] = {uint8_t(c), uint8_t(255 - c), uint8_t(c / 2), uint8_t(a)};
                    uint8_t fast[4], slow[4];
                    composite(under, color, a_s, fast);
                    composite_by_formula(under, color, a_s, slow);
                    ASSERT_EQ(std::memcmp(fast, slow, 4), 0) << a << " " << c << " " << a_s;
                }
    for (const Rgba& color : colors)
        for (int i = 0; i <= 4096; ++i) {
            const float a_s = static_cast<float>(i) / 4096.0f;
            // Leftover colour under alpha 0 must not bleed into the result, however weak the
            // stroke.
            const uint8_t clear[4] = {90, 10, 250, 0};
            uint8_t fast[4], slow[4];
            composite(clear, color, a_s, fast);
            composite_by_formula(clear, color, a_s, slow);
            ASSERT_EQ(std::memcmp(fast, slow, 4), 0) << a_s;
        }
}

}  // namespace
}  // namespace bw::ink
