/*
 * Builds PNG files byte by byte, with chosen filters, chunk cuts and header fields, and decodes
 * them along two paths: the notebook decoder and the general picture decoder. filtered() makes the
 * raw rows, zlib_of() compresses them and png_file() wraps the stream in chunks with right CRCs,
 * so a case can spoil one level and leave the others valid. decode_notebook_png_fast() must give
 * the exact pixels or nothing, while decode_notebook_image() must match decode_picture() in pixels
 * and in error text.
 */
#include "core/formats/notebook_png_decode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <random>
#include <string>

#include "core/formats/deflate.h"
#include "core/formats/picture_decode.h"
#include "core/formats/png_encoder.h"

namespace bw {
namespace {

// PNG stores integers high byte first: 0x01020304 goes out as 1, 2, 3, 4 whatever the byte order
// of the machine.
void put_be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// The length field counts the data alone, while the CRC runs over type and data; hence the start
// taken after the length, and the + 4.
void add_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_be32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, crc32({out.data() + start, data.size() + 4}));
}

// The three distances are those of a + b - c from a, b and c, with the common terms cancelled.
// Ties go to a, then b, then c, an order PNG fixes: a = 6, b = 12, c = 10 gives 2, 4 and 2, so a
// is chosen.
uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The rows of an RGBA picture, each filtered with filter_of(y), as PNG stores them.
template <class F>
std::vector<uint8_t> filtered(const PixelBuffer& p, F filter_of) {
    const size_t n = size_t{p.width} * 4;
    std::vector<uint8_t> out;
    const std::vector<uint8_t> zeros(n, 0);
    for (uint32_t y = 0; y < p.height; ++y) {
        const int f = filter_of(y);
        out.push_back(uint8_t(f));
        const uint8_t* cur = p.pixel(0, y);
        // The first row has no row above it and is predicted from zeros, as a decoder will do.
        const uint8_t* up = y ? p.pixel(0, y - 1) : zeros.data();
        for (size_t i = 0; i < n; ++i) {
            // Neighbours are the picture's own bytes, not filtered ones, because a decoder has
            // restored them by the time it needs them. The left neighbour is four bytes back, the
            // same channel of the previous pixel, and counts as 0 for the first pixel.
            const uint8_t a = i >= 4 ? cur[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
            // The average is taken in int before narrowing, so 200 and 100 give 150 rather than
            // wrapping.
            const uint8_t pred = f == 1 ? a : f == 2 ? b : f == 3 ? uint8_t((a + b) / 2) : f == 4 ? paeth(a, b, c) : 0;
            // The difference wraps modulo 256: 3 less a prediction of 5 is stored as 254, and
            // adding 5 back gives 3.
            out.push_back(uint8_t(cur[i] - pred));
        }
    }
    return out;
}

std::vector<uint8_t> zlib_of(const std::vector<uint8_t>& raw, int level = 6) {
    // n goes in as the room available, the worst case for this input, and comes back as the bytes
    // written; the resize drops the rest.
    uLongf n = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(n);
    EXPECT_EQ(compress2(out.data(), &n, raw.data(), uLong(raw.size()), level), Z_OK);
    out.resize(n);
    return out;
}

// The defaults describe the shape the fast path takes: 8 bits, colour type 6 (RGBA), not
// interlaced. Nothing ties these fields to the stream, so a case can make them disagree.
struct Header {
    uint32_t w, h;
    uint8_t depth = 8, colour = 6, interlace = 0;
};

// A PNG file: IHDR, the stream cut into IDAT chunks of `piece` bytes (0: one chunk), IEND.
std::vector<uint8_t> png_file(const Header& hd, const std::vector<uint8_t>& stream, size_t piece = 0,
                              const std::vector<std::pair<const char*, std::vector<uint8_t>>>& before_idat = {}) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put_be32(ihdr, hd.w);
    put_be32(ihdr, hd.h);
    ihdr.insert(ihdr.end(), {hd.depth, hd.colour, 0, 0, hd.interlace});
    add_chunk(out, "IHDR", ihdr);
    for (const auto& [type, data] : before_idat) add_chunk(out, type, data);
    if (piece == 0) piece = std::max<size_t>(stream.size(), 1);
    // The last chunk takes what is left. An empty stream writes no IDAT at all, which the "no
    // IDAT" case relies on.
    for (size_t at = 0; at < stream.size(); at += piece)
        add_chunk(out, "IDAT", {stream.begin() + ptrdiff_t(at), stream.begin() + ptrdiff_t(std::min(stream.size(), at + piece))});
    add_chunk(out, "IEND", {});
    return out;
}

// Noise, with flat runs and smooth ramps, so that every branch of every filter is met.
PixelBuffer picture(uint32_t w, uint32_t h, unsigned seed) {
    PixelBuffer p(w, h);
    std::mt19937 rng(seed);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* q = p.pixel(x, y);
            // Blocks of 5 × 3 pixels cycle through noise, ramp and flat colour. With seed 1 the
            // block at the origin has zone 1, a ramp, and the one to its right zone 2, flat.
            const unsigned zone = (x / 5 + y / 3 + seed) % 3;
            for (int c = 0; c < 4; ++c)
                q[c] = zone == 0 ? uint8_t(rng()) : zone == 1 ? uint8_t(x * (c + 1) + y * 3) : uint8_t(200 + c);
        }
    return p;
}

// The notebook path gives what the general decoder gives: the same pixels or the same text.
void expect_same_answer(const std::vector<uint8_t>& png) {
    const Result<PixelBuffer> general = decode_picture(png, "png");
    const Result<PixelBuffer> ours = decode_notebook_image(png);
    // The text shown on a mismatch is the error of the side that failed; the other side has none
    // to give.
    ASSERT_EQ(ours.ok(), general.ok()) << (general ? ours.error() : general.error());
    if (!general) {
        EXPECT_EQ(ours.error(), general.error());
        return;
    }
    EXPECT_EQ(ours->width, general->width);
    EXPECT_EQ(ours->height, general->height);
    EXPECT_TRUE(ours->data == general->data);
}

TEST(NotebookPngDecode, SamePixelsAsTheGeneralDecoderForEveryFilterAndSize) {
    const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 3}, {3, 7}, {4, 4}, {5, 6},
                                                   {17, 9}, {33, 12}, {64, 5}, {257, 3}};
    unsigned seed = 1;
    for (const auto& [w, h] : sizes) {
        const PixelBuffer p = picture(w, h, seed++);
        // Each filter on every row, then the five in turn row by row.
        for (int f = 0; f <= 5; ++f) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " filter " + std::to_string(f));
            // f = 5 stands for the mix: row y gets filter y % 5, so a row follows one with another
            // filter. Pictures of fewer than five rows meet only the first filters in that mix.
            const auto raw = filtered(p, [f](uint32_t y) { return f < 5 ? f : int(y % 5); });
            // Chunks of 7 bytes make the compressed stream run across many IDAT borders; 0 keeps
            // it in one.
            for (size_t piece : {size_t{0}, size_t{7}}) {
                const auto png = png_file({w, h}, zlib_of(raw), piece);
                for (PngUnfilter u : {PngUnfilter::Vector, PngUnfilter::Scalar}) {
                    const std::optional<PixelBuffer> fast = decode_notebook_png_fast(png, u);
                    ASSERT_TRUE(fast);
                    EXPECT_TRUE(fast->data == p.data);
                }
                expect_same_answer(png);
            }
        }
    }
}

TEST(NotebookPngDecode, FullSizeLayersOfOurEncoder) {
    // A 4096 × 4096 layer as notebooks store it, and one of noise, whose rows are stored.
    PixelBuffer painted(4096, 4096);
    for (uint32_t y = 0; y < painted.height; ++y)
        for (uint32_t x = 0; x < painted.width; ++x) {
            uint8_t* q = painted.pixel(x, y);
            const bool inside = (x / 300 + y / 200) % 3 == 0;
            // Colour varies under zero alpha too, so the comparison of raw bytes also shows that
            // the colour of transparent pixels survives.
            q[0] = uint8_t(x / 16), q[1] = uint8_t(y / 16), q[2] = uint8_t((x ^ y) & 0xF0), q[3] = inside ? 255 : 0;
        }
    const PixelBuffer noise = picture(1500, 1100, 9);
    // The cast gives both list elements one type; with PixelBuffer* beside const PixelBuffer* the
    // loop's list would not compile.
    for (const PixelBuffer* p : {static_cast<const PixelBuffer*>(&painted), &noise}) {
        const auto png = encode_png(view_of(*p));
        ASSERT_TRUE(png);
        const std::optional<PixelBuffer> fast = decode_notebook_png_fast(*png);
        ASSERT_TRUE(fast);
        EXPECT_TRUE(fast->data == p->data);
        EXPECT_TRUE(decode_notebook_png_fast(*png, PngUnfilter::Scalar)->data == p->data);
        expect_same_answer(*png);
    }
}

TEST(NotebookPngDecode, DamagedFilesGetTheGeneralDecodersAnswer) {
    const PixelBuffer p = picture(23, 11, 4);
    const auto raw = filtered(p, [](uint32_t y) { return int(y % 5); });
    const auto stream = zlib_of(raw);
    const auto good = png_file({23, 11}, stream, 40);
    // The undamaged file must pass the fast path first, or the refusals below would prove nothing.
    ASSERT_TRUE(decode_notebook_png_fast(good));

    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    // The signature ends at 8 and IHDR at 33. IEND takes 12 bytes, so a cut of 13 also takes the
    // last CRC byte of the final IDAT.
    for (size_t cut : {size_t{0}, size_t{7}, size_t{8}, size_t{20}, size_t{33}, good.size() / 2, good.size() - 13,
                       good.size() - 1})
        cases.emplace_back("cut at " + std::to_string(cut), std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(cut)));
    // In order: the type of IHDR, its height, its CRC, data of the first IDAT, the middle of the
    // file and the CRC of IEND.
    for (size_t at : {size_t{12}, size_t{20}, size_t{30}, size_t{50}, good.size() / 2, good.size() - 3}) {
        auto bad = good;
        bad[at] ^= 0x10;
        cases.emplace_back("byte flipped at " + std::to_string(at), bad);
    }
    // Sizes that do not match the data, with every CRC right.
    for (const auto& [w, h] : {std::pair<uint32_t, uint32_t>{22, 11}, {24, 11}, {23, 10}, {23, 12}, {0, 11}, {23, 0}})
        cases.emplace_back("header " + std::to_string(w) + "x" + std::to_string(h), png_file({w, h}, stream));
    // One row of 16385 pixels with its filter byte, so the data fits the header and the size alone
    // is at issue.
    cases.emplace_back("over the size limit", png_file({16385, 1}, zlib_of(std::vector<uint8_t>(16385 * 4 + 1, 0))));
    // The data one byte short and one byte long.
    cases.emplace_back("short data", png_file({23, 11}, zlib_of({raw.begin(), raw.end() - 1})));
    auto longer = raw;
    longer.push_back(0);
    cases.emplace_back("long data", png_file({23, 11}, zlib_of(longer)));
    // A filter byte out of range, and a wrong Adler-32 behind a valid deflate stream.
    auto bad_filter = raw;
    // A row takes 23 * 4 + 1 = 93 bytes, so this is the filter byte of row 5, at 465.
    bad_filter[(23 * 4 + 1) * 5] = 5;
    cases.emplace_back("filter 5", png_file({23, 11}, zlib_of(bad_filter)));
    auto bad_adler = stream;
    // A zlib stream ends with its Adler-32, so only the checksum changes here.
    bad_adler.back() ^= 1;
    cases.emplace_back("adler", png_file({23, 11}, bad_adler));
    cases.emplace_back("no IDAT", png_file({23, 11}, {}));
    auto trailing = good;
    trailing.push_back(0);
    cases.emplace_back("bytes after IEND", trailing);
    auto tail = stream;
    // The extra bytes lie inside the IDAT, under a right CRC, after the zlib stream has ended.
    tail.insert(tail.end(), {1, 2, 3});
    cases.emplace_back("bytes after the stream", png_file({23, 11}, tail));

    for (const auto& [name, png] : cases) {
        SCOPED_TRACE(name);
        // The fast path gives no reason for a refusal; the error text is checked through
        // decode_notebook_image().
        EXPECT_FALSE(decode_notebook_png_fast(png));
        expect_same_answer(png);
    }
}

// Apart from the GIF bytes, these are PNG shapes the fast path hands over rather than decodes. For
// "16 bits", 3 pixels of 8 bytes fill the same 24-byte row as 6 pixels of 4, so the same stream
// fits that header.
TEST(NotebookPngDecode, OtherShapesGoToTheGeneralDecoder) {
    const PixelBuffer p = picture(6, 5, 2);
    const auto rgba = zlib_of(filtered(p, [](uint32_t) { return 1; }));
    std::vector<uint8_t> rgb_raw;
    for (uint32_t y = 0; y < 5; ++y) {
        rgb_raw.push_back(0);
        for (uint32_t x = 0; x < 6; ++x) rgb_raw.insert(rgb_raw.end(), p.pixel(x, y), p.pixel(x, y) + 3);
    }
    // A tEXt chunk holds a keyword, a zero byte and the text.
    std::vector<uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x'};
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"RGB", png_file({6, 5, 8, 2}, zlib_of(rgb_raw))},
        {"16 bits", png_file({3, 5, 16, 6}, rgba)},
        {"interlaced", png_file({6, 5, 8, 6, 1}, rgba)},
        {"text chunk", png_file({6, 5}, rgba, 0, {{"tEXt", text}})},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
    };
    for (const auto& [name, png] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(decode_notebook_png_fast(png));
        expect_same_answer(png);
    }
    // cases[3] is the text chunk file, so the order of the list matters. Its pixels must still
    // come out right through the general decoder.
    EXPECT_TRUE(decode_notebook_image(cases[3].second)->data == p.data);
}

}  // namespace
}  // namespace bw
