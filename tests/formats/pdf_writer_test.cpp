/*
 * Checks the bytes of the written PDF, the zlib streams inside it, and what outside programs make
 * of the finished file. The first tests search the file as text and follow its cross-reference
 * table, the middle ones inflate streams with plain zlib, and the last needs qpdf, pdfinfo and
 * pdftoppm. Object numbers are fixed throughout: 5 holds the colours and 6 the soft mask, which is
 * there only when the picture has transparency.
 */
#include "core/formats/pdf_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <locale>
#include <sstream>

#include "core/formats/png_codec.h"
#include "core/formats/zlib_stream.h"
#include "outside_tools.h"
#include "test_pictures.h"

namespace bw {
namespace {

// Copies byte for byte, zeros included, so a position in the string is also an offset in the file.
std::string as_text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Alpha must be 255 in all pixels here: one test expects no soft mask, and another expects 255 in
// every mask sample but the one it changes.
PixelBuffer opaque(uint32_t w, uint32_t h) { return test::test_pattern(w, h, false); }

// The bytes between "stream\n" and "\nendstream" of object n.
std::vector<uint8_t> stream_of(const std::string& pdf, int n) {
    const size_t obj = pdf.find(std::to_string(n) + " 0 obj\n");
    // The 7 is the length of "stream\n"; the search starts at the object header, so streams of
    // earlier objects are passed over.
    const size_t start = pdf.find("stream\n", obj) + 7;
    const size_t end = pdf.find("\nendstream", start);
    return std::vector<uint8_t>(pdf.begin() + long(start), pdf.begin() + long(end));
}

std::vector<uint8_t> inflate_all(const std::vector<uint8_t>& z, size_t size) {
    // One spare byte shows a stream that holds more than expected: the result is then longer than
    // the wanted data or zlib reports an error. It also gives zlib a real buffer when the size is
    // 0.
    std::vector<uint8_t> out(size + 1);
    uLongf n = uLongf(out.size());
    EXPECT_EQ(uncompress(out.data(), &n, z.data(), uLong(z.size())), Z_OK);
    out.resize(n);
    return out;
}

// Every object offset and startxref checked against the bytes.
void expect_consistent_xref(const std::string& pdf, int objects) {
    // The newline in front keeps the search from stopping at "startxref". The check must come
    // before the next line, where adding 1 to npos would give 0.
    ASSERT_NE(pdf.rfind("\nxref\n"), std::string::npos);
    const size_t xref = pdf.rfind("\nxref\n") + 1;
    const std::string tail = pdf.substr(pdf.rfind("startxref\n") + 10);
    EXPECT_EQ(tail, std::to_string(xref) + "\n%%EOF\n");
    const std::string head = "xref\n0 " + std::to_string(objects + 1) + "\n0000000000 65535 f \n";
    ASSERT_EQ(pdf.substr(xref, head.size()), head);
    for (int n = 1; n <= objects; ++n) {
        // Entries are exactly 20 bytes: ten digits of offset, then " 00000 n \n". The entry of
        // object 0 is part of the head, so object 1 starts right after it.
        const std::string entry = pdf.substr(xref + head.size() + size_t(n - 1) * 20, 20);
        EXPECT_EQ(entry.substr(10), " 00000 n \n");
        const size_t off = std::stoul(entry.substr(0, 10));
        // The 7 counts the characters of " 0 obj\n" that follow the number.
        EXPECT_EQ(pdf.substr(off, std::to_string(n).size() + 7), std::to_string(n) + " 0 obj\n") << "object " << n;
    }
    EXPECT_NE(pdf.find("trailer\n<< /Size " + std::to_string(objects + 1) + " /Root 1 0 R >>\nstartxref\n"),
              std::string::npos);
}

TEST(PdfWriter, OpaquePictureGivesFiveObjects) {
    auto bytes = write_pdf(opaque(3, 2));
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const std::string pdf = as_text(*bytes);
    // Nine bytes of version line and six of binary comment make 15, which is where object 1 must
    // start; its text is 49 bytes long.
    EXPECT_EQ(pdf.substr(0, 15), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    EXPECT_EQ(pdf.substr(15, 49), "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    EXPECT_NE(pdf.find("2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"), std::string::npos);
    EXPECT_NE(pdf.find("3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2.25 1.50] /Resources << /XObject << "
                       "/Im0 5 0 R >> >> /Contents 4 0 R >>\nendobj\n"),
              std::string::npos);
    // The drawing commands are 32 characters, the declared length. They stretch the unit square of
    // the image to 3 × 0.75 = 2.25 by 2 × 0.75 = 1.50 points.
    EXPECT_NE(pdf.find("4 0 obj\n<< /Length 32 >>\nstream\nq 2.25 0 0 1.50 0 0 cm /Im0 Do Q\nendstream\nendobj\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("5 0 obj\n<< /Type /XObject /Subtype /Image /Width 3 /Height 2 /ColorSpace /DeviceRGB "
                       "/BitsPerComponent 8 /Filter /FlateDecode /Length "),
              std::string::npos);
    EXPECT_EQ(pdf.find("/SMask"), std::string::npos);
    EXPECT_EQ(pdf.find("6 0 obj"), std::string::npos);
    expect_consistent_xref(pdf, 5);
    EXPECT_EQ(write_pdf(PixelBuffer()).error(), "imagem vazia");
    EXPECT_EQ(write_pdf(PixelBuffer(0, 4)).error(), "imagem vazia");
}

TEST(PdfWriter, OneTranslucentPixelAddsTheSoftMask) {
    PixelBuffer pic = opaque(4, 3);
    // One step below opaque is the smallest change that must bring in the mask. Pixel 2,1 of a
    // picture 4 wide is sample 1 × 4 + 2 = 6.
    pic.pixel(2, 1)[3] = 254;
    const std::string pdf = as_text(*write_pdf(pic));
    const std::vector<uint8_t> rgb = stream_of(pdf, 5);
    EXPECT_NE(pdf.find("/Length " + std::to_string(rgb.size()) + " /SMask 6 0 R >>"), std::string::npos);
    EXPECT_NE(pdf.find("6 0 obj\n<< /Type /XObject /Subtype /Image /Width 4 /Height 3 /ColorSpace /DeviceGray "
                       "/BitsPerComponent 8 /Filter /FlateDecode /Length " +
                       std::to_string(stream_of(pdf, 6).size()) + " >>\nstream\n"),
              std::string::npos);
    expect_consistent_xref(pdf, 6);
    std::vector<uint8_t> want_alpha(12, 255);
    want_alpha[6] = 254;
    EXPECT_EQ(inflate_all(stream_of(pdf, 6), 12), want_alpha);
}

TEST(PdfWriter, PageSizeIsThreeQuartersOfThePixels) {
    // Under a locale whose decimal mark is a comma, the numbers keep their point.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes ownership of the facet, so nothing deletes it here. Streams take the global
    // locale when they are constructed, so the change must come before the writer runs.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new Comma));
    std::ostringstream probe;
    probe << 1.5;
    EXPECT_EQ(probe.str(), "1,5") << "the comma locale is in force";
    struct Case {
        uint32_t w, h;
        const char* box;
    } cases[] = {{1920, 1080, "[0 0 1440.00 810.00]"}, {1, 1, "[0 0 0.75 0.75]"}, {7, 3, "[0 0 5.25 2.25]"}};
    for (const auto& c : cases) {
        const std::string pdf = as_text(*write_pdf(PixelBuffer(c.w, c.h)));
        EXPECT_NE(pdf.find(std::string("/MediaBox ") + c.box), std::string::npos) << c.box;
    }
    // The global locale is shared by the whole process and must be put back. The checks above are
    // EXPECT, which does not leave the test early and skip this.
    std::locale::global(before);
    const std::string big = as_text(*write_pdf(PixelBuffer(1920, 1080)));
    EXPECT_NE(big.find("q 1440.00 0 0 810.00 0 0 cm /Im0 Do Q"), std::string::npos);
}

// Inputs around the piece size all come back whole through an ordinary inflater.
TEST(PdfWriter, ParallelZlibStreamsInflate) {
    for (size_t size : {size_t(0), size_t(1), size_t(1000), (size_t(1) << 20) - 1, size_t(1) << 20,
                        (size_t(1) << 20) + 1, (size_t(3) << 20) + 12345}) {
        std::vector<uint8_t> data(size);
        // A fixed seed gives the same data on each run. One block of 64 bytes in seven is noise
        // and the rest counts up to 250 and restarts, so the data shrinks but not to nothing.
        uint32_t s = 12345;
        for (size_t i = 0; i < size; ++i) {
            s = s * 1103515245u + 12345u;
            data[i] = uint8_t((i / 64) % 7 == 0 ? (s >> 24) : (i % 251));  // some repetition, some noise
        }
        // The callback fills any range it is asked for straight from the data and changes nothing
        // else, so the order of the calls does not matter.
        auto z = zlib_compress(size, [&](size_t off, size_t n, uint8_t* d) { std::copy_n(data.data() + off, n, d); }, 6);
        ASSERT_TRUE(z.ok());
        // A zlib header read as a big-endian number must be a multiple of 31, as in 0x789C = 30876
        // = 31 × 996.
        EXPECT_EQ(((*z)[0] << 8 | (*z)[1]) % 31, 0);
        EXPECT_EQ(inflate_all(*z, size), data) << size;
        // Tiny inputs can grow, because the header and checksum outweigh them, so the ratio is
        // asked of the large ones only.
        if (size > 100000) {
            EXPECT_LT(z->size(), size * 3 / 4) << "pieces are compressed";
        }
    }
}

// qpdf finds the file sound, pdfinfo reads the page size and pdftoppm draws the picture over
// white, as the soft mask asks.
TEST(PdfWriter, ReadBackByOutsideTools) {
    // Colour and alpha constant over 8 × 8 blocks: the renderer smooths the soft mask across
    // block edges, so only block interiors are compared.
    PixelBuffer pic(800, 600);
    static constexpr uint8_t kAlpha[4] = {255, 0, 128, 64};
    for (uint32_t y = 0; y < 600; ++y)
        for (uint32_t x = 0; x < 800; ++x) {
            uint8_t* p = pic.pixel(x, y);
            p[0] = uint8_t(x / 8 * 5), p[1] = uint8_t(y / 8 * 3), p[2] = uint8_t((x / 8 + y / 8) * 7);
            // Alpha changes from block to block: the first row of blocks runs 255, 0, 128, 64 and
            // the next starts at 128.
            p[3] = kAlpha[(x / 8 + 2 * (y / 8)) % 4];
        }
    auto bytes = write_pdf(pic);
    ASSERT_TRUE(bytes.ok());
    const std::string pdf = as_text(*bytes);
    EXPECT_EQ(inflate_all(stream_of(pdf, 5), 800 * 600 * 3).size(), 800u * 600 * 3);  // over one piece
    const auto path = test::temp_dir() / "page.pdf";
    test::write_bytes(path, *bytes);
    int st = 0;
    const std::string check = test::run("qpdf --check " + test::shell_quoted(path) + " 2>&1", &st);
    EXPECT_EQ(st, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    const std::string info = test::run("pdfinfo " + test::shell_quoted(path) + " 2>&1", &st);
    EXPECT_NE(info.find("Page size:       600 x 450 pts"), std::string::npos) << info;
    const auto png = test::temp_dir() / "page";
    // At 96 pixels per inch the 600 × 450 points become 800 × 600 again, so drawn and source
    // pixels match one to one. With -singlefile the name gets ".png" and no page number.
    test::run("pdftoppm -r 96 -png -singlefile " + test::shell_quoted(path) + " " + test::shell_quoted(png), &st);
    ASSERT_EQ(st, 0);
    auto drawn = decode_png(test::read_bytes(png.string() + ".png"));
    ASSERT_TRUE(drawn.ok()) << drawn.error();
    ASSERT_EQ(drawn->pixels.width, 800u);
    ASSERT_EQ(drawn->pixels.height, 600u);
    int worst = 0;
    for (uint32_t y = 0; y < 600; ++y)
        for (uint32_t x = 0; x < 800; ++x) {
            // Keeps columns and rows 2 to 5 of each block, leaving out a border two pixels wide.
            if (x % 8 < 2 || x % 8 > 5 || y % 8 < 2 || y % 8 > 5) continue;
            const uint8_t* s = pic.pixel(x, y);
            const uint8_t* d = drawn->pixels.pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                // Blends over white and rounds: colour 100 at alpha 128 gives (12800 + 32385 +
                // 127) / 255 = 177. At alpha 0 the result is 255 whatever the colour.
                const int want = (s[c] * s[3] + 255 * (255 - s[3]) + 127) / 255;
                worst = std::max(worst, std::abs(want - int(d[c])));
            }
        }
    EXPECT_LE(worst, 3);
}

}  // namespace
}  // namespace bw
