/*
 * Checks how a page is prepared for export, without decoding an exported file. For notebooks,
 * notebook_export_area first works out a bounded area from the layers, and notebook_export_page
 * then moves the layers into that area, with or without a paper layer beneath. The remaining tests
 * cover the choice of format by extension, which formats keep the page, and the error for an empty
 * page.
 */
#include "core/formats/page_export.h"

#include <gtest/gtest.h>

#include "render/test_layers.h"

namespace bw {
namespace {

using testing::filled_layer;
using testing::pixel_of;

Document notebook_with(std::vector<Layer> layers) {
    Document doc;
    doc.notebook = true;
    doc.width = doc.height = 512;
    doc.paper = {255, 244, 212, 255};
    doc.layers = std::move(layers);
    // Fixed so that the id of the added paper layer is known in advance: the next one, 41.
    doc.last_layer_id = 40;
    return doc;
}

// The start is the lower of 0 and the content's start, rounded down to a multiple of 32; the size
// runs from there to the content's end, plus 128 on both sides, rounded up. From x = -40 to 20 the
// start is -64, and 20 + 64 + 256 = 340 becomes 352. The start does not include the margin.
TEST(NotebookExportArea, ContentWithMarginRoundedToThirtyTwo) {
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        int64_t x0, y0;
        uint32_t w, h;
    };
    std::vector<Case> cases;
    cases.push_back({"no content", {}, 0, 0, 288, 288});
    cases.push_back({"a transparent layer counts as none", {filled_layer(1, 50, 50, {9, 9, 9, 0}, 20, 20)}, 0, 0, 288, 288});
    cases.push_back({"x 10..100", {filled_layer(1, 90, 5, {1, 2, 3, 255}, 10, 0)}, 0, 0, 384, 288});
    cases.push_back({"from x -40", {filled_layer(1, 60, 5, {1, 2, 3, 255}, -40, 0)}, -64, 0, 352, 288});
    Layer hidden = filled_layer(2, 10, 10, {1, 2, 3, 255}, 0, 700);
    hidden.visible = false;
    cases.push_back({"hidden layers count", {std::move(hidden)}, 0, 0, 288, 992});
    for (Case& c : cases) {
        const Result<ExportArea> area = notebook_export_area(notebook_with(std::move(c.layers)));
        ASSERT_TRUE(area) << c.what;
        EXPECT_EQ(area->x0, c.x0) << c.what;
        EXPECT_EQ(area->y0, c.y0) << c.what;
        EXPECT_EQ(area->width, c.w) << c.what;
        EXPECT_EQ(area->height, c.h) << c.what;
    }
}

TEST(NotebookExportArea, RefusesASideOrAnAreaOverTheLimit) {
    const std::string limit = "O Caderno é grande demais para salvar (limite de 16.384 px por lado).";
    // 16,200 wide: 16200 + 256 rounded up is over 16384.
    Result<ExportArea> wide = notebook_export_area(notebook_with({filled_layer(1, 1, 1, {0, 0, 0, 255}, 16199, 0)}));
    ASSERT_FALSE(wide);
    EXPECT_EQ(wide.error(), limit);
    // Both sides within 16384 (11,264 each), but 126,877,696 pixels in all: content spread
    // far apart could otherwise take gigabytes to compose.
    Result<ExportArea> spread = notebook_export_area(notebook_with(
        {filled_layer(1, 1, 1, {0, 0, 0, 255}, -5000, -5000), filled_layer(2, 1, 1, {0, 0, 0, 255}, 6000, 6000)}));
    ASSERT_FALSE(spread);
    EXPECT_EQ(spread.error(), limit);
    // One far pixel is accepted: 10001 + 256 rounds up to 10,272 a side, or 105,513,984 pixels.
    EXPECT_TRUE(notebook_export_area(notebook_with({filled_layer(1, 1, 1, {0, 0, 0, 255}, 10000, 10000)})));
}

TEST(NotebookExportPage, LayersMoveIntoTheAreaOverThePaper) {
    const Document doc = notebook_with({filled_layer(7, 4, 4, {10, 20, 30, 255}, -40, 5)});
    const ExportArea area = *notebook_export_area(doc);
    const PageSnapshot bare = notebook_export_page(doc, area, false);
    ASSERT_EQ(bare.layers.size(), 1u);
    // The area's start is taken off and the margin added: -40 + 64 + 128 = 152, and y is 5 + 128 =
    // 133. The composite is checked at that pixel below.
    EXPECT_EQ(bare.layers[0].pixels()->x, -40 + 128 + 64);
    EXPECT_EQ(bare.layers[0].pixels()->y, 5 + 128);
    EXPECT_TRUE(bare.layers[0].pixels()->pixels.same(doc.layers[0].pixels()->pixels)) << "pixels shared, not copied";

    const PageSnapshot papered = notebook_export_page(doc, area, true);
    ASSERT_EQ(papered.layers.size(), 2u);
    const Layer& bg = papered.layers[0];
    EXPECT_EQ(bg.id, 41u);
    EXPECT_EQ(bg.pixels()->pixels->width, area.width);
    EXPECT_EQ(pixel_of(*bg.pixels()->pixels, 0, 0), (Rgba{255, 244, 212, 255}));
    const std::optional<PixelBuffer> flat = composite_page(papered);
    ASSERT_TRUE(flat);
    EXPECT_EQ(pixel_of(*flat, 152, 133), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(pixel_of(*flat, 0, 0), (Rgba{255, 244, 212, 255}));
}

TEST(PageExport, FormatsByExtension) {
    EXPECT_EQ(export_format_from_extension("jpeg"), ExportFormat::Jpeg);
    EXPECT_EQ(export_format_from_extension("tiff"), ExportFormat::Tiff);
    EXPECT_FALSE(export_format_from_extension("bwnb"));
    EXPECT_FALSE(export_format_from_extension("PNG")) << "the caller lowers the case";
    for (ExportFormat lossy : {ExportFormat::Jpeg, ExportFormat::Gif, ExportFormat::Ico, ExportFormat::Icns})
        EXPECT_FALSE(export_keeps_page(lossy));
    for (ExportFormat whole : {ExportFormat::Psd, ExportFormat::Pdf, ExportFormat::Png, ExportFormat::Bmp,
                               ExportFormat::Tiff, ExportFormat::Webp})
        EXPECT_TRUE(export_keeps_page(whole));
}

TEST(PageExport, AnEmptyPageGivesTheEmptyImageText) {
    PageSnapshot empty;
    // Raster, document and icon formats must give the same message, so the text does not depend on
    // which encoder was chosen.
    for (ExportFormat f : {ExportFormat::Png, ExportFormat::Jpeg, ExportFormat::Pdf, ExportFormat::Ico}) {
        const auto r = encode_page(empty, f, false, 90);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), "imagem vazia");
    }
}

}  // namespace
}  // namespace bw
