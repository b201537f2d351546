/*
 * Checks how a family name plus bold and italic flags resolve to a parsed font and to flags for
 * styles that must be imitated. Each test installs the fixture fonts before its first lookup, then
 * compares handles to see which requests share a face. The last test also lays text out with the
 * fonts from several threads.
 */
#include "core/render/text_font.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/render/fallback_font.h"
#include "core/render/text_layout.h"
#include "render/font_fixtures.h"

namespace bw {
namespace {

TEST(TextFont, ImitatesOnlyWhatTheFaceFoundLacks) {
    use_fixture_fonts();
    const FontHandle fallback = fallback_font();
    struct Case {
        const char* family;
        bool bold, italic;
        bool system;  // a fixture face rather than the fallback
        bool synthetic_bold, synthetic_italic;
    };
    // A style is imitated only if it was requested and the chosen face lacks it: bold "Fixture
    // Sans" needs nothing, while bold "Fixture Medium" gets synthetic bold.
    const Case cases[] = {
        {"", true, true, false, true, true},
        {"Missing Family", true, false, false, true, false},
        {"Fixture Sans", true, false, true, false, false},
        {"Fixture Sans", true, true, true, true, false},  // the italic face is regular weight
        {"Fixture Heavy", false, false, true, false, false},
        {"Fixture Medium", true, false, true, true, false},
        {"Fixture Slanted", false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        const TextFont f = text_font(c.family, c.bold, c.italic);
        ASSERT_TRUE(f.handle);
        EXPECT_EQ(f.handle != fallback, c.system);
        EXPECT_EQ(f.synthetic_bold, c.synthetic_bold);
        EXPECT_EQ(f.synthetic_italic, c.synthetic_italic);
    }
}

TEST(TextFont, KeysLandingOnOneFaceShareOneParsedFont) {
    use_fixture_fonts();
    const TextFont a = text_font("Fixture Heavy", false, false);
    EXPECT_EQ(text_font("Fixture Heavy", false, false).handle, a.handle) << "served from the cache";
    EXPECT_EQ(text_font("Fixture Heavy", true, false).handle, a.handle);
    EXPECT_EQ(text_font("Fixture Heavy", false, true).handle, a.handle);
    // Regular and bold differ here, so sharing follows the face found, not the family name alone.
    EXPECT_NE(text_font("Fixture Duo", true, false).handle, text_font("Fixture Duo", false, false).handle);
}

TEST(TextFont, ConcurrentCallersGetUsableFonts) {
    use_fixture_fonts();
    std::vector<std::thread> threads;
    // Sized before any thread starts, so each thread writes its own element without a lock or a
    // reallocation.
    std::vector<float> widths(8);
    for (size_t t = 0; t < widths.size(); ++t)
        threads.emplace_back([&, t] {
            const TextFont f = text_font(t % 2 ? "Fixture Semi" : "Fixture Slanted", t % 3 == 0, false);
            widths[t] = layout_text(*f.handle, 20, "Hello there", TextAlign::Left).block_width;
        });
    // Joining first makes every width complete before it is read.
    for (auto& th : threads) th.join();
    for (float w : widths) EXPECT_NEAR(w, widths[0], 0.01f) << "all fixtures share the same glyphs";
}

}  // namespace
}  // namespace bw
