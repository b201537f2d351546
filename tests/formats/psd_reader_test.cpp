/*
 * Checks the lower-level PSD reader in its two steps: parse_psd works out the structure, then
 * psd_layer_pixels and psd_composite decode pixels from that result together with the same file
 * bytes. The input comes from the program's own writer, from ImageMagick and from flat_psd, which
 * builds a minimal file without layers.
 */
#include "core/formats/psd_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "core/formats/psd_writer.h"
#include "formats/outside_tools.h"
#include "formats/test_files.h"
#include "formats/test_pictures.h"
#include "render/test_layers.h"

namespace bw {
namespace {

using testing::filled_layer;
using testing::pixel_of;

// A PSD built by hand: header, empty colour and resource sections, no layer section, and
// the composite as three planes stored with `compression`.
std::vector<uint8_t> flat_psd(uint32_t w, uint32_t h, uint16_t compression, const std::vector<uint8_t>& planes) {
    std::vector<uint8_t> b = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
    auto p32 = [&](uint32_t v) { b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); };
    // Height comes before width in the header.
    p32(h), p32(w);
    // Depth 8 ends up in byte 23 and colour mode 3, RGB, in byte 25; the damage test changes these
    // two positions.
    b.insert(b.end(), {0, 8, 0, 3});
    p32(0), p32(0), p32(0);
    b.insert(b.end(), {uint8_t(compression >> 8), uint8_t(compression)});
    if (compression == 2) {
        // compressBound gives the worst-case size and compress2 then sets n to the real one, so
        // only the first n bytes are appended. For compression 1 the caller supplies row counts
        // and packed data itself.
        uLongf n = compressBound(planes.size());
        std::vector<uint8_t> z(n);
        compress2(z.data(), &n, planes.data(), planes.size(), 6);
        b.insert(b.end(), z.begin(), z.begin() + static_cast<long>(n));
    } else {
        b.insert(b.end(), planes.begin(), planes.end());
    }
    return b;
}

TEST(PsdReader, ReadsBackOurOwnLayeredFiles) {
    PageSnapshot page;
    page.width = 20;
    page.height = 10;
    page.layers.push_back(filled_layer(1, 20, 10, {10, 200, 30, 255}));
    Layer top = filled_layer(2, 4, 3, {250, 0, 0, 255}, 5, 6);
    top.name = "Tinta ç ✓";
    top.visible = false;
    top.opacity = 128.0f / 255.0f;
    page.layers.push_back(std::move(top));
    const std::vector<uint8_t> file = *write_psd(page, false);

    Result<PsdFile> psd = parse_psd(file);
    ASSERT_TRUE(psd) << psd.error();
    EXPECT_EQ(psd->width, 20u);
    ASSERT_EQ(psd->layers.size(), 2u);
    EXPECT_EQ(psd->layers[1].name, "Tinta ç ✓");
    // In the record's flags the bit of value 2 means hidden.
    EXPECT_EQ(psd->layers[1].flags & 2, 2);
    EXPECT_EQ(psd->layers[1].opacity, 128);
    const PixelBuffer top_pixels = *psd_layer_pixels(*psd, file, 1);
    EXPECT_EQ(top_pixels.width, 20u);
    // The 4 × 3 layer at (5, 6) covers columns 5 to 8 and rows 6 to 8, so this pixel and the next
    // are its opposite corners, and (9, 9) is just outside.
    EXPECT_EQ(pixel_of(top_pixels, 5, 6), (Rgba{250, 0, 0, 255}));
    EXPECT_EQ(pixel_of(top_pixels, 8, 8), (Rgba{250, 0, 0, 255}));
    EXPECT_EQ(pixel_of(top_pixels, 9, 9)[3], 0) << "outside the layer's rectangle";
    const PixelBuffer merged = *psd_composite(*psd, file);
    EXPECT_EQ(pixel_of(merged, 6, 7), (Rgba{10, 200, 30, 255})) << "the hidden layer is not in the composite";
}

TEST(PsdReader, ReadsAnotherWritersPackBitsLayers) {
    TempDir dir;
    const auto psd_path = dir.path / "a.psd";
    int st = 0;
    // The -fx expression makes alpha rise from 0 at the left edge, so the comparison covers
    // transparent and translucent pixels too.
    test::run("convert -size 9x7 gradient:red-blue -alpha set -channel A -fx 'i/w' -depth 8 " + test::shell_quoted(psd_path), &st);
    ASSERT_EQ(st, 0);
    const std::vector<uint8_t> file = read_bytes(psd_path);
    Result<PsdFile> psd = parse_psd(file);
    ASSERT_TRUE(psd) << psd.error();
    ASSERT_EQ(psd->layers.size(), 1u);
    const PixelBuffer layer = *psd_layer_pixels(*psd, file, 0);
    const PixelBuffer want = test::magick_rgba(psd_path, "", 1);  // frame 1: the layer
    EXPECT_TRUE(test::same_pixels(layer, want, 1));
}

TEST(PsdReader, CompositeInEveryStoredForm) {
    // 2 × 1 pixels, planes R, G, B.
    const std::vector<uint8_t> planes = {10, 20, 30, 40, 50, 60};
    // PackBits: one row count per row of every plane, then "copy 2 bytes" runs.
    std::vector<uint8_t> packed = {0, 3, 0, 3, 0, 3, 1, 10, 20, 1, 30, 40, 1, 50, 60};
    // A PackBits count of 1 copies 2 bytes, so each packed row takes 3 bytes, as its row count
    // says. All three forms must give the same two pixels.
    for (const auto& [compression, data] : {std::pair{uint16_t(0), planes}, std::pair{uint16_t(1), packed},
                                            std::pair{uint16_t(2), planes}}) {
        const std::vector<uint8_t> file = flat_psd(2, 1, compression, data);
        Result<PsdFile> psd = parse_psd(file);
        ASSERT_TRUE(psd) << psd.error();
        EXPECT_TRUE(psd->layers.empty());
        Result<PixelBuffer> merged = psd_composite(*psd, file);
        ASSERT_TRUE(merged) << compression << ": " << merged.error();
        EXPECT_EQ(pixel_of(*merged, 0, 0), (Rgba{10, 30, 50, 255})) << compression;
        EXPECT_EQ(pixel_of(*merged, 1, 0), (Rgba{20, 40, 60, 255})) << compression;
    }
}

TEST(PsdReader, DamageIsRefusedWithoutReadingPastTheEnd) {
    const std::vector<uint8_t> good = flat_psd(2, 1, 0, {1, 2, 3, 4, 5, 6});
    // The file is 46 bytes long. The cuts fall in the signature, in the size fields, right after
    // the colour section's length, and three samples before the end.
    for (size_t cut : {size_t(3), size_t(20), size_t(30), good.size() - 3}) {
        const std::vector<uint8_t> b(good.begin(), good.begin() + static_cast<long>(cut));
        Result<PsdFile> psd = parse_psd(b);
        // Parsing may succeed when only the samples are short; in that case decoding the composite
        // has to refuse.
        if (psd) {
            EXPECT_FALSE(psd_composite(*psd, b)) << cut;
        }
    }
    std::vector<uint8_t> cmyk = good;
    // Mode 4 is CMYK. This reader refuses it, and 16-bit depth below, although import_psd_layers
    // accepts both.
    cmyk[25] = 4;
    EXPECT_EQ(parse_psd(cmyk).error(), "PSD em modo de cor não suportado");
    std::vector<uint8_t> deep = good;
    deep[23] = 16;
    EXPECT_EQ(parse_psd(deep).error(), "PSD com profundidade não suportada");
}

}  // namespace
}  // namespace bw
