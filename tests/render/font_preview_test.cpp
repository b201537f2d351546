// The font picker's previews: which faces can show their own names, and the picture of a
// family's name.
#include "core/render/font_preview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "font_fixtures.h"

namespace bw {
namespace {

std::shared_ptr<const OutlineFont> fixture_face(const char* file) {
    std::ifstream in(fixture_font_folder() / file, std::ios::binary);
    // A file that cannot be opened reads as an empty vector and raises no error, so a wrong name
    // shows up only in what parse returns.
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return OutlineFont::parse(*bytes, 0, bytes);
}

TEST(FontPreview, AFaceMustShowEveryLetterAndDigitOfItsName) {
    // The fixture faces hold printable ASCII only.
    const auto face = fixture_face("alpha.ttf");
    // The loop below dereferences the face, so a failed load has to end the test here.
    ASSERT_TRUE(face);
    struct Case {
        const char* name;
        bool shown;
    };
    // The empty name has no letter or digit that could be missing, so it counts as shown.
    const Case cases[] = {
        {"alpha fixture", true},
        {"Fixture Sans 2", true},
        {"Fixture – Sans · Mono", true},  // punctuation does not count
        {"Ωmega", false},                 // a letter of another script
        {"Fixture Sans ٣", false},         // a digit of another script
        {"", true},
    };
    for (const Case& c : cases) EXPECT_EQ(face_shows_name(*face, c.name), c.shown) << c.name;
}

TEST(FontPreview, FamiliesOfTheDatabaseAreLoadedPicturedAndRemembered) {
    use_fixture_fonts();
    const std::optional<PreviewFont> sans = load_preview_font("Fixture Sans");
    ASSERT_TRUE(sans);
    // Glyph 0 is a font's missing-glyph slot, so any other index means that 'F' is mapped.
    EXPECT_EQ(sans->font->glyph_index('F') != 0, true);
    EXPECT_FALSE(load_preview_font("No Such Family"));
    EXPECT_FALSE(load_preview_font(".Fixture Hidden Nope"));
    EXPECT_TRUE(preview_font_available("Fixture Sans"));
    EXPECT_FALSE(preview_font_available("No Such Family"));
    EXPECT_FALSE(preview_font_available("No Such Family")) << "the answer is kept";

    const std::optional<PixelBuffer> picture = render_font_preview("Fixture Sans");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->valid());
    EXPECT_GE(picture->height, 16u + 8u) << "the name at 16 pixels within its margins";
    // At the least height of 24 this asks for more than 72 columns.
    EXPECT_GT(picture->width, picture->height * 3) << "a whole name, written out";
    size_t inked = 0;
    for (size_t i = 0; i < picture->data.size(); i += 4) {
        // ANDing the three bytes gives 255 only when each of them is 255. No pixel is skipped, so
        // fully transparent ones must be white too.
        EXPECT_EQ(picture->data[i] & picture->data[i + 1] & picture->data[i + 2], 255) << "white, straight alpha";
        // Alpha above half counts as ink, which leaves faint edge pixels out of the total.
        inked += picture->data[i + 3] > 128;
    }
    EXPECT_GT(inked, 50u);
    EXPECT_FALSE(render_font_preview(""));
    EXPECT_FALSE(render_font_preview("No Such Family"));
}

}  // namespace
}  // namespace bw
