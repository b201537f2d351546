/*
 * Fits pictures into transparent squares and checks the icon containers built from them. The ICO
 * and ICNS bytes are first walked entry by entry, with the PNGs decoded and the offsets or lengths
 * followed to the end of the file. The same bytes then go to a temporary file for icotool or
 * icns2png, which have to be installed, and pictures extracted by these tools are compared with
 * the fitted square.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/formats/icns_writer.h"
#include "core/formats/ico_writer.h"
#include "core/formats/icon_entries.h"
#include "core/formats/png_codec.h"
#include "outside_tools.h"
#include "test_pictures.h"

namespace bw {
namespace {

using test::same_pixels;

// Rows (and columns) of the square that hold any pixel with alpha.
std::pair<uint32_t, uint32_t> opaque_rows(const PixelBuffer& p) {
    // Starts from an impossible pair, so a square with no visible pixel gives {height, 0} and
    // matches no case below.
    uint32_t first = p.height, last = 0;
    for (uint32_t y = 0; y < p.height; ++y)
        for (uint32_t x = 0; x < p.width; ++x)
            if (p.pixel(x, y)[3]) first = std::min(first, y), last = std::max(last, y);
    return {first, last};
}

PixelBuffer opaque_picture(uint32_t w, uint32_t h) { return test::test_pattern(w, h, false); }

TEST(IconEntries, PictureFittedAndCentredAtEachSize) {
    struct Case {
        uint32_t w, h, size, first_row, last_row;
    } cases[] = {
        {300, 100, 300, 100, 199},  // same size: rows 100..199 of a 300 square
        {301, 100, 301, 100, 199},  // ⌊201 / 2⌋
        {30, 10, 16, 5, 9},         // 16 × 5 at ⌊11 / 2⌋
        {16384, 100, 16, 7, 7},     // one row, and never a 16384 square
        {100, 300, 48, 0, 47},
    };
    for (const auto& c : cases) {
        // The long side fills the square and the short one is scaled, to one pixel at the least.
        // 30 by 10 in 16 gives 10 x 16 / 30 = 5.33, so 5 rows, with 5 of the 11 spare rows above.
        // 16384 by 100 in 16 gives one row at ⌊15 / 2⌋ = 7.
        const PixelBuffer sq = fit_to_square(opaque_picture(c.w, c.h), c.size);
        ASSERT_EQ(sq.width, c.size);
        ASSERT_EQ(sq.height, c.size);
        EXPECT_EQ(opaque_rows(sq), std::make_pair(c.first_row, c.last_row)) << c.w << "x" << c.h << " in " << c.size;
    }
    // A tall picture is centred across: 100 × 300 in 48 is 16 wide at column ⌊32 / 2⌋.
    const PixelBuffer tall = fit_to_square(opaque_picture(100, 300), 48);
    EXPECT_EQ(tall.pixel(15, 20)[3], 0);
    EXPECT_EQ(tall.pixel(16, 20)[3], 255);
    EXPECT_EQ(tall.pixel(31, 20)[3], 255);
    EXPECT_EQ(tall.pixel(32, 20)[3], 0);
    // At its own size the picture is copied exactly, translucent pixels included.
    const PixelBuffer pic = test::test_pattern(9, 4);
    const PixelBuffer same = fit_to_square(pic, 9);
    PixelBuffer crop(9, 4);
    // The 9 by 4 picture starts at row ⌊(9 - 4) / 2⌋ = 2, and a row is 9 x 4 = 36 bytes.
    for (uint32_t y = 0; y < 4; ++y) std::memcpy(crop.pixel(0, y), same.pixel(0, 2 + y), 36);
    EXPECT_TRUE(same_pixels(crop, pic, 0, true));
    EXPECT_EQ(icon_pngs(PixelBuffer(), std::vector<uint32_t>{16}).error(), "imagem vazia");
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is made unsigned before its shift, since 128 or more shifted by 24 doesn't fit
    // the int it would otherwise be.
    return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
}
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

TEST(IcoWriter, DirectoryAndPngEntries) {
    const PixelBuffer pic = test::test_pattern(60, 40);
    auto bytes = write_ico(pic);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const std::vector<uint8_t>& b = *bytes;
    // Six little-endian bytes of header: a zero word, type 1 for icons and a count of 4.
    EXPECT_EQ((std::vector<uint8_t>(b.begin(), b.begin() + 6)), (std::vector<uint8_t>{0, 0, 1, 0, 4, 0}));
    const uint32_t sizes[4] = {16, 32, 48, 256};
    // The first PNG follows the header and four directory entries of 16 bytes: 6 + 4 x 16 = 70.
    // Adding each length in turn shows that the PNGs lie back to back with no gap.
    uint32_t expected_offset = 70;
    for (int i = 0; i < 4; ++i) {
        const size_t e = 6 + size_t(i) * 16;
        // A side is one byte in the directory, so 256 is stored as 0.
        EXPECT_EQ(b[e], sizes[i] == 256 ? 0 : sizes[i]);
        EXPECT_EQ(b[e + 1], b[e]);
        EXPECT_EQ(b[e + 2], 0);
        EXPECT_EQ(b[e + 3], 0);
        EXPECT_EQ(b[e + 4] | b[e + 5] << 8, 1);
        EXPECT_EQ(b[e + 6] | b[e + 7] << 8, 32);
        const uint32_t len = le32(b, e + 8), off = le32(b, e + 12);
        EXPECT_EQ(off, expected_offset);
        expected_offset += len;
        auto png = decode_png(std::span(b).subspan(off, len));
        ASSERT_TRUE(png.ok()) << png.error();
        EXPECT_TRUE(same_pixels(png->pixels, fit_to_square(pic, sizes[i]), 0, true)) << sizes[i];
    }
    EXPECT_EQ(expected_offset, b.size());

    const auto path = test::temp_dir() / "icon.ico";
    test::write_bytes(path, b);
    int st = 0;
    EXPECT_EQ(test::run("icotool -l " + test::shell_quoted(path), &st),
              "--icon --index=1 --width=16 --height=16 --bit-depth=32 --palette-size=0\n"
              "--icon --index=2 --width=32 --height=32 --bit-depth=32 --palette-size=0\n"
              "--icon --index=3 --width=48 --height=48 --bit-depth=32 --palette-size=0\n"
              "--icon --index=4 --width=256 --height=256 --bit-depth=32 --palette-size=0\n");
    const auto out = test::temp_dir() / "ico-x";
    std::filesystem::create_directories(out);
    test::run("icotool -x -o " + test::shell_quoted(out) + " " + test::shell_quoted(path), &st);
    ASSERT_EQ(st, 0);
    const PixelBuffer big = test::magick_rgba(out / "icon_4_256x256x32.png");
    EXPECT_TRUE(same_pixels(big, fit_to_square(pic, 256)));
}

TEST(IcnsWriter, ElevenElementsInOrder) {
    const PixelBuffer pic = test::test_pattern(7, 5);  // smaller than every size: upsampled
    auto bytes = write_icns(pic);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const std::vector<uint8_t>& b = *bytes;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "icns");
    // The big-endian length counts the whole file, its own 8 bytes of header included.
    EXPECT_EQ(be32(b, 4), b.size());
    const char* types[11] = {"icp4", "icp5", "icp6", "ic07", "ic08", "ic09", "ic10", "ic11", "ic12", "ic13", "ic14"};
    // Pairs with the types above by position. Sizes 32, 64, 256 and 512 appear twice, each under
    // two different types.
    const uint32_t sizes[11] = {16, 32, 64, 128, 256, 512, 1024, 32, 64, 256, 512};
    size_t at = 8;
    std::string listing;
    for (int i = 0; i < 11; ++i) {
        ASSERT_LE(at + 8, b.size());
        EXPECT_EQ(std::string(b.begin() + long(at), b.begin() + long(at + 4)), types[i]);
        const uint32_t len = be32(b, at + 4);
        // An element's length includes its own 8 bytes of type and length, so the PNG is len - 8
        // bytes long.
        auto png = decode_png(std::span(b).subspan(at + 8, len - 8));
        ASSERT_TRUE(png.ok()) << types[i] << ": " << png.error();
        EXPECT_EQ(png->pixels.width, sizes[i]);
        EXPECT_EQ(png->pixels.height, sizes[i]);
        // Element 6 is the 1024 square, the only one whose pixels are compared in this loop; a 256
        // square is compared further down, from the extracted file.
        if (i == 6) {
            EXPECT_TRUE(same_pixels(png->pixels, fit_to_square(pic, 1024), 0, true));
        }
        listing += std::string("'") + types[i] + "'";
        at += len;
    }
    EXPECT_EQ(at, b.size());

    // icns2png lists every element and extracts the PNG sizes it knows (256 to 1024).
    const auto path = test::temp_dir() / "icon.icns";
    test::write_bytes(path, b);
    int st = 0;
    const std::string list = test::run("icns2png -l " + test::shell_quoted(path) + " 2>/dev/null", &st);
    EXPECT_NE(list.find("11 elements total found"), std::string::npos) << list;
    std::string order;
    // An element line starts with two spaces and a quoted type, so six characters from p + 2 give
    // the four letters with both quotes, the form collected in listing.
    for (size_t p = list.find("  '"); p != std::string::npos; p = list.find("  '", p + 3)) order += list.substr(p + 2, 6);
    EXPECT_EQ(order, listing);
    EXPECT_NE(list.find("'ic10' 1024x1024 32-bit icon"), std::string::npos) << list;
    const auto out = test::temp_dir() / "icns-x";
    std::filesystem::create_directories(out);
    test::run("icns2png -x -o " + test::shell_quoted(out) + " " + test::shell_quoted(path) + " 2>/dev/null", &st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(same_pixels(test::magick_rgba(out / "icon_1024x1024x32.png"), fit_to_square(pic, 1024)));
    EXPECT_TRUE(same_pixels(test::magick_rgba(out / "icon_256x256x32.png"), fit_to_square(pic, 256)));
}

}  // namespace
}  // namespace bw
