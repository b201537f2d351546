/*
 * Runs the picture encoders on small synthetic buffers and reads the results back through external
 * programs, working on files in the temp directory, and in places through decode_picture on the
 * same bytes. Lossless output is compared pixel for pixel, JPEG and colour-reduced GIF output
 * against error bounds, and some header fields are read straight from the encoded bytes. Each
 * output file has its own name, so the tests do not overwrite one another. Encoders return a
 * Result, which must hold a value before it is dereferenced.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/formats/bmp_codec.h"
#include "core/formats/gif_codec.h"
#include "core/formats/jpeg_codec.h"
#include "core/formats/picture_decode.h"
#include "core/formats/png_codec.h"
#include "core/formats/tiff_codec.h"
#include "core/formats/webp_codec.h"
#include "outside_tools.h"
#include "test_pictures.h"

namespace bw {
namespace {

using test::same_pixels;
using test::temp_dir;

struct Encoder {
    const char* name;
    std::function<Result<std::vector<uint8_t>>(const PixelBuffer&)> encode;
    bool keeps_hidden_colour;  // the colour of fully transparent pixels survives
};

// The name doubles as the file extension, so the "tif" entry is written to lossless.tif.
const Encoder kLossless[] = {
    {"png", encode_png_export, true},
    {"bmp", encode_bmp, true},
    {"tif", encode_tiff, true},
    {"webp", encode_webp_lossless, false},
};

// Lossless exports read back identically by ImageMagick and by our own decoders.
TEST(PictureEncode, LosslessFormatsReadBackExactly) {
    const PixelBuffer pic = test::test_pattern(37, 23);
    for (const Encoder& e : kLossless) {
        SCOPED_TRACE(e.name);
        auto bytes = e.encode(pic);
        // A failed ASSERT leaves the whole test, so *bytes is not read from an error, and the
        // encoders after this one are not tried.
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        const auto path = temp_dir() / (std::string("lossless.") + e.name);
        test::write_bytes(path, *bytes);
        EXPECT_TRUE(same_pixels(test::magick_rgba(path), pic, 0, e.keeps_hidden_colour)) << "ImageMagick";
        auto ours = decode_picture(*bytes, "");
        ASSERT_TRUE(ours.ok()) << ours.error();
        EXPECT_TRUE(same_pixels(*ours, pic, 0, e.keeps_hidden_colour)) << "our decoder";
        EXPECT_EQ(e.encode(PixelBuffer()).error(), "imagem vazia");
    }
}

TEST(PictureEncode, LayoutsNamedByOutsideTools) {
    const PixelBuffer pic = test::test_pattern(37, 23);
    const auto webp = temp_dir() / "layout.webp", tif = temp_dir() / "layout.tif";
    test::write_bytes(webp, *encode_webp_lossless(pic));
    test::write_bytes(tif, *encode_tiff(pic));
    int st = 0;
    const std::string wi = test::run("webpinfo " + test::shell_quoted(webp), &st);
    EXPECT_EQ(st, 0) << wi;
    EXPECT_NE(wi.find("Format: Lossless"), std::string::npos) << wi;
    EXPECT_NE(wi.find("No error detected."), std::string::npos) << wi;
    // Merging stderr into the output lets a failure message show the tool's warnings as well.
    const std::string ti = test::run("tiffinfo " + test::shell_quoted(tif) + " 2>&1", &st);
    EXPECT_EQ(st, 0) << ti;
    for (const char* want : {"Image Width: 37 Image Length: 23", "Compression Scheme: AdobeDeflate",
                             "Extra Samples: 1<unassoc-alpha>", "Bits/Sample: 8", "Samples/Pixel: 4"})
        EXPECT_NE(ti.find(want), std::string::npos) << want << "\n" << ti;

    // BMP: version-4 header with an alpha bit field, rows bottom-up.
    const std::vector<uint8_t> bmp = *encode_bmp(pic);
    // Little-endian read. The top byte is widened to unsigned before the shift, because 0xFF << 24
    // does not fit in a signed int.
    auto u32 = [&](size_t at) { return uint32_t(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | uint32_t(bmp[at + 3]) << 24); };
    // 14 bytes of file header plus 108 of picture header make 122. Four-byte pixels need no row
    // padding, so the data is 37 * 23 * 4 = 3404 bytes and the file 3526.
    EXPECT_EQ(bmp.size(), 122u + 37 * 23 * 4);
    EXPECT_EQ(u32(2), bmp.size());
    EXPECT_EQ(u32(10), 122u);
    EXPECT_EQ(u32(14), 108u);
    // A positive height is what marks the rows as bottom-up; a top-down file would store it
    // negated.
    EXPECT_EQ(u32(22), 23u);
    EXPECT_EQ(u32(30), 3u);
    EXPECT_EQ(u32(66), 0xFF000000u);
    const uint8_t* first_stored = bmp.data() + 122;  // bottom-left pixel, as B, G, R, A
    // Row 22 is the last of 23, hence the first one stored. Red and blue swap places, so stored
    // byte 0 matches source byte 2.
    const uint8_t* src = pic.pixel(0, 22);
    EXPECT_EQ(first_stored[0], src[2]);
    EXPECT_EQ(first_stored[2], src[0]);
    EXPECT_EQ(first_stored[3], src[3]);

    // One pixel wider than WebP can hold; the error has to name the limit.
    EXPECT_NE(encode_webp_lossless(PixelBuffer(16384, 1)).error().find("16383"), std::string::npos);
}

TEST(PictureEncode, JpegIsBaselineFlattenedOntoWhite) {
    struct Case {
        uint8_t c, a, want;
    } cases[] = {{0, 0, 255}, {0, 255, 0}, {200, 255, 200}, {100, 128, 177}, {0, 1, 254}, {255, 77, 255}};
    // Expected values follow c * a / 255 + (255 - a). For 100 at alpha 128 that is 50.2 + 127 =
    // 177.2, so 177.
    for (const auto& c : cases) {
        const uint8_t rgba[4] = {c.c, c.c, c.c, c.a};
        uint8_t rgb[3];
        flatten_onto_white(rgba, rgb, 1);
        EXPECT_EQ(rgb[0], c.want) << int(c.c) << "/" << int(c.a);
    }

    // Opaque smooth content stays close; a transparent corner comes out white.
    PixelBuffer smooth(64, 48);
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            uint8_t* p = smooth.pixel(x, y);
            // The largest values are 63 * 4 = 252 and 47 * 5 = 235, so neither ramp wraps round
            // into a hard edge that JPEG would smear.
            p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 5), p[2] = 128, p[3] = 255;
        }
    // The untouched copy stays as the reference for the error measurement, while the corner of
    // this one loses its alpha but keeps its colours.
    PixelBuffer pic = smooth;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) pic.pixel(x, y)[3] = 0;
    auto jpeg = encode_jpeg(pic, 95);
    ASSERT_TRUE(jpeg.ok()) << jpeg.error();
    const auto path = temp_dir() / "flat.jpg";
    test::write_bytes(path, *jpeg);
    const PixelBuffer back = test::magick_rgba(path);
    ASSERT_EQ(back.width, 64u);
    // This pixel lies in the first 8 x 8 block, which is white throughout, so ringing from the
    // corner's edge cannot reach it.
    const uint8_t* corner = back.pixel(4, 4);
    EXPECT_GT(corner[0], 245);
    EXPECT_GT(corner[1], 245);
    EXPECT_GT(corner[2], 245);
    EXPECT_EQ(corner[3], 255);
    int worst = 0;
    // Starting at 24 keeps 8 pixels clear of the corner, which ends at 16, so blocks next to that
    // sharp edge do not count.
    for (uint32_t y = 24; y < 48; ++y)
        for (uint32_t x = 24; x < 64; ++x)
            for (int ch = 0; ch < 3; ++ch)
                worst = std::max(worst, std::abs(int(back.pixel(x, y)[ch]) - int(smooth.pixel(x, y)[ch])));
    EXPECT_LE(worst, 6);

    int st = 0;
    EXPECT_EQ(test::run("/usr/bin/identify -format '%Q %[channels]' " + test::shell_quoted(path), &st), "95 srgb");
    const std::vector<uint8_t>& b = *jpeg;
    bool baseline = false, progressive = false;
    // Looks for the start-of-frame markers FF C0 and FF C2. Compressed scan data cannot imitate
    // them, since an FF there is followed by 00 or a restart marker.
    for (size_t i = 0; i + 1 < b.size(); ++i) {
        baseline |= b[i] == 0xFF && b[i + 1] == 0xC0;
        progressive |= b[i] == 0xFF && b[i + 1] == 0xC2;
    }
    EXPECT_TRUE(baseline);
    EXPECT_FALSE(progressive);
    // Quality is held to 10..100.
    EXPECT_EQ(*encode_jpeg(pic, 3), *encode_jpeg(pic, 10));
    EXPECT_EQ(*encode_jpeg(pic, 250), *encode_jpeg(pic, 100));
    EXPECT_EQ(encode_jpeg(PixelBuffer(), 90).error(), "imagem vazia");
}

TEST(PictureEncode, GifKeepsFewColoursExactlyAndAlphaAsTwoLevels) {
    // Four colours and a transparent area: the palette holds them exactly.
    PixelBuffer few(20, 10);
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 128, 0}, {10, 20, 250}, {255, 255, 255}};
    for (uint32_t y = 0; y < 10; ++y)
        for (uint32_t x = 0; x < 20; ++x) {
            uint8_t* p = few.pixel(x, y);
            if (y < 2) continue;  // transparent rows
            // x / 5 runs from 0 to 3 across the 20 columns, giving four vertical bars of 5 pixels.
            std::copy_n(colours[(x / 5) % 4], 3, p);
            p[3] = 255;
        }
    const auto path = temp_dir() / "few.gif";
    test::write_bytes(path, *encode_gif(few));
    EXPECT_TRUE(same_pixels(test::magick_rgba(path), few));
    auto ours = decode_picture(test::read_bytes(path), "");
    ASSERT_TRUE(ours.ok()) << ours.error();
    EXPECT_TRUE(same_pixels(*ours, few));

    // Many colours: reduced, alpha below 128 hidden and the rest opaque.
    const PixelBuffer pic = test::test_pattern(37, 23);
    const auto many = temp_dir() / "many.gif";
    test::write_bytes(many, *encode_gif(pic));
    const PixelBuffer back = test::magick_rgba(many);
    ASSERT_EQ(back.width, 37u);
    double err = 0;
    size_t shown = 0;
    for (size_t i = 0; i < pic.pixel_count(); ++i) {
        const uint8_t want_alpha = pic.data[i * 4 + 3] < 128 ? 0 : 255;
        ASSERT_EQ(back.data[i * 4 + 3], want_alpha) << "pixel " << i;
        // The colour behind a hidden pixel is not kept by the format, so it must not add to the
        // error.
        if (!want_alpha) continue;
        ++shown;
        for (int c = 0; c < 3; ++c) err += std::abs(int(back.data[i * 4 + c]) - int(pic.data[i * 4 + c]));
    }
    // Mean error per channel over the visible pixels. With none visible this is 0 / 0, a NaN, and
    // the check fails rather than passing unnoticed.
    EXPECT_LT(err / (shown * 3), 6.0);
    int st = 0;
    const std::string colours_used = test::run("/usr/bin/identify -format '%k' " + test::shell_quoted(many), &st);
    EXPECT_LE(std::stoi(colours_used), 256);
    EXPECT_EQ(encode_gif(PixelBuffer()).error(), "imagem vazia");
}

}  // namespace
}  // namespace bw
