/*
 * Checks the bytes the notebook writer produces, from the order of the zip entries down to single
 * numbers in document.json. The tests build small documents, save them, and then look at the
 * result as raw text, as parsed records and as decoded images. Most go through the save fixture;
 * those that alter a snapshot or expect a failure call write_notebook_container themselves. The
 * cache tests pass one SaveCache through several saves, because what it holds after each save is
 * the thing under test.
 */
#include "core/formats/notebook_writer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formats/notebook_fixtures.h"

namespace bw {
namespace {

using namespace bw::test;

TEST(NotebookWriter, EmptyDocumentHoldsMimetypeAndDocumentOnly) {
    Document doc = image_doc(64, 32);
    const auto zip = save(doc);
    EXPECT_EQ(zip_entries(zip), "mimetype:0 document.json:8");
    // A zip local header takes 30 bytes, then come the 8-byte name and the 36-byte type, ending at
    // 74. This holds only while the entry is first, stored without compression and has no extra
    // field, which lets the type be read at a fixed place.
    EXPECT_EQ(std::string(zip.begin() + 30, zip.begin() + 74), "mimetypeapplication/vnd.brushwright.notebook");
    // The comparison is of the exact text, so key order, indentation and the generator's version
    // string are all fixed here; an image page writes no paper or grid.
    EXPECT_EQ(entry_text(zip, "document.json"),
              "{\n"
              "  \"format\": \"bwnb\",\n"
              "  \"version\": 1,\n"
              "  \"generator\": \"Brushwright 0.1226.67\",\n"
              "  \"page\": {\n"
              "    \"kind\": \"image\",\n"
              "    \"width\": 64,\n"
              "    \"height\": 32\n"
              "  },\n"
              "  \"layers\": []\n"
              "}");
}

TEST(NotebookWriter, PaintedLayersStoreOnlyTheirVisiblePixels) {
    Document doc = image_doc();
    PixelBuffer px(100, 100);
    for (uint32_t y = 5; y < 10; ++y)
        for (uint32_t x = 30; x < 40; ++x) {
            uint8_t* p = px.pixel(x, y);
            // The cast wraps products over 255, and 32 * 8 = 256 gives alpha 0 inside the box.
            // That one pixel does not shrink the box, and the row comparison below wants even its
            // colour bytes kept.
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 7, p[3] = static_cast<uint8_t>(x * y);
        }
    add_pixels(doc, "Camada 1", px, 10, 20);
    add_pixels(doc, "vazia", PixelBuffer(50, 50), -3, 4);
    add_pixels(doc, "igual", px, 0, 0);  // same pixels, another buffer
    const auto zip = save(doc);

    const FileDoc file = read_doc(zip);
    ASSERT_EQ(file.layers.size(), 3u);
    const auto painted = std::get<FileImage>(object_of(file.layers[0]));
    EXPECT_EQ(painted.x, 40);
    EXPECT_EQ(painted.y, 25);
    ASSERT_TRUE(painted.file);
    EXPECT_FALSE(painted.transform);
    const auto empty = std::get<FileImage>(object_of(file.layers[1]));
    // With no visible pixel there is no box to crop to, so the layer keeps its own position and
    // names no file.
    EXPECT_EQ(empty, (FileImage{-3, 4, std::nullopt, std::nullopt}));
    const auto same = std::get<FileImage>(object_of(file.layers[2]));
    EXPECT_EQ(same.file, painted.file);
    EXPECT_EQ(same.x, 30);
    EXPECT_EQ(zip_entries(zip), "mimetype:0 " + *painted.file + ":0 document.json:8");

    const PixelBuffer png = entry_image(zip, *painted.file);
    ASSERT_EQ(png.width, 10u);
    ASSERT_EQ(png.height, 5u);
    for (uint32_t y = 0; y < 5; ++y) EXPECT_EQ(std::memcmp(png.pixel(0, y), px.pixel(30, 5 + y), 40), 0);
    // The box is viewed in place with the 400-byte stride of the 100 pixel rows, so the hash must
    // cover the box's pixels alone and skip the rest of each row.
    const RgbaView box{px.pixel(30, 5), 10, 5, 400};
    EXPECT_EQ(*painted.file, image_entry_name(image_hash(box)));
}

TEST(NotebookWriter, EntryNamesComeFromTheFnvHash) {
    // The names are given literally because they end up in files: a changed hash would still agree
    // with itself in the other tests, but not here.
    EXPECT_EQ(image_entry_name(image_hash(view_of(solid(1, 1, {255, 0, 0, 255})))), "images/9b04381cfa76bee3.png");
    PixelBuffer bw(2, 1);
    bw.data = {0, 0, 0, 255, 255, 255, 255, 255};
    EXPECT_EQ(image_entry_name(image_hash(view_of(bw))), "images/a4ab3fd8193521c3.png");
}

TEST(NotebookWriter, ObjectsAreWrittenFromTheirSources) {
    Document doc = image_doc();
    // A placed image: its source at full size, however the layer shows it.
    Layer& img = add_pixels(doc, "foto", solid(30, 12, {1, 2, 3, 255}), 5, 6);
    ImageObject io;
    io.source = SharedPixels(solid(8, 4, {9, 8, 7, 255}));
    io.w = 30.5f;
    io.h = 12;
    io.angle = 90;
    io.filter = 1;
    img.pixels()->image = Cow<ImageObject>(io);

    // Ink: the box of the visible pixels, strokes relative to it.
    PixelBuffer inkpx(40, 40);
    for (uint32_t y = 10; y < 20; ++y)
        for (uint32_t x = 4; x < 9; ++x) inkpx.pixel(x, y)[3] = 255;
    Layer& ink = add_pixels(doc, "tinta", inkpx, 100, 0);
    Stroke s;
    s.points = {{0.5f, 0.25f, 1.0f}, {1.0f, 0.25f, 0.8f}};
    s.at_x = 6;
    s.at_y = 12;
    Stroke e = s;
    e.opacity = 0.5f;
    ink.pixels()->ink = InkObject(StrokeList{s, e});
    // Ink whose pixels are all transparent: a plain empty record.
    Layer& gone = add_pixels(doc, "apagada", PixelBuffer(10, 10), 1, 1);
    gone.pixels()->ink = InkObject(StrokeList{s});

    ShapeObject shape;
    shape.tool = Tool::Rectangle;
    shape.a = {10.5f, 20.7f};
    shape.b = {3.2f, 40.0f};
    add_shape(doc, "forma", shape);

    const auto zip = save(doc);
    const FileDoc file = read_doc(zip);
    ASSERT_EQ(file.layers.size(), 4u);
    const auto image = std::get<FileImage>(object_of(file.layers[0]));
    EXPECT_EQ(image.x, 5);
    EXPECT_EQ(image.y, 6);
    EXPECT_EQ(image.transform, (FileTransform{30.5f, 12, 90, 1}));
    EXPECT_EQ(entry_image(zip, *image.file).data, io.source->data);

    const auto fi = std::get<FileInk>(object_of(file.layers[1]));
    // 100 + 4 and 0 + 10, from the first visible column and row. The strokes shift back by the
    // same 4 and 10, from (6, 12) to (2, 2).
    EXPECT_EQ(fi.x, 104);
    EXPECT_EQ(fi.y, 10);
    EXPECT_EQ(fi.w, 5u);
    EXPECT_EQ(fi.h, 10u);
    ASSERT_EQ(fi.strokes.size(), 2u);
    EXPECT_EQ(fi.strokes[0].at_x, 2);
    EXPECT_EQ(fi.strokes[0].at_y, 2);
    EXPECT_EQ(fi.strokes[0].points, s.points);
    EXPECT_EQ(fi.strokes[1].opacity, 0.5f);
    const std::string text = entry_text(zip, "document.json");
    // Points are flat integers: x and y in sixteenths, the third value in thousandths. The first
    // point gives 0.5 * 16 = 8, 0.25 * 16 = 4 and 1000; the second stores x and y as differences
    // from the first, 8 and 0, but its 800 is not a difference.
    EXPECT_NE(text.find("\"points\": [\n              8,\n              4,\n              1000,\n              8,\n"
                        "              0,\n              800\n            ]"),
              std::string::npos);

    EXPECT_EQ(std::get<FileImage>(object_of(file.layers[2])), (FileImage{1, 1, std::nullopt, std::nullopt}));

    const auto sh = std::get<FileShape>(object_of(file.layers[3]));
    // The record's position is the smaller corner value on each axis rounded down: min(10.5, 3.2)
    // gives 3 and min(20.7, 40) gives 20. The corners are then stored relative to it, without
    // being swapped.
    EXPECT_EQ(sh.x, 3);
    EXPECT_EQ(sh.y, 20);
    // Up to 32-bit float rounding.
    EXPECT_EQ(sh.a.x, 10.5f - 3.0f);
    EXPECT_EQ(sh.a.y, 20.7f - 20.0f);
    EXPECT_EQ(sh.b.x, 3.2f - 3.0f);
    EXPECT_EQ(sh.b.y, 20.0f);
    EXPECT_EQ(text.find("\"text\""), std::string::npos);
    EXPECT_EQ(text.find("history"), std::string::npos);
    // Only the placed image adds a file; ink is stored as strokes without a picture.
    EXPECT_EQ(zip_entries(zip), "mimetype:0 " + *image.file + ":0 document.json:8");
}

TEST(NotebookWriter, NotebookPageKeepsPositionsNearTheAnchor) {
    Document doc;
    doc.notebook = true;
    doc.width = 1024;
    doc.height = 1024;
    doc.origin_x = -64;
    doc.origin_y = 32;
    doc.paper = {10, 20, 30, 40};
    doc.paper_export = false;
    const auto zip = save(doc, SaveRequest{GridMode::Opposite, SaveView{100.5, -3.5, 2.5f}, false});
    const FileDoc file = read_doc(zip);
    ASSERT_TRUE(file.page.notebook);
    EXPECT_EQ(file.page.paper, (std::vector<uint8_t>{10, 20, 30}));
    EXPECT_FALSE(file.page.paper_export);
    EXPECT_EQ(file.page.grid, GridMode::Opposite);
    // No content, so no anchor and no offset.
    EXPECT_EQ(file.page.view, (FileView{101, -4, 2.5f}));

    SaveSnapshot snap = make_save_snapshot(doc, SaveRequest{GridMode::Auto, SaveView{100.5, -3.5, 1}, false});
    // Set by hand, since this document gets no offset of its own. Halves round away from zero and
    // the offset is subtracted: 101 + 64 = 165 and -4 - 32 = -36.
    snap.offset_x = -64;
    snap.offset_y = 32;
    SaveCache cache;
    const auto shifted = write_notebook_container(snap, cache);
    ASSERT_TRUE(shifted);
    EXPECT_EQ(read_doc(*shifted).page.view, (FileView{165, -36, 1.0f}));
}

TEST(NotebookWriter, SecondSaveWithTheCacheEncodesNothingAgain) {
    Document doc = image_doc();
    add_pixels(doc, "a", solid(20, 20, {1, 2, 3, 255}), 1, 1);
    add_pixels(doc, "b", solid(20, 20, {4, 5, 6, 128}), 2, 2);
    SaveCache cache = new_save_cache();
    const auto first = save(doc, cache);
    ASSERT_EQ(cache.png_by_hash.size(), 2u);
    std::vector<const std::vector<uint8_t>*> pngs;
    // Addresses are kept rather than contents, because encoding the same pixels again would give
    // equal bytes that a comparison of contents could not tell apart.
    for (const auto& [h, p] : cache.png_by_hash) pngs.push_back(p.get());

    const auto second = save(doc, cache);
    EXPECT_EQ(second, first);
    for (const auto& [h, p] : cache.png_by_hash)
        EXPECT_NE(std::find(pngs.begin(), pngs.end(), p.get()), pngs.end());  // the same bytes, not encoded again

    // Moving a layer changes its record; its image is reused.
    doc.layers[0].pixels()->x = 50;
    const auto moved = save(doc, cache);
    EXPECT_EQ(std::get<FileImage>(object_of(read_doc(moved).layers[0])).x, 50);
    for (const auto& [h, p] : cache.png_by_hash) EXPECT_NE(std::find(pngs.begin(), pngs.end(), p.get()), pngs.end());
    // The cache holds what the last save used, no more.
    doc.layers.pop_back();
    save(doc, cache);
    EXPECT_EQ(cache.png_by_hash.size(), 1u);
    EXPECT_EQ(cache.layers_by_key.size(), 1u);
}

TEST(NotebookWriter, FailedSaveLeavesTheCacheAsItWas) {
    Document doc = image_doc();
    add_pixels(doc, "a", solid(20, 20, {1, 2, 3, 255}));
    SaveCache cache = new_save_cache();
    save(doc, cache);
    const auto pngs = cache.png_by_hash;
    const size_t layers = cache.layers_by_key.size();

    // This layer is valid and comes before the one that fails, so its image must not be left in
    // the cache either.
    add_pixels(doc, "b", solid(30, 30, {9, 9, 9, 255}));
    Layer& big = add_pixels(doc, "grande", solid(2, 2, {1, 1, 1, 255}));
    ImageObject io;
    io.source = SharedPixels(PixelBuffer(16385, 1));
    io.source.make_unique().data[3] = 255;
    io.w = 16385;
    io.h = 1;
    big.pixels()->image = Cow<ImageObject>(io);
    const auto r = write_notebook_container(make_save_snapshot(doc, {}), cache);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "imagem grande demais (16385 \xC3\x97 1)");
    EXPECT_EQ(cache.png_by_hash, pngs);
    EXPECT_EQ(cache.layers_by_key.size(), layers);
}

TEST(NotebookWriter, NonFiniteValuesNeverReachTheFile) {
    Document doc;
    doc.notebook = true;
    doc.width = doc.height = 512;
    Layer& l = add_pixels(doc, "x", solid(2, 2, {1, 1, 1, 255}));
    l.opacity = std::nanf("");
    ShapeObject s;
    s.a = {std::nanf(""), 1};
    s.b = {std::numeric_limits<float>::infinity(), 2};
    s.angle = std::nanf("");
    s.style.width = std::nanf("");
    add_shape(doc, "s", s);
    const auto zip = save(doc, SaveRequest{GridMode::Off, SaveView{std::nan(""), 1e300, std::nanf("")}, false});
    const std::string text = entry_text(zip, "document.json");
    // JSON has no NaN or infinity, so a null would be the trace of one.
    EXPECT_EQ(text.find("null"), std::string::npos) << text;
    const FileDoc file = read_doc(zip);
    EXPECT_EQ(file.layers[0].opacity, 1.0f);
    EXPECT_EQ(file.page.view->zoom, 1.0f);
    EXPECT_TRUE(parse_file_object(file.layers[1].object));
}

}  // namespace
}  // namespace bw
