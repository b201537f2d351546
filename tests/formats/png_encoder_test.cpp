/*
 * Encodes generated images with encode_png and has two independent libraries, libspng and libpng,
 * decode them back to the source pixels. Further checks cover the chunk layout, the exact size of
 * stored data, and, through Python's zlib, that separately compressed bands form one valid stream.
 * The decoding helpers return an empty vector on failure, so comparing their result with the
 * pixels of a non-empty image also catches a file that cannot be decoded.
 */
#include "core/formats/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <spng.h>

#include <cstring>
#include <random>
#include <string>

#include "formats/outside_tools.h"

namespace bw {
namespace {

// Sets w and h once the header and decoded size have been read, and otherwise leaves them as the
// caller had them. The expectations inside apply to each file passed in, so it suits 8-bit,
// non-interlaced RGBA output.
std::vector<uint8_t> decode_spng(const std::vector<uint8_t>& png, uint32_t& w, uint32_t& h) {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    spng_ihdr ihdr;
    std::vector<uint8_t> out;
    size_t size = 0;
    if (spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
        out.resize(size);
        if (spng_decode_image(ctx, out.data(), size, SPNG_FMT_RGBA8, 0) != 0) out.clear();
        w = ihdr.width;
        h = ihdr.height;
        EXPECT_EQ(ihdr.color_type, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
        EXPECT_EQ(ihdr.bit_depth, 8);
        EXPECT_EQ(ihdr.interlace_method, 0);
    }
    spng_ctx_free(ctx);
    return out;
}

std::vector<uint8_t> decode_libpng(const std::vector<uint8_t>& png) {
    png_image img;
    // libpng's simplified API needs the structure cleared and its version set before reading
    // begins.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, png.data(), png.size())) return {};
    // The format must be chosen before PNG_IMAGE_SIZE, which works out the buffer size from it.
    // The row stride of 0 passed below means tightly packed rows, as in PixelBuffer::data.
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.data(), 0, nullptr)) out.clear();
    png_image_free(&img);
    return out;
}

std::vector<std::string> chunk_types(const std::vector<uint8_t>& png) {
    std::vector<std::string> types;
    // Starts after the 8-byte signature. Each step skips length, type and checksum (12 bytes) plus
    // the data: IHDR at 8 holds 13 bytes, so the next chunk is at 33.
    for (size_t p = 8; p + 8 <= png.size();) {
        const uint32_t len = (uint32_t{png[p]} << 24) | (uint32_t{png[p + 1]} << 16) | (uint32_t{png[p + 2]} << 8) | png[p + 3];
        types.emplace_back(reinterpret_cast<const char*>(&png[p + 4]), 4);
        p += 12 + len;
    }
    return types;
}

PixelBuffer make_image(uint32_t w, uint32_t h, int kind) {
    PixelBuffer b(w, h);
    // A fixed seed makes the noise the same on each run, so a failure can be repeated.
    std::mt19937 rng(static_cast<unsigned>(kind));
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = b.pixel(x, y);
            switch (kind) {
                case 0:  // horizontal and vertical gradients favour different filters row by row
                    p[0] = static_cast<uint8_t>(x * 3);
                    p[1] = static_cast<uint8_t>(y * 5);
                    p[2] = static_cast<uint8_t>((x + y) * 7);
                    // Every third row, starting with row 0, has alpha following x; the others are
                    // opaque.
                    p[3] = static_cast<uint8_t>(y % 3 ? 255 : x);
                    break;
                case 1:  // noise: deflate cannot shrink it
                    for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(rng());
                    break;
                default:  // flat areas with a few edges
                    p[0] = x < w / 2 ? 200 : 10;
                    p[1] = 30;
                    p[2] = y < h / 3 ? 0 : 250;
                    p[3] = (x / 7 + y / 5) % 2 ? 255 : 0;
            }
        }
    }
    return b;
}

TEST(PngEncoder, DecodersReadBackTheExactPixels) {
    struct Case {
        uint32_t w, h;
        int kind;
    };
    // Single-pixel widths and heights exercise filtering where the left or upper neighbour does
    // not exist.
    const Case cases[] = {{1, 1, 0}, {1, 40, 0}, {37, 1, 2}, {64, 48, 0}, {33, 70, 1}, {300, 200, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " kind " + std::to_string(c.kind));
        const PixelBuffer img = make_image(c.w, c.h, c.kind);
        for (int level : {1, kPngFastLevel, 6}) {
            const auto png = encode_png(view_of(img), level);
            ASSERT_TRUE(png);
            // The exact list also requires a single IDAT chunk, which python_inflate depends on.
            EXPECT_EQ(chunk_types(*png), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
            uint32_t w = 0, h = 0;
            EXPECT_EQ(decode_spng(*png, w, h), img.data);
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
            EXPECT_EQ(decode_libpng(*png), img.data);
        }
    }
}

TEST(PngEncoder, IncompressibleRowsAreStored) {
    const PixelBuffer noise = make_image(256, 64, 1);
    const auto png = encode_png(view_of(noise));
    ASSERT_TRUE(png);
    // Signature, IHDR, IDAT framing, zlib header, one 5-byte header per 64 KiB block, Adler-32, IEND.
    const size_t raw = (256 * 4 + 1) * 64;
    // raw is 1025 * 64 = 65600, counting one filter byte per row. That needs two stored blocks, so
    // 10 bytes of block headers and 65673 bytes in total.
    EXPECT_EQ(png->size(), 8 + 25 + 12 + 2 + 5 * ((raw + 65534) / 65535) + raw + 4 + 12);
    uint32_t w, h;
    EXPECT_EQ(decode_spng(*png, w, h), noise.data);

    const PixelBuffer flat = make_image(256, 64, 2);
    EXPECT_LT(encode_png(view_of(flat))->size(), raw / 10);
}

// Python's zlib inflates the image data of `png` (its one IDAT chunk) whole, checking the
// Adler-32, and tells its size and whether anything followed the stream.
std::string python_inflate(const std::vector<uint8_t>& png) {
    // With the signature and IHDR taking 33 bytes, the IDAT length is at 33 and its data at 41. A
    // damaged stream or wrong checksum raises an exception, which shows up as a non-zero status.
    const char* script =
        "import sys, zlib\n"
        "b = open(sys.argv[1], \"rb\").read()\n"
        "n = int.from_bytes(b[33:37], \"big\")\n"
        "d = zlib.decompressobj()\n"
        "out = d.decompress(b[41:41 + n])\n"
        "print(len(out), d.eof, len(d.unused_data))\n";
    int status = 0;
    const std::string out = test::run_python(script, png, "joined.png", &status);
    EXPECT_EQ(status, 0) << out;
    return out;
}

// Images above the band size are encoded in bands whose deflate streams are joined, at the
// save setting and at the export setting.
TEST(PngEncoder, BandsJoinIntoOneStream) {
    for (int level : {kPngFastLevel, 6}) {
        for (int kind : {0, 2, 1}) {
            SCOPED_TRACE("level " + std::to_string(level) + " kind " + std::to_string(kind));
            const PixelBuffer img = make_image(1500, kind == 1 ? 1500 : 4000, kind);
            const auto png = encode_png(view_of(img), level, 3);
            ASSERT_TRUE(png);
            uint32_t w, h;
            EXPECT_EQ(decode_spng(*png, w, h), img.data);
            EXPECT_EQ(decode_libpng(*png), img.data);
            // For 4000 rows this is "24004000 True 0". A band that wrongly ended the stream would
            // give a smaller size and leave unused bytes behind.
            EXPECT_EQ(python_inflate(*png), std::to_string((1500 * 4 + 1) * size_t{img.height}) + " True 0\n");
            const auto single = encode_png(view_of(img), level, 1);
            ASSERT_TRUE(single);
            // Stored (noise) or deflated, banding costs next to nothing.
            EXPECT_LT(png->size(), single->size() * 101 / 100 + 64);
        }
    }
}

TEST(PngEncoder, EncodesARectangleOfABuffer) {
    const PixelBuffer img = make_image(50, 40, 0);
    // The stride is that of the whole buffer, 200 bytes, while a row of the rectangle takes 80. An
    // encoder that assumed packed rows would read pixels outside it.
    const RgbaView part{img.pixel(10, 5), 20, 7, img.width * 4u};
    const auto png = encode_png(part);
    ASSERT_TRUE(png);
    std::vector<uint8_t> expected;
    for (uint32_t y = 0; y < 7; ++y) expected.insert(expected.end(), part.row(y), part.row(y) + 80);
    EXPECT_EQ(decode_libpng(*png), expected);
}

TEST(PngEncoder, RefusesEmptyImages) {
    const PixelBuffer none;
    EXPECT_FALSE(encode_png(view_of(none)));
    // A plausible width and stride must not hide a height of zero.
    EXPECT_FALSE(encode_png(RgbaView{none.data.data(), 5, 0, 20}));
}

}  // namespace
}  // namespace bw
