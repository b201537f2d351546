/*
 * Checks page sizing on bare geometry, without a PDF, and then whole imports, where sizes and
 * sampled pixels are compared with values worked out by hand. Input for the imports comes from the
 * crafted red and blue pages, from the program's own PDF writer, or from files that the qpdf
 * command encrypts, so qpdf must be installed. The sizing rules come first because the pixel
 * positions probed later follow from them: two pixels for each point unless a limit lowers the
 * scale.
 */
#include "core/formats/pdf_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/formats/pdf_page_size.h"
#include "core/formats/pdf_writer.h"
#include "outside_tools.h"
#include "pdf_craft.h"
#include "test_pictures.h"

namespace bw {
namespace {

using test::tiny_pdf;
using test::TestPage;

// Crop and media box start out equal, so a case has to change only the field it is about.
PdfPageGeometry page_of(double w, double h, int rotation = 0) {
    PdfPageGeometry g;
    g.media = g.crop = PdfBox{0, 0, w, h};
    g.rotation = rotation;
    return g;
}

TEST(PdfPageSize, ScaleAndLimits) {
    struct Case {
        const char* name;
        PdfPageGeometry page;
        uint32_t w, h;
    };
    PdfPageGeometry outside = page_of(612, 792);
    // The two boxes share no area, since the media box ends at 612 × 792. The expected size is A4,
    // not the size of the media box.
    outside.crop = PdfBox{700, 800, 900, 1000};
    PdfPageGeometry cropped = page_of(612, 792);
    cropped.crop = PdfBox{500, -50, 100, 300};  // corners in either order, clipped to the media box
    PdfPageGeometry sliver = page_of(612, 792);
    // So thin a side counts as degenerate and the page falls back to A4, whereas the half-point
    // side in the table is kept and raised to one point, which gives 2 pixels.
    sliver.crop = PdfBox{0, 0, 1.0 / 4096, 792};
    const Case cases[] = {
        {"letter", page_of(612, 792), 1224, 1584},
        {"a4", page_of(595.2756, 841.8898), 1190, 1683},
        {"wide: the area limit is tighter than the side limit", page_of(20000, 10000), 15491, 7745},
        {"square at the area limit", page_of(10000, 10000), 10954, 10954},
        {"long: the side limit", page_of(30000, 100), 16384, 54},
        {"rotated 90", page_of(612, 792, 90), 1584, 1224},
        {"rotated 270", page_of(612, 792, 270), 1584, 1224},
        {"rotated 180", page_of(612, 792, 180), 1224, 1584},
        {"crop box outside the media box: A4", outside, 1190, 1683},
        {"degenerate side: A4", sliver, 1190, 1683},
        {"crop box clipped", cropped, 800, 600},
        {"under one point is raised to one", page_of(0.5, 100), 2, 200},
    };
    for (const Case& c : cases) {
        const auto plan = pdf_page_pixels(c.page);
        // The plan is empty for a page that cannot be sized, so this must stop the test before the
        // plan is dereferenced.
        ASSERT_TRUE(plan) << c.name;
        EXPECT_EQ(plan->width, c.w) << c.name;
        EXPECT_EQ(plan->height, c.h) << c.name;
        // The product is taken in 64 bits so that an oversized plan cannot wrap round to a number
        // under the limit.
        EXPECT_LE(uint64_t(plan->width) * plan->height, 120'000'000u) << c.name;
    }
    // The scale is in pixels per point: 20000 × 0.774597 is 15491.9, which explains the 15491 in
    // the table.
    EXPECT_NEAR(pdf_page_pixels(page_of(20000, 10000))->scale, std::sqrt(0.6f), 1e-6);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(pdf_page_pixels(page_of(inf, 100)));
    EXPECT_FALSE(pdf_page_pixels(page_of(std::nan(""), 100)));
}

// Forty letter pages take about 77.6 million pixels, far below the budget, so in the first part it
// is the page count that ends the list.
TEST(PdfPageSize, FortyPagesAndThePixelBudget) {
    const std::vector<PdfPageGeometry> fifty(50, page_of(612, 792));
    const auto plans = plan_pdf_pages(fifty);
    ASSERT_EQ(plans.size(), 40u);
    EXPECT_EQ(plans.back().page, 39u);

    // Three pages of 119,990,116 pixels fit in 360,000,000; the fourth ends the walk, and
    // the small page after it is not drawn either.
    std::vector<PdfPageGeometry> big(4, page_of(10000, 10000));
    big.push_back(page_of(100, 100));
    EXPECT_EQ(plan_pdf_pages(big).size(), 3u);

    // A page that cannot be sized still counts towards the forty.
    std::vector<PdfPageGeometry> mixed(41, page_of(100, 100));
    // Pages 1 to 39 get plans, page 0 has none, and page 40 lies past the first forty. Hence 39
    // plans whose page numbers still refer to the input list.
    mixed[0] = page_of(std::numeric_limits<double>::infinity(), 100);
    const auto some = plan_pdf_pages(mixed);
    ASSERT_EQ(some.size(), 39u);
    EXPECT_EQ(some.front().page, 1u);
    EXPECT_EQ(some.back().page, 39u);
}

TEST(PdfImport, PagesAreDrawnWithTheirBoxesAndRotation) {
    // One page for each path: plain, rotated, with a crop box that misses the media box, and with
    // a crop box inside it.
    const auto bytes = tiny_pdf({{612, 792}, {100, 50, "", 90}, {200, 100, "900 900 1000 1000"}, {300, 300, "100 100 200 150"}});
    auto pages = import_pdf(bytes);
    ASSERT_TRUE(pages.ok()) << pages.error();
    ASSERT_EQ(pages->size(), 4u);
    const PixelBuffer& letter = (*pages)[0];
    EXPECT_EQ(letter.width, 1224u);
    EXPECT_EQ(letter.height, 1584u);
    auto rgba = [](const PixelBuffer& p, uint32_t x, uint32_t y) {
        const uint8_t* q = p.pixel(x, y);
        return std::array<int, 4>{q[0], q[1], q[2], q[3]};
    };
    using C = std::array<int, 4>;
    EXPECT_EQ(rgba(letter, 600, 600), (C{255, 0, 0, 255}));
    // The 20-point square covers 40 × 40 pixels, columns 0 to 39 and rows 1544 to 1583, so this
    // probe lies well inside it and away from smoothed edges.
    EXPECT_EQ(rgba(letter, 10, 1573), (C{0, 0, 255, 255})) << "the square sits at the bottom left";
    EXPECT_EQ(rgba(letter, 10, 10), (C{255, 0, 0, 255}));

    // Turned a quarter clockwise: 100 × 50 points become 100 × 200 pixels, and the
    // bottom-left corner moves to the top left.
    const PixelBuffer& turned = (*pages)[1];
    EXPECT_EQ(turned.width, 100u);
    EXPECT_EQ(turned.height, 200u);
    EXPECT_EQ(rgba(turned, 10, 10), (C{0, 0, 255, 255}));
    EXPECT_EQ(rgba(turned, 10, 190), (C{255, 0, 0, 255}));

    // A crop box outside the media box: an A4 picture, opaque.
    const PixelBuffer& a4 = (*pages)[2];
    EXPECT_EQ(a4.width, 1190u);
    EXPECT_EQ(a4.height, 1683u);
    // Looks at the alpha of every 997th pixel; the stride is no divisor of the width, so the
    // samples move across the columns.
    for (size_t i = 0; i < a4.pixel_count(); i += 997) ASSERT_EQ(a4.data[i * 4 + 3], 255);

    // A crop box inside: only that area, which the square does not reach.
    const PixelBuffer& crop = (*pages)[3];
    EXPECT_EQ(crop.width, 200u);
    EXPECT_EQ(crop.height, 100u);
    // The crop area starts at 100,100 points and the blue square ends at 20,20, so even the
    // bottom-left corner is red.
    EXPECT_EQ(rgba(crop, 5, 95), (C{255, 0, 0, 255}));

    auto fifty = import_pdf(tiny_pdf(std::vector<TestPage>(50, TestPage{10, 10})));
    ASSERT_TRUE(fifty.ok()) << fifty.error();
    EXPECT_EQ(fifty->size(), 40u);
}

TEST(PdfImport, OurOwnExportReadsBack) {
    // 96 pixels per inch in the file, 144 when opened: every pixel becomes 1.5 × 1.5.
    PixelBuffer pic(64, 48);
    // Four flat quarters, so that enlarging by 1.5 changes colours only near the borders between
    // them; the probes below stay clear of those borders.
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            uint8_t* q = pic.pixel(x, y);
            q[0] = x < 32 ? 20 : 220, q[1] = y < 24 ? 200 : 40, q[2] = 90;
            q[3] = x < 32 ? 255 : 128;  // the right half half transparent: over white
        }
    auto pdf = write_pdf(pic);
    ASSERT_TRUE(pdf.ok()) << pdf.error();
    auto pages = import_pdf(std::move(*pdf));
    ASSERT_TRUE(pages.ok()) << pages.error();
    ASSERT_EQ(pages->size(), 1u);
    const PixelBuffer& p = pages->front();
    EXPECT_EQ(p.width, 96u);
    EXPECT_EQ(p.height, 72u);
    struct Probe {
        uint32_t x, y;
        int r, g, b;
    } probes[] = {{10, 10, 20, 200, 90}, {10, 60, 20, 40, 90}, {80, 10, 238, 228, 173}, {80, 60, 238, 148, 173}};
    // Probe 80,10 falls on source pixel 53,6, with red 220 and alpha 128. Over white that is (220
    // × 128 + 255 × 127) / 255, about 237, inside the tolerance of 3 around 238.
    for (const Probe& q : probes) {
        const uint8_t* px = p.pixel(q.x, q.y);
        EXPECT_NEAR(px[0], q.r, 3) << q.x << "," << q.y;
        EXPECT_NEAR(px[1], q.g, 3) << q.x << "," << q.y;
        EXPECT_NEAR(px[2], q.b, 3) << q.x << "," << q.y;
        EXPECT_EQ(px[3], 255);
    }
}

TEST(PdfImport, FailuresGiveTheirTexts) {
    const std::string locked_text = "PDF inválido ou protegido por senha (Decryption(PasswordProtected))";
    const std::string invalid_text = "PDF inválido ou protegido por senha (Invalid)";
    const auto plain = tiny_pdf({{100, 100}});
    const auto dir = test::temp_dir();
    test::write_bytes(dir / "plain.pdf", plain);
    int st = 0;
    test::run("qpdf --encrypt secret owner 256 -- " + test::shell_quoted(dir / "plain.pdf") + " " +
                  test::shell_quoted(dir / "locked.pdf") + " 2>&1",
              &st);
    // The encrypted file is read back further down, so the test cannot go on if qpdf did not write
    // it.
    ASSERT_EQ(st, 0);
    test::run("qpdf --encrypt '' owner 256 -- " + test::shell_quoted(dir / "plain.pdf") + " " +
                  test::shell_quoted(dir / "owner-only.pdf") + " 2>&1",
              &st);
    ASSERT_EQ(st, 0);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string error;  // empty: opens
    };
    // Twenty bytes are the header line (9), "1 0 obj" with its newline (8) and "<< " (3), so the
    // file ends just inside the catalog dictionary.
    std::vector<uint8_t> cut(plain.begin(), plain.begin() + 20);
    std::string garbage = "%PDF-1.4\nnothing here is a PDF object\n%%EOF\n";
    // A readable catalog and page tree without pages, and without a cross-reference table. It has
    // to get the text about pages rather than the one for invalid files.
    std::string no_pages =
        "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\n"
        "endobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
    const Case cases[] = {
        {"password", test::read_bytes(dir / "locked.pdf"), locked_text},
        {"owner password only", test::read_bytes(dir / "owner-only.pdf"), ""},
        {"empty", {}, invalid_text},
        {"cut", cut, invalid_text},
        {"garbage", std::vector<uint8_t>(garbage.begin(), garbage.end()), invalid_text},
        {"no pages", std::vector<uint8_t>(no_pages.begin(), no_pages.end()),
         "o PDF não tem páginas que possam ser lidas"},
    };
    for (const Case& c : cases) {
        auto r = import_pdf(c.bytes);
        if (c.error.empty()) {
            EXPECT_TRUE(r.ok()) << c.name << ": " << (r.ok() ? "" : r.error());
        } else {
            // An error text can be compared only when the import failed. If a bad file opens, the
            // test ends here and the cases after it are not run.
            ASSERT_FALSE(r.ok()) << c.name;
            EXPECT_EQ(r.error(), c.error) << c.name;
        }
    }
}

}  // namespace
}  // namespace bw
