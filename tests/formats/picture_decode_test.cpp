/*
 * Checks picture decoding from the size limits and format detection up to whole files, comparing
 * pixels with ImageMagick or with small pictures worked out by hand. Damaged input is made by
 * patching valid files at known header offsets, so that one chosen check should refuse each of
 * them. The helpers that write numbers into a buffer and build headers serve several tests, and
 * most files pass through decode_picture with an empty extension, which leaves the choice of
 * decoder to the content. Several tests run the convert command and exchange files with it through
 * the temporary directory.
 */
#include "core/formats/picture_decode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "core/formats/bmp_codec.h"
#include "core/formats/decoded_picture.h"
#include "core/formats/ico_reader.h"
#include "core/formats/jpeg_codec.h"
#include "core/formats/picture_format.h"
#include "core/formats/picture_orientation.h"
#include "core/formats/png_codec.h"
#include "core/formats/webp_codec.h"
#include "address_limit.h"
#include "outside_tools.h"
#include "test_pictures.h"

namespace bw {
namespace {

using test::same_pixels;
using test::temp_dir;

// On failure it records the error and returns an empty vector, so the calling test goes on with no
// bytes.
std::vector<uint8_t> png_of(const PixelBuffer& p) {
    auto r = encode_png_export(p);
    EXPECT_TRUE(r.ok());
    return r.ok() ? *r : std::vector<uint8_t>{};
}

// 16384 × 7324 is 119,996,416 pixels and passes, while 12000 × 10001 is 120,012,000 and fails
// although both sides are allowed. Both kinds of refusal share one text, which names the side
// limit only.
TEST(PictureSize, LimitsOfSideAndArea) {
    struct Case {
        uint64_t w, h;
        bool ok;
    } cases[] = {{1, 1, true},          {16384, 7324, true}, {16384, 1, true}, {16385, 1, false},
                 {12000, 10001, false}, {0, 5, false},       {5, 0, false},    {1, 16385, false}};
    for (const auto& c : cases) {
        const Status s = check_picture_size(c.w, c.h);
        EXPECT_EQ(s.ok(), c.ok) << c.w << " x " << c.h;
    }
    EXPECT_EQ(check_picture_size(16385, 1).error(), "imagem grande demais (16385 × 1); o limite é 16384 px por lado");
    EXPECT_EQ(check_picture_size(12000, 10001).error(),
              "imagem grande demais (12000 × 10001); o limite é 16384 px por lado");
}

TEST(PictureFormat, SignatureFirstThenExtension) {
    const std::vector<uint8_t> png = png_of(test::test_pattern(2, 2));
    EXPECT_EQ(picture_format_from_signature(png), PictureFormat::Png);
    // The length is stored beside the bytes because several signatures contain zeros, where a C
    // string would end: the RIFF cases would shrink to four bytes.
    struct Case {
        const char* bytes;
        size_t n;
        PictureFormat want;
    } cases[] = {
        {"\xFF\xD8\xFF\xE0", 4, PictureFormat::Jpeg},          {"GIF87a", 6, PictureFormat::Gif},
        {"GIF89a", 6, PictureFormat::Gif},                     {"RIFF\0\0\0\0WEBPVP8L", 16, PictureFormat::Webp},
        {"RIFF\0\0\0\0WAVE", 12, PictureFormat::Unknown},      {"II*\0", 4, PictureFormat::Tiff},
        {"MM\0*", 4, PictureFormat::Tiff},                     {"BM", 2, PictureFormat::Bmp},
        {"\0\0\1\0\1\0", 6, PictureFormat::Ico},               {"\0\0\1\0\0\0", 6, PictureFormat::Unknown},
        {"\0\0\2\0\1\0", 6, PictureFormat::Unknown},           {"8BPS", 4, PictureFormat::Unknown},
    };
    // The icon cases differ in the type and count fields: type 1 with one entry is an icon, while
    // a count of 0 or type 2 is not recognised.
    for (const auto& c : cases)
        EXPECT_EQ(picture_format_from_signature({reinterpret_cast<const uint8_t*>(c.bytes), c.n}), c.want) << c.bytes;
    EXPECT_EQ(picture_format_from_extension("JPEG"), PictureFormat::Jpeg);
    EXPECT_EQ(picture_format_from_extension("Tif"), PictureFormat::Tiff);
    EXPECT_EQ(picture_format_from_extension("psd"), PictureFormat::Unknown);

    // The content decides: a PNG named .jpg, or with no extension, opens as PNG.
    for (const char* ext : {"jpg", "", "bmp"}) {
        auto r = decode_picture(png, ext);
        ASSERT_TRUE(r.ok()) << ext << ": " << r.error();
        EXPECT_TRUE(same_pixels(*r, test::test_pattern(2, 2)));
    }
    const std::vector<uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(decode_picture(junk, "xyz").error(), "formato de imagem não suportado");
    EXPECT_EQ(decode_picture(junk, "").error(), "formato de imagem não suportado");
    // With no known signature the extension picks the decoder, so the same junk now gets the PNG
    // decoder's own error instead of the text for unsupported formats.
    EXPECT_NE(decode_picture(junk, "png").error().find("PNG inválido"), std::string::npos);
}

// Every decoder against ImageMagick on files that ImageMagick wrote in many layouts.
struct MagickCase {
    const char* name;
    const char* options;  // convert options between the source and the target
    const char* target;   // optional "FORMAT:" prefix and the file name
    int tolerance;
    const char* read_options = "";  // how ImageMagick is asked to read the result
};

// GoogleTest finds this by name and prints the case name on failure; otherwise it would dump the
// bytes of the struct.
void PrintTo(const MagickCase& c, std::ostream* os) { *os << c.name; }

class DecodeLikeMagick : public ::testing::TestWithParam<MagickCase> {};

// The reference is ImageMagick's reading of the very file it wrote, not the source picture. Loss
// in the encoding therefore falls on both sides, and the tolerance covers only differences between
// two decoders.
TEST_P(DecodeLikeMagick, SamePixels) {
    const MagickCase& c = GetParam();
    // The case name is part of the file names, which keeps cases from overwriting each other's
    // files.
    const auto src = temp_dir() / (std::string(c.name) + "-src.png");
    test::write_bytes(src, png_of(test::test_pattern(37, 23)));
    std::string target = c.target;
    std::string prefix;
    // "PNG8:a.png" splits into the prefix "PNG8:" and the name "a.png". The prefix has to stand
    // before the whole path for convert, but it is no part of the file name read back.
    if (auto colon = target.find(':'); colon != std::string::npos) {
        prefix = target.substr(0, colon + 1);
        target = target.substr(colon + 1);
    }
    const auto out = temp_dir() / (std::string(c.name) + "-" + target);
    int st = 0;
    // The options go in unquoted so that the shell splits them into separate arguments; only the
    // paths are quoted.
    test::run("/usr/bin/convert " + test::shell_quoted(src) + " " + c.options + " " +
                  test::shell_quoted(prefix + out.string()) + " 2>&1",
              &st);
    ASSERT_EQ(st, 0) << "convert failed";
    const PixelBuffer want = test::magick_rgba(out, c.read_options);
    ASSERT_FALSE(want.empty());
    const auto bytes = test::read_bytes(out);
    auto got = decode_picture(bytes, "");
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_TRUE(same_pixels(*got, want, c.tolerance));
}

// The oriented TIFF needs -auto-orient on the reading side, because decode_picture turns pictures
// upright and ImageMagick by default leaves them as stored. The last argument names each test
// after its case, so case names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DecodeLikeMagick,
    ::testing::Values(
        MagickCase{"png_rgba", "", "a.png", 0}, MagickCase{"png_palette", "", "PNG8:a.png", 0},
        MagickCase{"png_16bit", "-depth 16", "PNG64:a.png", 1}, MagickCase{"png_interlaced", "-interlace PNG", "a.png", 0},
        MagickCase{"png_grey_alpha", "-colorspace Gray", "a.png", 0},
        MagickCase{"jpeg", "-quality 90", "a.jpg", 3}, MagickCase{"jpeg_progressive", "-interlace JPEG", "a.jpg", 3},
        MagickCase{"jpeg_grey", "-colorspace Gray", "a.jpg", 3}, MagickCase{"jpeg_cmyk", "-colorspace CMYK", "a.jpg", 3},
        MagickCase{"gif", "", "a.gif", 0}, MagickCase{"gif_interlaced", "-interlace GIF", "a.gif", 0},
        MagickCase{"webp_lossless", "-define webp:lossless=true", "a.webp", 0},
        MagickCase{"webp_lossy", "-quality 80", "a.webp", 2},
        MagickCase{"tiff_deflate", "-compress zip", "a.tif", 0}, MagickCase{"tiff_lzw", "-compress lzw", "a.tif", 0},
        MagickCase{"tiff_rgb", "-alpha off -compress none", "a.tif", 0},
        MagickCase{"tiff_16bit", "-depth 16", "a.tif", 4},
        MagickCase{"tiff_tiled", "-define tiff:tile-geometry=16x16", "a.tif", 4},
        MagickCase{"tiff_planar", "-interlace plane", "a.tif", 4},
        MagickCase{"tiff_palette", "-alpha off -type Palette", "a.tif", 1},
        MagickCase{"bmp_alpha", "", "a.bmp", 0}, MagickCase{"bmp_24", "-alpha off", "BMP3:a.bmp", 0},
        MagickCase{"bmp_palette", "-alpha off -type Palette", "BMP3:a.bmp", 0},
        MagickCase{"bmp_rle8", "-alpha off -type Palette -compress RLE", "BMP3:a.bmp", 0},
        MagickCase{"bmp_16", "-alpha off -colors 16", "BMP3:a.bmp", 0},
        MagickCase{"bmp_mono", "-alpha off -monochrome", "BMP3:a.bmp", 0},
        MagickCase{"bmp_565", "-alpha off -define bmp:subtype=RGB565", "a.bmp", 1},
        MagickCase{"bmp_core", "-alpha off -type Palette", "BMP2:a.bmp", 0},
        MagickCase{"ico_bitmap", "-define icon:auto-resize=32", "a.ico", 0},
        MagickCase{"ico_png", "-define icon:auto-resize=256", "a.ico", 0},
        MagickCase{"tiff_oriented", "-orient RightTop", "a.tif", 0, "-auto-orient"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureOrientation, EveryExifValue) {
    // Stored a b c / d e f; each case lists the shown rows.
    PixelBuffer src(3, 2);
    // The letters go into the red channel, one for each pixel in row order, so a result can be
    // read back as a string.
    for (uint32_t i = 0; i < 6; ++i) src.data[i * 4] = uint8_t('a' + i);
    struct Case {
        uint8_t orientation;
        uint32_t w, h;
        const char* shown;
    } cases[] = {{0, 3, 2, "abcdef"}, {1, 3, 2, "abcdef"}, {2, 3, 2, "cbafed"}, {3, 3, 2, "fedcba"},
                 {4, 3, 2, "defabc"}, {5, 2, 3, "adbecf"}, {6, 2, 3, "daebfc"}, {7, 2, 3, "fcebda"},
                 {8, 2, 3, "cfbead"}, {9, 3, 2, "abcdef"}};
    // Value 6 is a quarter turn clockwise: the rows abc, def come out as da, eb, fc. Values 5 to 8
    // swap width and height; 0 and 9 are outside the defined range and leave the picture alone.
    for (const auto& c : cases) {
        const PixelBuffer out = apply_orientation(src, c.orientation);
        ASSERT_EQ(out.width, c.w);
        ASSERT_EQ(out.height, c.h);
        std::string shown;
        for (size_t i = 0; i < out.pixel_count(); ++i) shown += char(out.data[i * 4]);
        EXPECT_EQ(shown, c.shown) << "orientation " << int(c.orientation);
    }
}

// An EXIF block holding one orientation entry, in either byte order.
std::vector<uint8_t> exif_block(uint16_t orientation, bool big_endian, bool prefix) {
    std::vector<uint8_t> b;
    if (prefix) b = {'E', 'x', 'i', 'f', 0, 0};
    auto p16 = [&](uint16_t v) {
        if (big_endian) b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
        else b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
    };
    // Built from two 16-bit halves: the high half goes first in big-endian order and last in
    // little-endian order, and p16 orders the bytes within each.
    auto p32 = [&](uint32_t v) {
        p16(big_endian ? uint16_t(v >> 16) : uint16_t(v));
        p16(big_endian ? uint16_t(v) : uint16_t(v >> 16));
    };
    b.push_back(big_endian ? 'M' : 'I');
    b.push_back(big_endian ? 'M' : 'I');
    p16(42);
    // The directory follows the eight header bytes directly. Offsets count from the byte-order
    // mark, so the "Exif" prefix does not change this number.
    p32(8);
    p16(2);
    p16(0x010F), p16(2), p32(4), p32(0);  // a Make entry first
    // A 16-bit value sits in the first two bytes of the four-byte field in both byte orders, hence
    // two 16-bit writes. A single 32-bit write would put it in the wrong half for big-endian.
    p16(0x0112), p16(3), p32(1), p16(orientation), p16(0);
    p32(0);
    return b;
}

TEST(PictureOrientation, ReadsTheTagAndIgnoresDamage) {
    EXPECT_EQ(exif_orientation(exif_block(6, false, true)), 6);
    EXPECT_EQ(exif_orientation(exif_block(8, true, true)), 8);
    EXPECT_EQ(exif_orientation(exif_block(3, true, false)), 3);
    // 9 is outside 1 to 8, so the answer is 1, the upright orientation.
    EXPECT_EQ(exif_orientation(exif_block(9, false, false)), 1);
    std::vector<uint8_t> cut = exif_block(6, false, true);
    // The block shrinks from 44 bytes to 32. The orientation entry keeps its tag and type but
    // loses its count and value, so it must not be used.
    cut.resize(cut.size() - 12);
    EXPECT_EQ(exif_orientation(cut), 1);
    std::vector<uint8_t> far = exif_block(6, false, false);
    // This is the low byte of the little-endian directory offset: 8 becomes 240 in a block of 38
    // bytes.
    far[4] = 0xF0;  // IFD offset past the end
    EXPECT_EQ(exif_orientation(far), 1);
    EXPECT_EQ(exif_orientation({}), 1);
}

// Left half red, right half blue: after a quarter turn the halves are on top and bottom.
PixelBuffer two_halves(uint32_t w, uint32_t h) {
    PixelBuffer p(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* q = p.pixel(x, y);
            // Writes one colour channel, 0 for red or 2 for blue; the others must already be zero
            // in a new buffer.
            q[x < w / 2 ? 0 : 2] = 255;
            q[3] = 255;
        }
    return p;
}

// The stored 32 × 16 picture must come out as 16 × 32, with the colours meeting at row 16. The
// probes sit in the middle of the halves, and the loose bounds leave room for JPEG loss.
void expect_red_on_top(const PixelBuffer& p) {
    ASSERT_EQ(p.width, 16u);
    ASSERT_EQ(p.height, 32u);
    EXPECT_GT(p.pixel(8, 4)[0], 200);
    EXPECT_LT(p.pixel(8, 4)[2], 60);
    EXPECT_GT(p.pixel(8, 28)[2], 200);
    EXPECT_LT(p.pixel(8, 28)[0], 60);
}

TEST(PictureOrientation, JpegAndPngFilesAreTurnedUpright) {
    const PixelBuffer stored = two_halves(32, 16);
    const std::vector<uint8_t> exif = exif_block(6, false, true);

    auto jpeg = encode_jpeg(stored, 95);
    ASSERT_TRUE(jpeg.ok());
    std::vector<uint8_t> j = *jpeg;
    // The segment length counts its own two bytes but not the marker: 44 bytes of EXIF give 46.
    std::vector<uint8_t> app1 = {0xFF, 0xE1, uint8_t((exif.size() + 2) >> 8), uint8_t(exif.size() + 2)};
    app1.insert(app1.end(), exif.begin(), exif.end());
    // The first two bytes are the start-of-image marker, which has to stay in front.
    j.insert(j.begin() + 2, app1.begin(), app1.end());
    auto dj = decode_picture(j, "");
    ASSERT_TRUE(dj.ok()) << dj.error();
    expect_red_on_top(*dj);

    // eXIf chunk right after IHDR; its data is the block without the "Exif" prefix.
    std::vector<uint8_t> p = png_of(stored);
    std::vector<uint8_t> data(exif.begin() + 6, exif.end());
    std::vector<uint8_t> chunk = {uint8_t(data.size() >> 24), uint8_t(data.size() >> 16), uint8_t(data.size() >> 8),
                                  uint8_t(data.size()), 'e', 'X', 'I', 'f'};
    chunk.insert(chunk.end(), data.begin(), data.end());
    // A PNG chunk's CRC covers its type and data but not the length, so the first four bytes are
    // left out.
    const uint32_t crc = uint32_t(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4)));
    chunk.insert(chunk.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
    // 33 is the 8-byte signature plus the IHDR chunk of 4 + 4 + 13 + 4 bytes.
    p.insert(p.begin() + 33, chunk.begin(), chunk.end());
    auto dp = decode_picture(p, "");
    ASSERT_TRUE(dp.ok()) << dp.error();
    expect_red_on_top(*dp);
}

// Overwrites four bytes in place, highest first, as PNG stores numbers. Like the two helpers below
// it never grows the buffer, so the caller must make sure the range exists.
void put_be32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}
void put_le16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put_le32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A minimal little-endian TIFF directory of one strip of w × h grey bytes (no data).
std::vector<uint8_t> tiff_header(uint32_t w, uint32_t h) {
    // The second number is the field type: 3 is a 16-bit value and 4 a 32-bit one, which decides
    // how it is written below. Tags must stand in ascending order, and values has the same order.
    const uint16_t tags[][2] = {{256, 4}, {257, 4}, {258, 3}, {259, 3}, {262, 3}, {273, 4}, {277, 3}, {278, 4}, {279, 4}};
    const uint32_t values[] = {w, h, 8, 1, 1, 200, 1, h, w * h};
    // The header, entry count, nine entries and closing offset come to 122 bytes, so the strip
    // offset of 200 points past the end.
    std::vector<uint8_t> b(8 + 2 + 9 * 12 + 4, 0);
    b[0] = b[1] = 'I';
    put_le16(b, 2, 42);
    put_le32(b, 4, 8);
    put_le16(b, 8, 9);
    for (size_t i = 0; i < 9; ++i) {
        const size_t e = 10 + i * 12;
        put_le16(b, e, tags[i][0]);
        put_le16(b, e + 2, tags[i][1]);
        put_le32(b, e + 4, 1);
        if (tags[i][1] == 3) put_le16(b, e + 8, uint16_t(values[i]));
        else put_le32(b, e + 8, values[i]);
    }
    return b;
}

size_t find_bytes(const std::vector<uint8_t>& b, std::initializer_list<uint8_t> pat, size_t from = 0) {
    // Adding the pattern length on the left avoids a subtraction that would wrap round when the
    // buffer is shorter than the pattern. No match gives npos.
    for (size_t i = from; i + pat.size() <= b.size(); ++i)
        if (std::equal(pat.begin(), pat.end(), b.begin() + i)) return i;
    return std::string::npos;
}

TEST(PictureDecode, DamagedHeadersGiveClearErrors) {
    const PixelBuffer pic = test::test_pattern(37, 23);
    const std::vector<uint8_t> png = png_of(pic);
    const std::vector<uint8_t> jpeg = *encode_jpeg(pic, 80);
    // The lambda runs at once: it writes the source, lets convert make the GIF and hands back the
    // path to read.
    const std::vector<uint8_t> gif = test::read_bytes([&] {
        const auto p = temp_dir() / "damage.gif";
        test::write_bytes(temp_dir() / "damage-src.png", png);
        test::run("/usr/bin/convert " + test::shell_quoted(temp_dir() / "damage-src.png") + " " + test::shell_quoted(p));
        return p;
    }());
    // The exit status of convert is not looked at, so the size is what tells whether there is a
    // GIF to damage.
    ASSERT_GT(gif.size(), 20u);
    const std::vector<uint8_t> bmp = *encode_bmp(pic);
    const std::vector<uint8_t> webp = *encode_webp_lossless(pic);

    const std::string size_text = "imagem grande demais (";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string error;  // a part of the expected text
    };
    std::vector<Case> cases;
    {
        auto b = png;  // IHDR width 100000, CRC made good again
        // Width is at 8 + 4 + 4 = 16, after the signature, chunk length and type. The CRC at 29
        // covers the 17 bytes of type and header data; with the old one the file could be refused
        // for that instead of its size.
        put_be32(b, 16, 100000);
        put_be32(b, 29, uint32_t(crc32(0, b.data() + 12, 17)));
        cases.push_back({"png wide", b, size_text + "100000 × 23)"});
    }
    // IHDR ends at byte 33, so the header is whole and the next chunk breaks off after seven
    // bytes.
    cases.push_back({"png cut", std::vector<uint8_t>(png.begin(), png.begin() + 40), "PNG inválido"});
    {
        auto b = png;
        b[b.size() / 2] ^= 0x5A;
        cases.push_back({"png bad data", b, "PNG inválido"});
    }
    {
        auto b = jpeg;  // SOF0: marker, length, precision, height, width
        const size_t sof = find_bytes(b, {0xFF, 0xC0});
        ASSERT_NE(sof, std::string::npos);
        // Two bytes of marker, two of length and one of precision put the height at offset 5;
        // 0x4E20 is 20000.
        b[sof + 5] = 0x4E, b[sof + 6] = 0x20;  // height 20000
        cases.push_back({"jpeg tall", b, size_text + "37 × 20000)"});
    }
    cases.push_back({"jpeg cut", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20), "JPEG inválido"});
    {
        auto b = gif;
        // The screen becomes 16385 × 1, yet the text says 23 rows: the size that is checked also
        // takes in the 37 × 23 frame.
        put_le16(b, 6, 16385), put_le16(b, 8, 1);
        cases.push_back({"gif screen", b, size_text + "16385 × 23)"});
    }
    {
        auto b = gif;  // the first frame's left edge far outside the screen
        // The search starts after the 13 bytes of header and screen description. The pattern is a
        // frame at 0,0 of 37 × 23 pixels.
        const size_t desc = find_bytes(b, {0x2C, 0, 0, 0, 0, 37, 0, 23, 0}, 13);
        ASSERT_NE(desc, std::string::npos);
        // The right edge of the frame is now 20000 + 37 = 20037, and this is the width reported.
        put_le16(b, desc + 1, 20000);
        cases.push_back({"gif frame outside", b, size_text + "20037 × 23)"});
    }
    cases.push_back({"gif cut", std::vector<uint8_t>(gif.begin(), gif.begin() + gif.size() / 2), "GIF inválido"});
    {
        auto b = bmp;
        put_le32(b, 18, 100000);
        cases.push_back({"bmp wide", b, size_text + "100000 × 23)"});
        b = bmp;
        // The magnitude, 2147483648, does not fit a signed 32-bit number, so the decoder has to
        // negate it in a wider type to report it properly.
        put_le32(b, 22, 0x80000000u);  // most negative height: top-down, 2^31 rows
        cases.push_back({"bmp tallest", b, size_text + "37 × 2147483648)"});
        b = bmp;
        b.resize(b.size() - 10);
        cases.push_back({"bmp cut rows", b, "BMP inválido: dados incompletos"});
        b = bmp;
        put_le16(b, 28, 7);
        cases.push_back({"bmp depth 7", b, "BMP inválido"});
        b = bmp;
        put_le32(b, 14, 20);
        cases.push_back({"bmp header size", b, "BMP inválido"});
        b = bmp;
        put_le32(b, 10, 0x7FFFFFFF);
        cases.push_back({"bmp data offset", b, "BMP inválido"});
        cases.push_back({"bmp cut header", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 30), "BMP inválido"});
    }
    cases.push_back({"tiff wide", tiff_header(16385, 1), size_text + "16385 × 1)"});
    // Both sides are at the limit and allowed, so only the area of 268,435,456 pixels can refuse
    // this one. The 4 × 4 header after it passes the size check and fails because its strip is not
    // there.
    cases.push_back({"tiff area", tiff_header(16384, 16384), size_text + "16384 × 16384)"});
    cases.push_back({"tiff no strip data", tiff_header(4, 4), "TIFF inválido"});
    {
        auto b = webp;  // VP8L header: 14 bits width − 1, 14 bits height − 1
        ASSERT_EQ(std::memcmp(b.data() + 12, "VP8L", 4), 0);
        // The 32 bits start at byte 21, after the RIFF header, the chunk header and one signature
        // byte. Both sides are stored less one, so 16383 means 16384; the top four bits are not
        // part of the size and are kept from the original.
        const uint32_t bits = (16383u) | (16383u << 14) | (uint32_t(b[24] >> 4) << 28);
        put_le32(b, 21, bits);
        cases.push_back({"webp area", b, size_text + "16384 × 16384)"});
    }
    cases.push_back({"webp cut", std::vector<uint8_t>(webp.begin(), webp.begin() + 30), "WebP inválido"});
    {
        // Icon directories: one entry pointing past the end; many entries in a tiny file.
        std::vector<uint8_t> b = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0};
        b.resize(22, 0);
        // The directory takes 6 + 16 = 22 bytes and the file ends there, so the 1000 bytes
        // promised from offset 22 do not exist.
        put_le32(b, 14, 1000), put_le32(b, 18, 22);
        cases.push_back({"ico outside", b, "ICO inválido"});
        // 0x03E8 is a count of 1000 entries, which would need 16,000 bytes of directory in a file
        // of 40.
        std::vector<uint8_t> many = {0, 0, 1, 0, 0xE8, 0x03};
        many.resize(40, 0);
        cases.push_back({"ico directory", many, "ICO inválido"});
        // A PNG entry whose header is over the limits.
        auto wide = png;
        put_be32(wide, 16, 100000);
        put_be32(wide, 29, uint32_t(crc32(0, wide.data() + 12, 17)));
        std::vector<uint8_t> ico = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0};
        ico.resize(22, 0);
        // Length and offset are right this time, so the entry itself is in order and the refusal
        // must come from the PNG header within.
        put_le32(ico, 14, uint32_t(wide.size())), put_le32(ico, 18, 22);
        ico.insert(ico.end(), wide.begin(), wide.end());
        cases.push_back({"ico png wide", ico, size_text + "100000 × 23)"});
    }
    for (const auto& c : cases) {
        auto r = decode_picture(c.bytes, "");
        // A result that opened has no error to read, so the test stops here and names the case.
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.error().find(c.error), std::string::npos) << c.name << ": " << r.error();
    }
}

// A 2 × 2 icon bitmap of 24 bits whose 1-bit mask hides the top-right pixel, and a 4-bit RLE
// bitmap; both are layouts ImageMagick does not write.
// A 7 KB BMP whose header declares 16000 × 7000 uncompressed pixels: the rows cannot be in the
// file, so it is refused before the 448 MB of the picture are taken (the child may grow by 200
// MB only). An RLE picture of that size, which a small file can hold, is weighed against the
// memory left instead.
TEST(PictureDecode, ASmallFileDeclaringAHugePictureTakesNoMemory) {
    std::vector<uint8_t> bmp = *encode_bmp(test::test_pattern(40, 40));
    bmp.resize(7 * 1024);
    // 16000 × 7000 is 112 million pixels with both sides under 16384, so the size limits let it
    // through and it is the missing rows that must stop it.
    put_le32(bmp, 18, 16000), put_le32(bmp, 22, 7000);
    test::LimitedRun run = test::run_with_address_room(200u << 20, [&] {
        Result<PixelBuffer> r = decode_picture(bmp, "bmp");
        return r ? std::string("opened") : r.error();
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.text, "BMP inválido: dados incompletos");
    // The error text alone would not show when the refusal came. Growth under 64 MB shows that the
    // 448 MB were not taken first.
    EXPECT_LT(run.growth, 64u << 20);

    put_le32(bmp, 30, 1);  // RLE8, whose codes may end the picture at once
    // This is the low byte of the 16-bit depth field. The run-length code goes with 8 bits a
    // pixel, so both fields have to change together.
    bmp[28] = 8;
    run = test::run_with_address_room(200u << 20, [&] {
        Result<PixelBuffer> r = decode_picture(bmp, "bmp");
        return r ? std::string("opened") : r.error();
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.text, "memória insuficiente");
}

TEST(PictureDecode, IconMaskAndRle4) {
    std::vector<uint8_t> dib(40, 0);
    put_le32(dib, 0, 40), put_le32(dib, 4, 2), put_le32(dib, 8, 4);  // height counts both halves
    put_le16(dib, 12, 1), put_le16(dib, 14, 24);
    // Colour rows bottom-up, padded to 4 bytes: bottom (blue, green), top (red, white).
    const uint8_t rows[] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
    dib.insert(dib.end(), rows, rows + sizeof rows);
    // Mask rows are bottom-up like the colours and padded to four bytes, so the second group is
    // the top row. 0x40 is binary 01000000, which sets the second pixel from the left.
    const uint8_t mask[] = {0x00, 0, 0, 0, 0x40, 0, 0, 0};  // top row: second pixel hidden
    dib.insert(dib.end(), mask, mask + sizeof mask);
    std::vector<uint8_t> ico = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 24, 0};
    ico.resize(22, 0);
    // The entry gives 40 + 16 + 8 = 64 bytes of bitmap, starting right after the 22-byte
    // directory.
    put_le32(ico, 14, uint32_t(dib.size())), put_le32(ico, 18, 22);
    ico.insert(ico.end(), dib.begin(), dib.end());
    auto r = decode_ico(ico);
    ASSERT_TRUE(r.ok()) << r.error();
    // The hidden pixel was white in the colour rows but is expected as four zeros, so the mask
    // clears its colour as well as its alpha.
    const uint8_t want[16] = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 255, 0, 255};
    EXPECT_EQ(r->pixels.data, std::vector<uint8_t>(want, want + 16));

    // RLE4 4 × 2: bottom row a run of 4 pixels alternating colours 1 and 2; top row an
    // absolute run 3, 0, 1 and a skipped last pixel.
    std::vector<uint8_t> bmp(14 + 40 + 16 * 4, 0);
    bmp[0] = 'B', bmp[1] = 'M';
    // The pixel data starts at 14 + 40 + 64 = 118, the size at this moment, so this must be set
    // before the stream is appended.
    put_le32(bmp, 10, uint32_t(bmp.size()));
    put_le32(bmp, 14, 40), put_le32(bmp, 18, 4), put_le32(bmp, 22, 2);
    put_le16(bmp, 26, 1), put_le16(bmp, 28, 4), put_le32(bmp, 30, 2);
    const uint8_t palette[4][4] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};  // B G R x
    std::memcpy(bmp.data() + 54, palette, sizeof palette);
    // 4, 0x12 is the run 1, 2, 1, 2, and 0, 0 ends the row. 0, 3 announces three literal pixels,
    // packed two to a byte in 0x30, 0x10. 0, 1 ends the picture with the last pixel of the top row
    // unwritten.
    const uint8_t stream[] = {4, 0x12, 0, 0, 0, 3, 0x30, 0x10, 0, 1};
    bmp.insert(bmp.end(), stream, stream + sizeof stream);
    auto b = decode_picture(bmp, "");
    ASSERT_TRUE(b.ok()) << b.error();
    // Colour 0 is opaque black, whereas the pixel the stream skipped is expected fully
    // transparent.
    const uint8_t want_bmp[32] = {0, 0, 255, 255, 0, 0, 0, 255, 255, 0, 0, 255, 0,   0, 0, 0,
                                  255, 0, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255};
    EXPECT_EQ(b->data, std::vector<uint8_t>(want_bmp, want_bmp + 32));
}

// Random damage to valid files of every format: each decode ends in a picture or an error.
TEST(PictureDecode, RandomDamageNeverCrashes) {
    const PixelBuffer pic = test::test_pattern(19, 11);
    // The PNG must stay first, because the loop below takes files[0] as the source for convert.
    std::vector<std::vector<uint8_t>> files = {png_of(pic), *encode_jpeg(pic, 70), *encode_bmp(pic),
                                               *encode_webp_lossless(pic)};
    for (const char* ext : {"gif", "tif", "ico"}) {
        const auto src = temp_dir() / "fuzz-src.png", out = temp_dir() / (std::string("fuzz.") + ext);
        test::write_bytes(src, files[0]);
        test::run("/usr/bin/convert " + test::shell_quoted(src) + " " + test::shell_quoted(out));
        files.push_back(test::read_bytes(out));
        // Besides showing that convert worked, this keeps the file from being empty, which would
        // make the remainder by its size below a division by zero.
        ASSERT_GT(files.back().size(), 16u) << ext;
    }
    // The fixed seed makes a failing run repeatable. It must not be zero, since shifts and
    // exclusive-ors would then give zero for ever.
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return seed;
    };
    int decoded = 0;
    for (const auto& f : files) {
        for (int i = 0; i < 300; ++i) {
            std::vector<uint8_t> b = f;
            // Every fourth copy is also cut to a random length, possibly none at all, which is why
            // the loop below tests for an empty buffer before it takes a remainder.
            if (i % 4 == 0) b.resize(next() % b.size());
            const int flips = 1 + int(next() % 4);
            // The mask runs from 1 to 255 and is never 0, so each step really changes the byte it
            // hits.
            for (int k = 0; k < flips && !b.empty(); ++k) b[next() % b.size()] ^= uint8_t(1 + next() % 255);
            auto r = decode_picture(b, "");
            if (r.ok()) {
                ++decoded;
                EXPECT_TRUE(r->valid());
            } else {
                EXPECT_FALSE(r.error().empty());
            }
        }
    }
    // At least one of the 2100 damaged files must still open, or the check for valid pictures
    // would not have run at all.
    EXPECT_GT(decoded, 0);
}

}  // namespace
}  // namespace bw
