/*
 * Checks the layered PSD import against three sources of files: the program's own export,
 * ImageMagick's convert, and files put together field by field with CraftPsd. Bytes go through
 * import_psd_layers, and the resulting layers are compared as canvas-sized RGBA buffers with
 * source pixels placed by on_canvas. For crafted layers, rgb_layer and rgb_layer_pixels derive the
 * file data and the expected pixels from the same samples formula, so the two must change
 * together. Later tests turn to damaged, oversized and truncated input, where an error text, a
 * count of skipped layers or a memory limit is expected.
 */
#include "core/formats/psd_import.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "core/formats/psd_reader.h"
#include "core/formats/psd_writer.h"
#include "address_limit.h"
#include "outside_tools.h"
#include "psd_craft.h"
#include "render/test_layers.h"
#include "test_pictures.h"

namespace bw {
namespace {

using test::CraftChannel;
using test::CraftLayer;
using test::CraftPsd;
using test::Packing;
using test::same_pixels;

// An imported layer must start at (0, 0), because the file's offset is already worked into its
// canvas-sized buffer. The returned reference points into the layer's pixel content, so keep the
// layer alive while using it.
const PixelBuffer& pixels_of(const Layer& l) {
    EXPECT_TRUE(l.pixels());
    EXPECT_EQ(l.pixels()->x, 0);
    EXPECT_EQ(l.pixels()->y, 0);
    return *l.pixels()->pixels;
}

// `src` placed at (x, y) on a transparent w × h canvas, cut at the edges.
PixelBuffer on_canvas(const PixelBuffer& src, int64_t x, int64_t y, uint32_t w, uint32_t h) {
    PixelBuffer out(w, h);
    for (uint32_t sy = 0; sy < src.height; ++sy)
        for (uint32_t sx = 0; sx < src.width; ++sx) {
            // Signed 64-bit sums keep a negative position negative instead of wrapping: with x =
            // -5, source column 0 gives -5 and is dropped, while column 5 lands in column 0.
            const int64_t cx = x + sx, cy = y + sy;
            // The casts to uint32_t are reached only after the sign tests, so they cannot turn a
            // negative position into a huge one.
            if (cx >= 0 && cy >= 0 && cx < w && cy < h) std::memcpy(out.pixel(uint32_t(cx), uint32_t(cy)), src.pixel(sx, sy), 4);
        }
    return out;
}

// The buffer is taken by value and moved on, so a caller that passes a named buffer, as with
// `green` below, keeps its own copy.
Layer pixel_layer(const std::string& name, PixelBuffer p, int32_t x, int32_t y, float opacity = 1, bool visible = true) {
    Layer l;
    l.name = name;
    l.content = PixelContent{SharedPixels(std::move(p)), std::nullopt, std::nullopt, x, y};
    l.opacity = opacity;
    l.visible = visible;
    return l;
}

TEST(PsdImport, OurOwnExportReadsBack) {
    PageSnapshot page;
    page.width = 30, page.height = 20;
    page.layers.push_back(pixel_layer("Fundo", test::test_pattern(30, 20, false), 0, 0));
    PixelBuffer green(12, 12);
    // Opaque green, RGBA 10, 200, 30, 255. The 12 × 12 square goes to (-5, 12) on a 30 × 20 page,
    // so only its columns 5 to 11 and rows 0 to 7 stay on the canvas.
    for (size_t i = 0; i < green.pixel_count(); ++i) std::memcpy(green.data.data() + i * 4, "\x0a\xc8\x1e\xff", 4);
    page.layers.push_back(pixel_layer("Texto", green, -5, 12, 128.0f / 255.0f, false));
    // A PSD stores opacity in one byte: 0.5 × 255 = 127.5 is expected back as 128 / 255, not as
    // 0.5. The emoji in the name lies beyond 16 bits, so it needs a surrogate pair in the file's
    // UTF-16 layer name.
    page.layers.push_back(pixel_layer("Camada ção \xF0\x9F\x98\x80", test::test_pattern(7, 5), 20, 3, 0.5f));
    // A wholly transparent layer has to come back with its name and not be dropped as empty.
    page.layers.push_back(pixel_layer("Vazia", PixelBuffer(4, 4), 2, 2));
    auto bytes = write_psd(page, false);
    ASSERT_TRUE(bytes.ok()) << bytes.error();

    auto psd = import_psd_layers(*bytes);
    ASSERT_TRUE(psd.ok()) << psd.error();
    EXPECT_EQ(psd->width, 30u);
    EXPECT_EQ(psd->height, 20u);
    ASSERT_EQ(psd->layers.size(), 4u);
    struct Want {
        const char* name;
        bool visible;
        float opacity;
    } want[] = {{"Fundo", true, 1.0f},
                {"Texto", false, 128.0f / 255.0f},
                {"Camada ção \xF0\x9F\x98\x80", true, 128.0f / 255.0f},
                {"Vazia", true, 1.0f}};
    for (size_t i = 0; i < 4; ++i) {
        const Layer& got = psd->layers[i];
        EXPECT_EQ(got.name, want[i].name);
        EXPECT_EQ(got.visible, want[i].visible) << want[i].name;
        EXPECT_FLOAT_EQ(got.opacity, want[i].opacity) << want[i].name;
        // The import assigns no ids, so 0 is expected for all the layers.
        EXPECT_EQ(got.id, 0u);
        const PlacedPixels src{*page.layers[i].pixels()->pixels, page.layers[i].pixels()->x, page.layers[i].pixels()->y};
        // Translucent colours pass through the writer's premultiplied rounding.
        EXPECT_TRUE(same_pixels(pixels_of(got), on_canvas(src.pixels, src.x, src.y, 30, 20), 2)) << want[i].name;
    }

    // Flattened: the hidden layer does not show.
    auto flat = flatten_psd_layers(*psd);
    ASSERT_TRUE(flat.ok()) << flat.error();
    // The expected picture comes from flatten_layers, run on clones of just the visible layers.
    std::vector<Layer> visible;
    for (const Layer& l : psd->layers)
        if (l.visible) visible.push_back(clone_layer(l));
    EXPECT_TRUE(same_pixels(*flat, *flatten_layers(visible, 30, 20)));
    // Pixel (2, 15) lies under the hidden green square, which covers columns 0 to 6 and rows 12 to
    // 19. Finding the background there shows that the square was left out.
    EXPECT_EQ(std::memcmp(flat->pixel(2, 15), test::test_pattern(30, 20, false).pixel(2, 15), 4), 0);
}

// Layered files that ImageMagick writes, checked against its own reading of every layer.
struct MagickPsd {
    const char* name;
    const char* options;
    int tolerance;
};

// GoogleTest picks up this overload by argument-dependent lookup and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const MagickPsd& c, std::ostream* os) { *os << c.name; }

class PsdFromMagick : public ::testing::TestWithParam<MagickPsd> {};

TEST_P(PsdFromMagick, LayersNamesOffsetsAndPixels) {
    const MagickPsd& c = GetParam();
    // Each case works in a directory named after it, because the picture and PSD file names below
    // are the same for all cases.
    const auto dir = test::temp_dir() / c.name;
    std::filesystem::create_directories(dir);
    int st = 0;
    test::run("cd " + test::shell_quoted(dir) +
                  " && /usr/bin/convert -size 40x30 gradient:red-blue bg.png"
                  " && /usr/bin/convert -size 10x8 gradient:'rgba(0,255,0,0.5)'-'rgba(255,255,0,1)' a.png"
                  " && /usr/bin/convert -size 9x6 plasma:fractal -seed 4 b.png 2>&1",
              &st);
    ASSERT_EQ(st, 0);
    const auto psd_path = dir / "layers.psd";
    // The first bg.png becomes the merged image and the three bracketed pictures become the
    // layers. Borda is 9 × 6 at (35, 26) on a 40 × 30 canvas, so only its left 5 columns and upper
    // 4 rows remain after the cut.
    test::run("cd " + test::shell_quoted(dir) +
                  " && /usr/bin/convert bg.png \\( bg.png -set label Fundo \\) \\( a.png -set label 'Camada ção' -repage +5+7 \\)"
                  " \\( b.png -set label Borda -repage +35+26 \\) " +
                  c.options + " layers.psd 2>&1",
              &st);
    ASSERT_EQ(st, 0);
    auto psd = import_psd_layers(test::read_bytes(psd_path));
    ASSERT_TRUE(psd.ok()) << psd.error();
    ASSERT_EQ(psd->layers.size(), 3u);
    const char* names[] = {"Fundo", "Camada ção", "Borda"};
    for (int k = 0; k < 3; ++k) {
        // ImageMagick numbers the merged image as frame 0, so layer k is frame k + 1. The quoting
        // keeps the shell from taking the square brackets as a file name pattern.
        const std::string frame = test::shell_quoted(psd_path.string() + "[" + std::to_string(k + 1) + "]");
        // The offsets are printed with their sign, as in "+5 +7"; %d in sscanf accepts the leading
        // plus.
        const std::string geometry = test::run("/usr/bin/convert " + frame + " -format '%X %Y' info:", &st);
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(geometry.c_str(), "%d %d", &x, &y), 2) << geometry;
        const PixelBuffer theirs = test::magick_rgba(psd_path, "", k + 1);
        ASSERT_FALSE(theirs.empty());
        const Layer& l = psd->layers[size_t(k)];
        EXPECT_EQ(l.name, names[k]);
        EXPECT_TRUE(l.visible);
        EXPECT_TRUE(same_pixels(pixels_of(l), on_canvas(theirs, x, y, 40, 30), c.tolerance)) << names[k];
    }
}

// The 8-bit files must match exactly, while 16-bit ones may differ by 1 after the reduction to 8
// bits. The case name also becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, PsdFromMagick,
                         ::testing::Values(MagickPsd{"rgb8_zip", "-depth 8", 0}, MagickPsd{"rgb8_rle", "-depth 8 -compress RLE", 0},
                                           MagickPsd{"rgb8_raw", "-depth 8 -compress None", 0},
                                           MagickPsd{"rgb16_zip", "-depth 16", 1},
                                           MagickPsd{"rgb16_rle", "-depth 16 -compress RLE", 1},
                                           MagickPsd{"grey16", "-colorspace Gray -depth 16", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Samples of a w × h plane, one row after the other.
std::vector<uint8_t> samples(uint32_t w, uint32_t h, uint8_t seed, int bytes_per_sample = 1) {
    std::vector<uint8_t> s;
    // Byte i is seed + 37 × i + 11 × (i / 5), cut to 8 bits: seed 7 starts 7, 44, 81, 118, 155,
    // 203. With two bytes per sample, neighbouring bytes form one big-endian value.
    for (uint32_t i = 0; i < w * h * uint32_t(bytes_per_sample); ++i) s.push_back(uint8_t(seed + i * 37 + (i / 5) * 11));
    return s;
}

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The channels are red, green, blue and then transparency (id -1). The seeds id × 50 + 7 come to
// 7, 57, 107 and, after wrapping, 213, so swapped channels give different pixels. Transparency has
// to stay last: GroupMarkersMasksAndNames removes it with pop_back.
CraftLayer rgb_layer(int32_t top, int32_t left, uint32_t w, uint32_t h, Packing packing, int depth = 8) {
    CraftLayer l;
    // Bottom and right are exclusive: top -2 with 6 rows gives bottom 4.
    l.top = top, l.left = left, l.bottom = top + int32_t(h), l.right = left + int32_t(w);
    const int bps = depth / 8;
    for (int16_t id : {0, 1, 2, -1})
        l.channels.push_back({id, test::plane(samples(w, h, uint8_t(id * 50 + 7), bps), h, packing, bps)});
    l.pascal = "camada";
    return l;
}

// What rgb_layer holds, as straight RGBA8 of its own size.
PixelBuffer rgb_layer_pixels(uint32_t w, uint32_t h, int depth = 8) {
    PixelBuffer p(w, h);
    const int bps = depth / 8;
    // The position in this list is the byte within the RGBA pixel, so id -1 lands in alpha. The
    // ids and the seed formula must stay equal to those in rgb_layer.
    const int16_t ids[4] = {0, 1, 2, -1};
    for (int c = 0; c < 4; ++c) {
        const std::vector<uint8_t> s = samples(w, h, uint8_t(ids[c] * 50 + 7), bps);
        for (size_t i = 0; i < p.pixel_count(); ++i) {
            const uint32_t v = bps == 2 ? uint32_t(s[2 * i] << 8 | s[2 * i + 1]) : s[i];
            // Reduces 16 bits to 8, rounding to the nearest: 0x8080 is 32896, and (32896 × 255 +
            // 32767) / 65535 gives 128. Even 65535 × 255 plus the rounding term fits in 32 bits.
            p.data[i * 4 + size_t(c)] = uint8_t(bps == 2 ? (v * 255 + 32767) / 65535 : v);
        }
    }
    return p;
}

// An 8 × 6 layer is shifted about a 9 × 7 canvas. At top -2 and left -3 only its columns 3 to 7
// and rows 2 to 5 show, yet the rows and columns before them still have to be stepped over to
// reach the right samples.
TEST(PsdImport, ChannelDataInEveryCompressionAndOffCanvas) {
    struct Case {
        const char* name;
        Packing packing;
        int depth;
        int32_t top, left;
    } cases[] = {
        {"raw", Packing::Raw, 8, 1, 1},         {"rle over the top left", Packing::Rle, 8, -2, -3},
        {"zip past the bottom right", Packing::Zip, 8, 2, 3},
        {"zip predicted", Packing::ZipPredicted, 8, -1, 0},
        {"raw 16-bit", Packing::Raw, 16, 0, -4}, {"rle 16-bit", Packing::Rle, 16, 1, 2},
        {"zip predicted 16-bit", Packing::ZipPredicted, 16, -3, 1},
    };
    for (const Case& c : cases) {
        CraftPsd p;
        p.width = 9, p.height = 7, p.depth = uint16_t(c.depth);
        p.layers.push_back(rgb_layer(c.top, c.left, 8, 6, c.packing, c.depth));
        auto psd = import_psd_layers(test::craft_psd(p));
        ASSERT_TRUE(psd.ok()) << c.name << ": " << psd.error();
        ASSERT_EQ(psd->layers.size(), 1u) << c.name;
        // rgb_layer takes top before left while on_canvas takes x before y, so the two offsets
        // change places here.
        EXPECT_TRUE(same_pixels(pixels_of(psd->layers[0]), on_canvas(rgb_layer_pixels(8, 6, c.depth), c.left, c.top, 9, 7),
                                0, true))
            << c.name;
    }
}

// No case sets a width or height, so the planes are sized for a 4 × 3 canvas, which CraftPsd must
// have by default: 12 bytes each at 8 bits, 24 at 16 bits, and three one-byte rows at 1 bit.
TEST(PsdImport, ColourModesAndTheMergedImage) {
    // No layer records: the merged image is the one layer "Fundo".
    struct Case {
        const char* name;
        uint16_t mode, depth, channels;
        std::vector<uint8_t> colour_data;
        std::vector<uint8_t> planes;  // raw samples of every channel
        uint8_t want[4];              // the first pixel
    };
    // The palette is stored as 256 reds, then 256 greens, then 256 blues, so entry 5 is spread
    // over offsets 5, 261 and 517 and reads as (10, 20, 30).
    std::vector<uint8_t> palette(768, 0);
    palette[5] = 10, palette[256 + 5] = 20, palette[512 + 5] = 30;
    const std::vector<uint8_t> twelve(12, 5);
    // In the CMYK case 255 means no ink, so each colour is its sample × black / 255: 255 × 128 /
    // 255 = 128, 128 × 128 / 255 = 64, and 0. In the saved-selection case the fourth plane is all
    // 0, yet alpha must be 255: an extra channel alone does not make the picture transparent.
    std::vector<Case> cases = {
        {"grey", 1, 8, 1, {}, std::vector<uint8_t>(12, 77), {77, 77, 77, 255}},
        {"duotone as grey", 8, 8, 1, {1, 2, 3}, std::vector<uint8_t>(12, 66), {66, 66, 66, 255}},
        {"rgb with a saved selection", 3, 8, 4, {}, concat({std::vector<uint8_t>(12, 1), std::vector<uint8_t>(12, 2),
                                                            std::vector<uint8_t>(12, 3), std::vector<uint8_t>(12, 0)}),
         {1, 2, 3, 255}},
        {"cmyk (stored inverted)", 4, 8, 4, {}, concat({std::vector<uint8_t>(12, 255), std::vector<uint8_t>(12, 128),
                                                        std::vector<uint8_t>(12, 0), std::vector<uint8_t>(12, 128)}),
         {128, 64, 0, 255}},
        {"indexed", 2, 8, 1, palette, twelve, {10, 20, 30, 255}},
        {"bitmap: 1 is black", 0, 1, 1, {}, {0x80, 0x00, 0x00}, {0, 0, 0, 255}},
        {"grey 16-bit", 1, 16, 1, {}, std::vector<uint8_t>(24, 0x80), {128, 128, 128, 255}},
    };
    for (const Case& c : cases) {
        for (Packing packing : {Packing::Raw, Packing::Rle}) {
            CraftPsd p;
            p.mode = c.mode, p.depth = c.depth, p.channels = c.channels, p.colour_data = c.colour_data;
            p.has_layer_section = packing == Packing::Raw;  // both forms of "no layers"
            // Four 1-bit pixels share a single padded byte per row; otherwise a row takes 4 bytes
            // at 8 bits and 8 bytes at 16 bits.
            const uint32_t row_bytes = c.depth == 1 ? 1 : 4 * c.depth / 8;
            const size_t plane_size = size_t(row_bytes) * 3;
            test::Be merged;
            // One compression code stands in front of the whole merged image, unlike layer data,
            // where each channel starts with its own.
            merged.u16(uint32_t(packing));
            std::vector<std::vector<uint8_t>> packed;
            for (uint32_t ch = 0; ch < c.channels; ++ch)
                for (uint32_t r = 0; r < 3; ++r) {
                    const auto begin = c.planes.begin() + long(ch * plane_size + r * row_bytes);
                    const std::vector<uint8_t> row(begin, begin + row_bytes);
                    packed.push_back(packing == Packing::Rle ? test::packbits_row(row) : row);
                }
            // The packed lengths of all rows of all channels come first as one table, before any
            // row data, which is why the rows are collected in `packed` before being written.
            if (packing == Packing::Rle)
                for (const auto& row : packed) merged.u16(uint32_t(row.size()));
            for (const auto& row : packed) merged.bytes(row);
            p.merged = merged.b;
            auto psd = import_psd_layers(test::craft_psd(p));
            ASSERT_TRUE(psd.ok()) << c.name << ": " << psd.error();
            ASSERT_EQ(psd->layers.size(), 1u);
            const Layer& l = psd->layers[0];
            EXPECT_EQ(l.name, "Fundo");
            EXPECT_TRUE(l.visible);
            EXPECT_EQ(l.opacity, 1.0f);
            const uint8_t* px = pixels_of(l).pixel(0, 0);
            EXPECT_EQ(std::vector<uint8_t>(px, px + 4), std::vector<uint8_t>(c.want, c.want + 4)) << c.name;
            // The first byte is 0x80: its top bit makes pixel 0 black and the next bit, a 0, makes
            // pixel 1 white.
            if (c.depth == 1) {
                EXPECT_EQ(pixels_of(l).pixel(1, 0)[0], 255) << "0 is white";
            }
        }
    }
}

TEST(PsdImport, GroupMarkersMasksAndNames) {
    CraftPsd p;
    p.width = 4, p.height = 3;
    CraftLayer end_marker;  // the hidden record that closes a group
    end_marker.pascal = "</Layer group>";
    end_marker.divider = 3;
    CraftLayer named = rgb_layer(0, 0, 4, 3, Packing::Raw);
    // The Unicode name must win over the Pascal name "camada" that rgb_layer sets, and the closing
    // NUL added below must not become part of the result.
    named.unicode = u"Caf\u00e9 \U0001F600";
    named.unicode->push_back(u'\0');
    // A mask channel with a rectangle of its own: its data is skipped by its length.
    named.channels.insert(named.channels.begin() + 1, CraftChannel{-2, test::plane(std::vector<uint8_t>(50, 9), 5, Packing::Raw)});
    CraftLayer latin = rgb_layer(0, 0, 2, 2, Packing::Rle);
    // A single byte 0xE9 is é in Latin-1. Without a Unicode name this text is used, and it must
    // come out converted to UTF-8.
    latin.pascal = "Caf\xE9";
    latin.channels.pop_back();  // no transparency channel: opaque inside its rectangle
    CraftLayer group = latin;
    group.pascal = "Grupo";
    group.divider = 1;
    // Records run from bottom to top, so the closing marker comes first and the group's own record
    // last. Only the two records without a divider become layers, although `group` carries real
    // channel data.
    p.layers = {end_marker, named, latin, group};
    auto psd = import_psd_layers(test::craft_psd(p));
    ASSERT_TRUE(psd.ok()) << psd.error();
    ASSERT_EQ(psd->layers.size(), 2u);
    EXPECT_EQ(psd->layers[0].name, "Café \xF0\x9F\x98\x80");
    EXPECT_TRUE(same_pixels(pixels_of(psd->layers[0]), rgb_layer_pixels(4, 3), 0, true));
    EXPECT_EQ(psd->layers[1].name, "Café");
    const PixelBuffer& opaque = pixels_of(psd->layers[1]);
    // The layer covers 2 × 2 pixels: (1, 1) is its last pixel, and (2, 1) is the first column
    // beyond it, which stays transparent.
    EXPECT_EQ(opaque.pixel(1, 1)[3], 255);
    EXPECT_EQ(opaque.pixel(2, 1)[3], 0);

    // Only group markers: no layers, so the merged image, whose extra channel is its
    // transparency because the count is negative.
    CraftPsd only;
    only.width = 2, only.height = 1, only.channels = 4;
    only.layers = {end_marker};
    // A raw code, 0, and then four planes of two samples. Taking one sample from each plane gives
    // the pixels (10, 20, 30, 255) and (11, 21, 31, 0).
    only.merged = concat({{0, 0}, {10, 11}, {20, 21}, {30, 31}, {255, 0}});
    psd = import_psd_layers(test::craft_psd(only));
    ASSERT_TRUE(psd.ok()) << psd.error();
    ASSERT_EQ(psd->layers.size(), 1u);
    EXPECT_EQ(pixels_of(psd->layers[0]).data, (std::vector<uint8_t>{10, 20, 30, 255, 11, 21, 31, 0}));

    // Sixteen-bit layers kept in the global "Lr16" setting.
    CraftPsd deep;
    deep.depth = 16;
    deep.layers_in_lr16 = true;
    deep.layers = {rgb_layer(0, 0, 4, 3, Packing::ZipPredicted, 16)};
    psd = import_psd_layers(test::craft_psd(deep));
    ASSERT_TRUE(psd.ok()) << psd.error();
    ASSERT_EQ(psd->layers.size(), 1u);
    EXPECT_TRUE(same_pixels(pixels_of(psd->layers[0]), rgb_layer_pixels(4, 3, 16), 0, true));
}

TEST(PsdImport, DamagedLayerDataLeavesThatLayerOut) {
    CraftPsd p;
    p.width = 5, p.height = 4;
    CraftLayer good = rgb_layer(0, 0, 5, 4, Packing::Rle);
    good.pascal = "boa";
    CraftLayer short_rows = rgb_layer(0, 0, 5, 4, Packing::Rle);
    // Bytes 0 and 1 of a channel hold its compression code, so byte 2 is the high byte of the
    // first row's 16-bit count. Setting it to 0x7F makes that count at least 32512.
    short_rows.channels[1].data[2] = 0x7F;  // the first row's count runs past the data
    CraftLayer unknown = rgb_layer(0, 0, 5, 4, Packing::Raw);
    // This is the low byte of the compression code, and 9 is not a known method.
    unknown.channels[0].data[1] = 9;
    CraftLayer cut_zip = rgb_layer(0, 0, 5, 4, Packing::Zip);
    // Two bytes of code and six of the zlib stream remain. The declared length agrees with them,
    // so the file's structure stays whole and only the stream ends too early.
    cut_zip.channels[2].data.resize(8);
    cut_zip.channels[2].declared_length = 8;
    // The good layer stands between damaged ones, so the import has to find its data by the
    // declared lengths and not by how far the decoding of short_rows got.
    p.layers = {short_rows, good, unknown, cut_zip};
    auto psd = import_psd_layers(test::craft_psd(p));
    ASSERT_TRUE(psd.ok()) << psd.error();
    ASSERT_EQ(psd->layers.size(), 1u);
    EXPECT_EQ(psd->layers[0].name, "boa");
    EXPECT_EQ(psd->skipped, 3u) << "the layers left out are counted for the message";
    EXPECT_FALSE(psd->merged_instead);

    // A 16-bit raw plane of (2^31 + 2^15) rows of (2^32 - 2^16 + 1) samples takes 2^64 + 2^16
    // bytes: counted in 64 bits it would wrap to 65,536, which the data here holds.
    CraftPsd deep;
    deep.depth = 16;
    CraftLayer huge = rgb_layer(0, 0, 1, 1, Packing::Raw, 16);
    // The differences of these edges do not fit in 32 signed bits: 32768 + 2^31 rows and
    // 2147418113 + 2^31 columns.
    huge.top = huge.left = INT32_MIN;
    huge.bottom = 32768;
    huge.right = 2147418113;
    // 70000 bytes are more than the wrapped size of 65,536 and the two-byte code together, so a
    // wrapped count would find enough data and accept the layer. Only the small second layer may
    // remain.
    for (CraftChannel& c : huge.channels) c.data.resize(70000);
    deep.layers = {huge, rgb_layer(0, 0, 4, 3, Packing::Raw, 16)};
    psd = import_psd_layers(test::craft_psd(deep));
    ASSERT_TRUE(psd.ok()) << psd.error();
    EXPECT_EQ(psd->layers.size(), 1u);

    // Every layer unreadable: the merged image stands in for them; without one, nothing opens.
    p.layers = {short_rows, cut_zip};
    psd = import_psd_layers(test::craft_psd(p));
    ASSERT_FALSE(psd.ok());
    EXPECT_EQ(psd.error(), "PSD inválido: dados incompletos");
    // Three raw planes of 20 samples for the 5 × 4 canvas. With them present the same damaged
    // layers no longer make the import fail.
    p.merged = concat({{0, 0}, std::vector<uint8_t>(20, 11), std::vector<uint8_t>(20, 22), std::vector<uint8_t>(20, 33)});
    psd = import_psd_layers(test::craft_psd(p));
    ASSERT_TRUE(psd.ok()) << psd.error();
    ASSERT_EQ(psd->layers.size(), 1u);
    EXPECT_EQ(psd->layers[0].name, "Fundo");
    EXPECT_TRUE(psd->merged_instead);
    EXPECT_EQ(psd->skipped, 2u);
    // The last pixel shows that the planes were read through to their end.
    EXPECT_EQ(std::vector<uint8_t>(pixels_of(psd->layers[0]).pixel(4, 3), pixels_of(psd->layers[0]).pixel(4, 3) + 4),
              (std::vector<uint8_t>{11, 22, 33, 255}));
}

// A file of a few hundred bytes may rightly declare six 16384 × 7324 layers (each a canvas of
// 480 MB, whatever its own rectangle): with room for only 2.5 GB it is refused before any
// canvas is taken, where it used to fill that room first. The file's own layer budget is not
// what refuses it: six such layers are within it.
TEST(PsdImport, LayersThatCannotFitAreRefusedBeforeTheirMemoryIsTaken) {
    CraftPsd p;
    // One canvas takes 16384 × 7324 × 4 = 479,985,664 bytes. Five of them fit in the 2,684,354,560
    // bytes allowed below, but six need 2,879,913,984.
    p.width = 16384, p.height = 7324;
    for (int i = 0; i < 6; ++i) p.layers.push_back(rgb_layer(i, i, 1, 1, Packing::Raw));
    const std::vector<uint8_t> bytes = test::craft_psd(p);
    ASSERT_LT(bytes.size(), 2000u);
    const test::LimitedRun run = test::run_with_address_room(2560ull << 20, [&] {
        Result<PsdLayers> r = import_psd_layers(bytes);
        return r ? std::string("opened") : r.error();
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.text, "memória insuficiente");
    // The allowed growth is far below a single 480 MB canvas, so taking even one before the
    // refusal would fail here.
    EXPECT_LT(run.growth, 64u << 20);
}

TEST(PsdImport, ZipLayerFarAboveTheCanvasReadsItsOneRowOnThePage) {
    // A million rows above the canvas go through the scratch buffer in many pieces; the
    // benchmark times the same file with 2^28 rows.
    auto psd = import_psd_layers(test::craft_psd(test::zip_layer_far_above(uint32_t(1) << 20, 200)));
    ASSERT_TRUE(psd.ok()) << psd.error();
    ASSERT_EQ(psd->layers.size(), 1u);
    const uint8_t* px = pixels_of(psd->layers[0]).pixel(0, 0);
    EXPECT_EQ((std::array<uint8_t, 4>{px[0], px[1], px[2], px[3]}), (std::array<uint8_t, 4>{200, 0, 0, 255}));
}

TEST(PsdImport, HeaderAndStructureErrors) {
    const std::string too_big = "PSD grande demais (";
    const std::string truncated = "PSD inválido: dados incompletos";
    const std::string bad_layer = "PSD inválido: registro de camada danificado";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string error;  // the whole text, or its start when it ends in "("
    };
    // Starts from a valid file with one raw layer and applies a single change, so the expected
    // error can be traced to that change.
    auto with = [](auto change) {
        CraftPsd p;
        p.layers = {rgb_layer(0, 0, 4, 3, Packing::Raw)};
        change(p);
        return test::craft_psd(p);
    };
    std::vector<uint8_t> header = with([](CraftPsd&) {});
    // A PSD header is exactly 26 bytes long. This cut passes the header check and fails only when
    // the sections after it are read, while 25 bytes do not count as a PSD at all.
    header.resize(26);
    std::vector<uint8_t> short_header = header;
    short_header.resize(25);
    std::vector<uint8_t> signature = header;
    signature[3] = 'X';
    // The header stores height at offset 14 and width at offset 18, in that order. The result has
    // no body, so the size must be judged before the sections are read, or these cases would
    // report incomplete data.
    auto sized = [&](uint32_t w, uint32_t h) {
        std::vector<uint8_t> b = header;
        test::put_be32(b, 14, h), test::put_be32(b, 18, w);
        return b;
    };
    std::vector<uint8_t> section_past_end = with([](CraftPsd&) {});
    // Offset 34 holds the length of the layer section: 26 header bytes plus the 4-byte lengths of
    // the colour and resource sections, both empty here.
    test::put_be32(section_past_end, 34, 100000);
    CraftLayer empty6000;
    // The layer budget counts canvases, not rectangles: 21 × 6000 × 6000 × 4 bytes is 3.02 GB and
    // refused, while the six layers of the memory test, at 2.88 GB, are within it.
    const std::vector<CraftLayer> many(21, empty6000);
    // The size cases cover the side limit (16385) and the area limit (120,010,000 pixels)
    // separately. A negative layer count stands for its absolute value, so -1000 asks for 1000
    // records. 57 channels is one more than the format allows.
    std::vector<Case> cases = {
        {"25 bytes", short_header, "não é um arquivo PSD"},
        {"signature", signature, "não é um arquivo PSD"},
        {"26 bytes reach the reader", header, truncated},
        {"wide", sized(16385, 1), "PSD grande demais (16385 × 1); o limite é 16384 px por lado"},
        {"area", sized(10000, 12001), "PSD grande demais (10000 × 12001); o limite é 16384 px por lado"},
        {"no width", sized(0, 5), "PSD grande demais (0 × 5); o limite é 16384 px por lado"},
        {"large format", with([](CraftPsd& p) { p.version = 2; }), "PSD em formato grande (PSB) não é suportado"},
        {"version 3", with([](CraftPsd& p) { p.version = 3; }), "PSD inválido: versão 3"},
        {"32 bits", with([](CraftPsd& p) { p.depth = 32; }), "profundidade de cor do PSD não suportada (32 bits)"},
        {"lab", with([](CraftPsd& p) { p.mode = 9; }), "modo de cor do PSD não suportado (9)"},
        {"rgb with two channels", with([](CraftPsd& p) { p.channels = 2; }), "PSD inválido: número de canais (2)"},
        {"57 channels", with([](CraftPsd& p) { p.channels = 57; }), "PSD inválido: número de canais (57)"},
        {"indexed without palette", with([](CraftPsd& p) { p.mode = 2, p.channels = 1; }), "PSD inválido: paleta incompleta"},
        {"bitmap at 8 bits", with([](CraftPsd& p) { p.mode = 0, p.channels = 1; }), "PSD inválido: profundidade 8 no modo 0"},
        {"layer section past the end", section_past_end, truncated},
        {"count past the block", with([](CraftPsd& p) { p.count = -1000; }), truncated},
        {"rectangle upside down", with([](CraftPsd& p) { p.layers[0].bottom = -1; }), bad_layer},
        {"57 layer channels",
         with([](CraftPsd& p) { p.layers[0].channels.resize(57, p.layers[0].channels[0]); }), bad_layer},
        {"blend signature", with([](CraftPsd& p) { p.layers[0].blend_signature = "XXXX"; }), bad_layer},
        {"channel length past the block", with([](CraftPsd& p) { p.layers[0].channels[3].declared_length = 4000; }),
         truncated},
        {"21 full-canvas layers of 6000 × 6000",
         with([&](CraftPsd& p) { p.width = 6000, p.height = 6000, p.layers = many; }),
         "PSD com camadas demais para a memória (21 camadas de 6000 × 6000)"},
        {"no layers, no merged image", with([](CraftPsd& p) { p.layers.clear(); }), "PSD sem dados de imagem"},
        {"no layers, merged image cut",
         with([](CraftPsd& p) { p.layers.clear(), p.merged = std::vector<uint8_t>(20, 0); }), "PSD sem dados de imagem"},
        {"no layers, merged compression unknown",
         with([](CraftPsd& p) { p.layers.clear(), p.merged = concat({{0, 7}, std::vector<uint8_t>(36, 0)}); }),
         "PSD sem dados de imagem"},
    };
    for (const Case& c : cases) {
        auto r = import_psd_layers(c.bytes);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error(), c.error) << c.name;
    }
    // The largest canvas passes the header check.
    auto ok = check_psd_header(sized(16384, 7324));
    ASSERT_TRUE(ok.ok()) << ok.error();
    EXPECT_EQ(ok->width, 16384u);
    EXPECT_EQ(ok->height, 7324u);
}

// Random damage to files of several writers: each read ends in layers of the canvas size
// or an error text, never a crash or a runaway allocation.
TEST(PsdImport, RandomDamageNeverCrashes) {
    std::vector<std::vector<uint8_t>> files;
    {
        PageSnapshot page;
        page.width = 13, page.height = 9;
        page.layers.push_back(pixel_layer("Fundo", test::test_pattern(13, 9), 0, 0));
        page.layers.push_back(pixel_layer("b", test::test_pattern(5, 4), 3, -1, 0.5f, false));
        files.push_back(*write_psd(page, false));
    }
    for (const char* options : {"-depth 8", "-depth 8 -compress RLE", "-depth 16"}) {
        const auto dir = test::temp_dir();
        const auto out = dir / "damage.psd";
        int st = 0;
        test::run("cd " + test::shell_quoted(dir) + " && /usr/bin/convert -size 13x9 gradient:red-blue g.png &&"
                  " /usr/bin/convert g.png \\( g.png -set label A \\) \\( g.png -resize 5x4 -repage +2+3 \\) " +
                      options + " damage.psd 2>&1",
                  &st);
        ASSERT_EQ(st, 0) << options;
        // The bytes are read at once, because the next round writes to the same file name.
        files.push_back(test::read_bytes(out));
    }
    {
        CraftPsd p;
        p.depth = 16;
        p.layers = {rgb_layer(-1, 1, 4, 3, Packing::ZipPredicted, 16), rgb_layer(0, 0, 4, 3, Packing::Rle, 16)};
        files.push_back(test::craft_psd(p));
    }
    uint64_t seed = 0x243F6A8885A308D3ull;
    // A xorshift generator with a fixed start, so a failing round comes back the same in the next
    // run. The state must not start at zero, because it would then stay zero.
    auto next = [&] {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return seed;
    };
    int opened = 0;
    for (const auto& f : files) {
        for (int i = 0; i < 400; ++i) {
            std::vector<uint8_t> b = f;
            // Every fifth copy is also cut at a random length, which may be 0; the loop below
            // tests for an empty buffer because its remainder would otherwise divide by zero.
            if (i % 5 == 0) b.resize(size_t(next() % b.size()));
            const int flips = 1 + int(next() % 4);
            // The XOR value runs from 1 to 255, never 0, so each step really changes its byte.
            for (int k = 0; k < flips && !b.empty(); ++k) b[next() % b.size()] ^= uint8_t(1 + next() % 255);
            auto r = import_psd_layers(b);
            if (!r.ok()) {
                EXPECT_FALSE(r.error().empty());
                continue;
            }
            ++opened;
            for (const Layer& l : r->layers) {
                const PixelBuffer& px = *l.pixels()->pixels;
                // Compared with the size the import reports and not with 13 × 9, since damage to
                // the header can change the canvas.
                EXPECT_EQ(px.width, r->width);
                EXPECT_EQ(px.height, r->height);
                EXPECT_TRUE(px.valid());
            }
        }
    }
    // If every damaged file were refused, the layer checks above would not have run.
    EXPECT_GT(opened, 0);
}

}  // namespace
}  // namespace bw
