#include "core/formats/pdf_import.h"

#include <gtest/gtest.h>

#include "core/formats/pdf_writer.h"
#include "formats/outside_tools.h"
#include "formats/test_files.h"

namespace bw {
namespace {

PixelBuffer solid(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b) {
    PixelBuffer p(w, h);
    for (size_t i = 0; i < p.pixel_count(); ++i) {
        p.data[i * 4] = r, p.data[i * 4 + 1] = g, p.data[i * 4 + 2] = b, p.data[i * 4 + 3] = 255;
    }
    return p;
}

// A one-page PDF of our own writer: the picture at 96 pixels per inch, so 4 pixels are 3 points.
std::filesystem::path pdf_of(const std::filesystem::path& p, const PixelBuffer& picture) {
    test::write_bytes(p, *write_pdf(picture));
    return p;
}

std::vector<uint8_t> qpdf(const TempDir& dir, const std::string& args) {
    int st = 0;
    const auto out = dir.path / "q.pdf";
    test::run("qpdf " + args + " " + test::shell_quoted(out) + " 2>&1", &st);
    EXPECT_EQ(st, 0) << args;
    return read_bytes(out);
}

TEST(PdfImport, PageSizesFollowTheScaleRule) {
    struct Case {
        float w, h;
        uint32_t pw, ph;
    };
    for (const Case c : {Case{612, 792, 1224, 1584}, Case{595.2756f, 841.8898f, 1190, 1683},
                         Case{20000, 10000, 15491, 7745}, Case{10000, 10000, 10954, 10954}, Case{1, 1, 2, 2}}) {
        const auto s = pdf_page_pixels(c.w, c.h);
        ASSERT_TRUE(s) << c.w;
        EXPECT_EQ(s->width, c.pw) << c.w << " × " << c.h;
        EXPECT_EQ(s->height, c.ph) << c.w << " × " << c.h;
    }
    for (float bad : {0.5f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(pdf_page_pixels(bad, 100));
}

TEST(PdfImport, PagesAreDrawnOnWhiteInOrderTurnedByTheirRotation) {
    TempDir dir;
    const auto letter = pdf_of(dir.path / "letter.pdf", solid(816, 1056, 200, 20, 20));
    Result<std::vector<PixelBuffer>> one = import_pdf_pages(read_bytes(letter));
    ASSERT_TRUE(one) << one.error();
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ((*one)[0].width, 1224u);
    EXPECT_EQ((*one)[0].height, 1584u);
    const uint8_t* mid = (*one)[0].pixel(600, 800);
    EXPECT_NEAR(mid[0], 200, 4);
    EXPECT_NEAR(mid[1], 20, 4);
    EXPECT_EQ(mid[3], 255);

    const auto turned = qpdf(dir, "--rotate=+90 " + test::shell_quoted(letter));
    Result<std::vector<PixelBuffer>> t = import_pdf_pages(turned);
    ASSERT_TRUE(t) << t.error();
    EXPECT_EQ((*t)[0].width, 1584u);
    EXPECT_EQ((*t)[0].height, 1224u);

    const auto small = pdf_of(dir.path / "small.pdf", solid(96, 48, 0, 0, 255));
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += " " + test::shell_quoted(small);
    Result<std::vector<PixelBuffer>> many = import_pdf_pages(qpdf(dir, "--empty --pages" + fifty + " --"));
    ASSERT_TRUE(many) << many.error();
    EXPECT_EQ(many->size(), 40u) << "the first 40 pages only";
    EXPECT_EQ((*many)[39].width, 144u);
}

TEST(PdfImport, RefusalsSayWhy) {
    TempDir dir;
    const auto plain = pdf_of(dir.path / "p.pdf", solid(8, 8, 0, 0, 0));
    const auto locked = qpdf(dir, "--encrypt user owner 256 -- " + test::shell_quoted(plain));
    struct Case {
        std::vector<uint8_t> bytes;
        const char* error;
    };
    const std::string garbage = "%PDF-1.4 nothing else";
    const Case cases[] = {
        {locked, "PDF inválido ou protegido por senha (Decryption(PasswordProtected))"},
        {std::vector<uint8_t>(garbage.begin(), garbage.end()), "PDF inválido ou protegido por senha (Invalid)"},
        {{}, "PDF inválido ou protegido por senha (Invalid)"},
    };
    for (const Case& c : cases) {
        const auto r = import_pdf_pages(c.bytes);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), c.error);
    }
}

}  // namespace
}  // namespace bw
