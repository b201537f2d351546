/*
 * Checks the PSD bytes that write_psd produces by reading them back with its own parser and, in
 * some tests, with ImageMagick's tools. parse() walks the file once from front to back through a
 * single Reader position, so its calls must follow the file's field order exactly; one misplaced
 * read shifts everything after it. It checks fixed values and declared lengths as it goes and
 * returns the variable parts in ParsedPsd for the tests to compare. small_page() supplies the page
 * for the layout and streaming tests.
 */
#include "core/formats/psd_writer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/numeric.h"
#include "core/render/shape_render.h"
#include "outside_tools.h"
#include "render/test_layers.h"
#include "test_pictures.h"

namespace bw {
namespace {

using bw::testing::filled_layer;
using bw::testing::shape_layer;

// A cursor over bytes owned by the caller, which must outlive it because b is a reference. Each
// read moves p past what it took, and multi-byte numbers are big-endian: 0x03 0xED reads as 1005.
struct Reader {
    const std::vector<uint8_t>& b;
    size_t p = 0;
    uint8_t u8() { return b.at(p++); }
    uint16_t u16() {
        const uint16_t v = uint16_t(b.at(p) << 8 | b.at(p + 1));
        p += 2;
        return v;
    }
    uint32_t u32() {
        // The high half is read in its own statement because the operands of | have no fixed
        // evaluation order; two u16() calls in one expression could swap the halves.
        const uint32_t v = uint32_t(u16()) << 16;
        return v | u16();
    }
    std::string text(size_t n) {
        std::string s(b.begin() + long(p), b.begin() + long(p + n));
        p += n;
        return s;
    }
};

struct ParsedLayer {
    int32_t top, left, bottom, right;
    uint32_t channel_length[4];
    uint8_t opacity, flags;
    std::string pascal;
    std::u16string unicode;
    std::vector<uint8_t> planes[4];
};

struct ParsedPsd {
    uint32_t width = 0, height = 0, resources = 0;
    std::vector<uint8_t> resource_bytes;
    // Signed as in the file: the magnitude is the number of layers, and a negative sign marks the
    // merged image's fourth channel as transparency.
    int16_t count = 0;
    std::vector<ParsedLayer> layers;
    std::vector<uint8_t> merged[4];
};

// Reads every field back, checking the lengths the file declares as it goes.
ParsedPsd parse(const std::vector<uint8_t>& b) {
    ParsedPsd out;
    Reader r{b};
    EXPECT_EQ(r.text(4), "8BPS");
    EXPECT_EQ(r.u16(), 1);
    EXPECT_EQ(r.text(6), std::string(6, '\0'));
    EXPECT_EQ(r.u16(), 4);
    out.height = r.u32();
    out.width = r.u32();
    EXPECT_EQ(r.u16(), 8);
    EXPECT_EQ(r.u16(), 3);
    EXPECT_EQ(r.u32(), 0u);
    out.resources = r.u32();
    out.resource_bytes.assign(b.begin() + long(r.p), b.begin() + long(r.p + out.resources));
    r.p += out.resources;
    const uint32_t section = r.u32();
    const uint32_t info = r.u32();
    // The section covers the info block plus two four-byte fields, the info length itself and the
    // global mask length read further down, which gives info + 8 even when info is 0.
    EXPECT_EQ(section, info + 8);
    const size_t info_start = r.p;
    // With an empty info block there is no count field at all; reading one would eat half of the
    // mask length that follows.
    out.count = info ? int16_t(r.u16()) : 0;
    const size_t n = size_t(out.count < 0 ? -out.count : out.count);
    for (size_t i = 0; i < n; ++i) {
        ParsedLayer l;
        l.top = int32_t(r.u32()), l.left = int32_t(r.u32()), l.bottom = int32_t(r.u32()), l.right = int32_t(r.u32());
        EXPECT_EQ(r.u16(), 4);
        const uint16_t ids[4] = {0, 1, 2, 0xFFFF};
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(r.u16(), ids[c]);
            l.channel_length[c] = r.u32();
        }
        EXPECT_EQ(r.text(8), "8BIMnorm");
        l.opacity = r.u8();
        EXPECT_EQ(r.u8(), 0);
        l.flags = r.u8();
        EXPECT_EQ(r.u8(), 0);
        const uint32_t extra = r.u32();
        const size_t extra_start = r.p;
        EXPECT_EQ(r.u32(), 0u);
        EXPECT_EQ(r.u32(), 0u);
        // The name is a length byte plus text, zero-padded to a multiple of four counted from
        // after the two empty length fields: "Fundo" takes 1 + 5 = 6 bytes and two of padding.
        const uint8_t k = r.u8();
        l.pascal = r.text(k);
        while ((r.p - extra_start - 8) % 4) EXPECT_EQ(r.u8(), 0);
        EXPECT_EQ(r.text(8), "8BIMluni");
        const uint32_t u = r.u32();
        EXPECT_EQ(u % 4, 0u);
        const size_t u_start = r.p;
        const uint32_t m = r.u32();
        for (uint32_t j = 0; j < m; ++j) l.unicode.push_back(char16_t(r.u16()));
        // Rounds the four-byte character count plus two bytes per UTF-16 unit up to a multiple of
        // four. For "Fundo", 4 + 10 = 14 becomes 17 - 17 % 4 = 16.
        EXPECT_EQ(4 + 2 * m + 3 - (4 + 2 * m + 3) % 4, u);
        r.p = u_start + u;
        EXPECT_EQ(r.p - extra_start, extra);
        out.layers.push_back(l);
    }
    // Pixel data follows only after all layer records, in the same layer order, so the planes need
    // a second pass that uses the rectangles from the first.
    for (auto& l : out.layers) {
        const size_t plane = size_t(l.right - l.left) * size_t(l.bottom - l.top);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(l.channel_length[c], plane + 2);
            EXPECT_EQ(r.u16(), 0);
            l.planes[c].assign(b.begin() + long(r.p), b.begin() + long(r.p + plane));
            r.p += plane;
        }
    }
    if ((r.p - info_start) % 2) {
        EXPECT_EQ(r.u8(), 0);
    }
    EXPECT_EQ(r.p - info_start, info);
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.u16(), 0);
    const size_t plane = size_t(out.width) * out.height;
    for (auto& m : out.merged) {
        m.assign(b.begin() + long(r.p), b.begin() + long(r.p + plane));
        r.p += plane;
    }
    EXPECT_EQ(r.p, b.size()) << "nothing may follow the merged image";
    return out;
}

std::vector<uint8_t> plane_of(const PixelBuffer& p, int c, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h) {
    std::vector<uint8_t> out;
    for (uint32_t y = y0; y < y0 + h; ++y)
        for (uint32_t x = x0; x < x0 + w; ++x) out.push_back(p.pixel(x, y)[c]);
    return out;
}

// An 8 × 6 page: an opaque background, a hidden half-opaque layer reaching past the page
// with a non-ASCII name, a transparent layer and a filled rectangle shape.
PageSnapshot small_page() {
    PageSnapshot page;
    page.width = 8, page.height = 6;
    page.layers.push_back(filled_layer(1, 8, 6, {200, 10, 10, 255}));
    page.layers[0].name = "Fundo";
    PixelBuffer marks(4, 4);
    marks.pixel(1, 0)[0] = 90, marks.pixel(1, 0)[3] = 255;
    marks.pixel(2, 1)[1] = 77, marks.pixel(2, 1)[3] = 100;  // translucent
    marks.pixel(3, 3)[2] = 200, marks.pixel(3, 3)[3] = 255;  // outside the page
    Layer traco;
    traco.id = 2;
    traco.name = "Traço ç";
    traco.content = PixelContent{SharedPixels(std::move(marks)), std::nullopt, std::nullopt, 5, 4};
    traco.visible = false;
    traco.opacity = 0.5f;
    page.layers.push_back(traco);
    page.layers.push_back(filled_layer(3, 3, 3, {50, 50, 50, 0}, 1, 1));
    page.layers[2].opacity = -1.0f;
    ShapeObject rect;
    rect.tool = Tool::Rectangle;
    rect.a = {1, 1};
    rect.b = {4, 3};
    rect.style.fill = FillKind::Solid;
    rect.style.fill_color = {0, 0, 255, 255};
    rect.style.width = 1;
    page.layers.push_back(shape_layer(4, rect));
    page.layers[3].name = "Retângulo 1";
    page.layers[3].opacity = 1.7f;
    return page;
}

TEST(PsdWriter, LayoutOfRecordsChannelsAndMergedImage) {
    const PageSnapshot page = small_page();
    auto bytes = write_psd(page, false);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const ParsedPsd psd = parse(*bytes);
    EXPECT_EQ(psd.width, 8u);
    EXPECT_EQ(psd.height, 6u);
    EXPECT_EQ(psd.resources, 0u);
    EXPECT_EQ(psd.count, -4);
    ASSERT_EQ(psd.layers.size(), 4u);

    const ParsedLayer& fundo = psd.layers[0];
    EXPECT_EQ((std::vector<int32_t>{fundo.top, fundo.left, fundo.bottom, fundo.right}), (std::vector<int32_t>{0, 0, 6, 8}));
    EXPECT_EQ(fundo.pascal, "Fundo");
    EXPECT_EQ(fundo.unicode, u"Fundo");
    EXPECT_EQ(fundo.opacity, 255);
    EXPECT_EQ(fundo.flags, 8);
    EXPECT_EQ(fundo.planes[0], std::vector<uint8_t>(48, 200));
    EXPECT_EQ(fundo.planes[3], std::vector<uint8_t>(48, 255));

    // Cut to the page, then to its pixels: (6, 4)..(7, 5); the pixel at (8, 7) is off the page.
    const ParsedLayer& traco = psd.layers[1];
    EXPECT_EQ((std::vector<int32_t>{traco.top, traco.left, traco.bottom, traco.right}), (std::vector<int32_t>{4, 6, 6, 8}));
    // The Pascal name is ASCII with one underscore per character, not per UTF-8 byte: ç takes two
    // bytes but gives a single _. The full name survives in the Unicode block.
    EXPECT_EQ(traco.pascal, "Tra_o _");
    EXPECT_EQ(traco.unicode, u"Traço ç");
    EXPECT_EQ(traco.opacity, 128);  // 127.5 rounds away from zero
    // Bit value 2 marks a hidden layer, so the 8 of a visible one becomes 8 + 2 = 10.
    EXPECT_EQ(traco.flags, 10);
    EXPECT_EQ(traco.planes[0], (std::vector<uint8_t>{90, 0, 0, 0}));
    EXPECT_EQ(traco.planes[3], (std::vector<uint8_t>{255, 0, 0, 100}));
    // The translucent green goes through premultiplying and back.
    EXPECT_EQ(traco.planes[1][3], unpremultiply_channel(premultiply_floor(77, 100), 100));

    const ParsedLayer& empty = psd.layers[2];
    // With no visible pixel the box collapses to zeros, and each channel is left with its
    // compression word only.
    EXPECT_EQ((std::vector<int32_t>{empty.top, empty.left, empty.bottom, empty.right}), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(empty.opacity, 0);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(empty.channel_length[c], 2u);

    const ParsedLayer& shape = psd.layers[3];
    EXPECT_EQ(shape.opacity, 255);
    EXPECT_EQ(shape.unicode, u"Retângulo 1");
    const auto rendered = render_object(*page.layers[3].shape(), 8, 6);
    ASSERT_TRUE(rendered);
    EXPECT_GE(shape.left, rendered->left);
    EXPECT_GE(shape.top, rendered->top);
    EXPECT_GT(shape.right, shape.left);

    const auto merged = composite_page(page);
    ASSERT_TRUE(merged);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(psd.merged[c], plane_of(*merged, c, 0, 0, 8, 6)) << "plane " << c;
}

TEST(PsdWriter, NotebookDeclares150PixelsPerInch) {
    PageSnapshot page;
    page.width = 3, page.height = 2;
    page.layers.push_back(filled_layer(1, 3, 2, {1, 2, 3, 255}));
    auto bytes = write_psd(page, true);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const ParsedPsd psd = parse(*bytes);
    EXPECT_EQ(psd.count, -1);
    // The length byte 16 counts what follows it. Each axis holds 0x0096 = 150 in the upper half of
    // a 32-bit fixed-point number, so the lower half is zero.
    const std::vector<uint8_t> want = {'8', 'B', 'I', 'M', 0x03, 0xED, 0, 0, 0, 0, 0, 16, 0x00, 0x96, 0, 0,
                                       0,   1,   0,   1,   0x00, 0x96, 0, 0, 0, 1, 0, 1};
    EXPECT_EQ(psd.resource_bytes, want);
    int st = 0;
    const auto path = test::temp_dir() / "notebook.psd";
    test::write_bytes(path, *bytes);
    // identify prints one line per image in the file; the first eight characters are the first
    // image's line including its newline.
    EXPECT_EQ(test::run("/usr/bin/identify -format '%x %y\\n' " + test::shell_quoted(path), &st).substr(0, 8), "150 150\n");
}

TEST(PsdWriter, StreamedInPiecesWithTheSameBytes) {
    PageSnapshot page = small_page();
    const std::vector<uint8_t> whole = *write_psd(page, true);
    std::vector<uint8_t> joined;
    Status s = write_psd(page, true, [&](std::span<const uint8_t> b) -> Status {
        joined.insert(joined.end(), b.begin(), b.end());
        return {};
    });
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(joined, whole);

    // A large file arrives in several pieces; a sink that fails stops the writer with its text.
    PageSnapshot big;
    big.width = big.height = 4096;
    big.layers.push_back(filled_layer(1, 4096, 4096, {9, 8, 7, 255}));
    size_t pieces = 0, bytes = 0;
    s = write_psd(big, false, [&](std::span<const uint8_t> b) -> Status {
        ++pieces;
        bytes += b.size();
        // No piece may exceed 32 MiB, 33554432 bytes. This file has 134217896, so at least five
        // pieces arrive.
        EXPECT_LE(b.size(), size_t(32) << 20);
        return {};
    });
    ASSERT_TRUE(s.ok());
    EXPECT_GT(pieces, 1u);
    // Header 34, section lengths 8, count 2, the record of "Camada 1" 58 + 52, its channels,
    // the global mask length 4 and the merged image.
    EXPECT_EQ(bytes, 34u + 8 + 2 + 110 + 4 * (2 + 4096u * 4096) + 4 + 2 + 4 * 4096u * 4096);
    pieces = 0;
    s = write_psd(big, false, [&](std::span<const uint8_t>) -> Status {
        // Succeeds on the first call and fails on the second; the count staying at 2 proves that
        // the sink is not called again after an error.
        return ++pieces == 2 ? Status(fail("disco cheio")) : Status();
    });
    EXPECT_EQ(s.error(), "disco cheio");
    EXPECT_EQ(pieces, 2u);
}

// A page without layers has an empty layer info block, the form readers accept (they refuse
// a block that holds only a count of zero).
TEST(PsdWriter, PageWithoutLayers) {
    PageSnapshot page;
    page.width = 3, page.height = 2;
    auto bytes = write_psd(page, false);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const ParsedPsd psd = parse(*bytes);
    EXPECT_TRUE(psd.layers.empty());
    // The header, then the four-byte lengths for colour data, resources, section, info and mask,
    // the compression word and 3 × 2 × 4 merged samples.
    EXPECT_EQ(bytes->size(), 26u + 4 + 4 + 4 + 4 + 4 + 2 + 24);
    const auto path = test::temp_dir() / "empty.psd";
    test::write_bytes(path, *bytes);
    const PixelBuffer back = test::magick_rgba(path);
    EXPECT_EQ(back.width, 3u);
    EXPECT_EQ(back.height, 2u);
}

TEST(PsdWriter, RefusesWhatTheFormatCannotHold) {
    PageSnapshot page;
    for (auto [w, h] : {std::pair{0u, 5u}, {5u, 0u}, {30001u, 1u}, {1u, 30001u}}) {
        page.width = w, page.height = h;
        EXPECT_EQ(write_psd(page, false).error(), "tamanho de imagem inválido para PSD");
    }
    // A valid size again, so that the layer count is what gets refused: 32768 is one more than a
    // signed 16-bit count can hold as a positive number.
    page.width = page.height = 1;
    page.layers.resize(32768);
    EXPECT_EQ(write_psd(page, false).error(), "camadas demais para o formato PSD");

    // 64 hidden opaque layers of 4096 × 4096 sharing one buffer need more than 4 GB.
    page.width = page.height = 4096;
    // Four channels of 4096 × 4096 are 67108864 bytes per layer; times 64 is exactly 2^32, one
    // more than a 32-bit length can state, before any record is counted.
    page.layers.assign(64, filled_layer(1, 4096, 4096, {1, 2, 3, 255}));
    for (auto& l : page.layers) l.visible = false;
    EXPECT_EQ(write_psd(page, false).error(), "camadas grandes demais para o formato PSD");
}

// ImageMagick reads the layers back with their names, offsets and pixels.
TEST(PsdWriter, ReadBackByImageMagick) {
    PageSnapshot page;
    page.width = 40, page.height = 30;
    page.layers.push_back(filled_layer(1, 40, 30, {250, 250, 240, 255}));
    page.layers[0].name = "Fundo";
    Layer art;
    art.id = 2;
    art.name = "Desenho";
    art.content = PixelContent{SharedPixels(test::test_pattern(13, 9, false)), std::nullopt, std::nullopt, 20, 15};
    page.layers.push_back(art);
    auto bytes = write_psd(page, false);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const auto path = test::temp_dir() / "layers.psd";
    test::write_bytes(path, *bytes);
    int st = 0;
    const std::string frames =
        test::run("/usr/bin/identify -format '%l|%w %h %X %Y\\n' " + test::shell_quoted(path), &st);
    EXPECT_EQ(st, 0);
    // The merged image comes first with an empty label, then the layers from the bottom up; index
    // 2 below is therefore "Desenho".
    EXPECT_EQ(frames, "|40 30 +0 +0\nFundo|40 30 +0 +0\nDesenho|13 9 +20 +15\n");
    EXPECT_TRUE(test::same_pixels(test::magick_rgba(path, "", 2), test::test_pattern(13, 9, false)));
    EXPECT_TRUE(test::same_pixels(test::magick_rgba(path), *composite_page(page)));
}

}  // namespace
}  // namespace bw
