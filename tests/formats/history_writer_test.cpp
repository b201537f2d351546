/*
 * Saves documents with made-up undo and redo lists, reads the container back and checks the
 * history in it: the pool of layer records, the steps and the picture entries beside them. Records
 * enter the pool and use up the byte budget from the newest step back, undo before redo, although
 * the lists themselves are written oldest first. Layers cloned from one another share a record
 * while they are unchanged, which is why the helpers let a test choose the ids.
 */
#include "core/formats/history_writer.h"

#include <gtest/gtest.h>

#include <random>

#include "core/formats/png_encoder.h"
#include "formats/notebook_fixtures.h"

namespace bw {
namespace {

using namespace bw::test;

// Random colours barely compress, so the PNG stays near three bytes a pixel and a test can fill
// the budget with few steps. The fixed seed gives the same bytes in each run, and alpha is set to
// 255 throughout.
PixelBuffer noise(uint32_t w, uint32_t h, unsigned seed) {
    PixelBuffer b(w, h);
    std::mt19937 rng(seed);
    for (auto& v : b.data) v = static_cast<uint8_t>(rng());
    for (size_t i = 3; i < b.data.size(); i += 4) b.data[i] = 255;
    return b;
}

Layer pixel_layer(LayerId id, std::string name, PixelBuffer px, int32_t x = 0, int32_t y = 0) {
    Document scratch;
    Layer l = add_pixels(scratch, std::move(name), std::move(px), x, y);
    // Replaces the id given by the scratch document, which starts afresh in each call and so can't
    // tell two layers apart.
    l.id = id;
    return l;
}

Layer text_layer(LayerId id, std::string text) {
    ShapeObject s;
    s.tool = Tool::Text;
    s.b = {50, 20};
    s.text = std::move(text);
    Layer l;
    l.id = id;
    l.name = "texto";
    l.content = s;
    return l;
}

UndoStep step(std::vector<Layer> layers, uint32_t w = 200, uint32_t h = 100, int64_t ox = 0, int64_t oy = 0) {
    UndoStep s;
    s.layers = std::move(layers);
    s.width = w;
    s.height = h;
    s.origin_x = ox;
    s.origin_y = oy;
    return s;
}

SaveRequest with_history() { return SaveRequest{GridMode::Off, std::nullopt, true}; }

size_t png_entries(const std::vector<uint8_t>& zip) {
    const std::string list = zip_entries(zip);
    size_t n = 0;
    for (size_t p = 0; (p = list.find("images/", p)) != std::string::npos; ++p) ++n;
    return n;
}

TEST(HistoryWriter, PoolRecordsInTheOrderFirstNeeded) {
    Document doc = image_doc();
    const Layer a = pixel_layer(2, "A", solid(4, 4, {1, 2, 3, 255}));
    doc.undo.push_back(step({clone_layer(a), text_layer(4, "C")}));  // S1, older
    doc.undo.push_back(step({clone_layer(a), text_layer(3, "B")}));  // S2, newest
    const auto zip = save(doc, with_history());
    const FileDoc file = read_doc(zip);
    ASSERT_TRUE(file.history);
    ASSERT_EQ(file.history->objects.size(), 3u);
    EXPECT_EQ(file.history->objects[0].name, "A");
    EXPECT_EQ(std::get<FileShape>(object_of(file.history->objects[1])).text, "B");
    EXPECT_EQ(std::get<FileShape>(object_of(file.history->objects[2])).text, "C");
    // The newest step S2 fills the pool first with A and B, then S1 finds A there and adds C. In
    // file order S1 still comes first, as {0, 2}, and S2 second, as {0, 1}.
    EXPECT_EQ(file.history->undo, (std::vector<FileStep>{{200, 100, 0, 0, {0, 2}}, {200, 100, 0, 0, {0, 1}}}));
    EXPECT_TRUE(file.history->redo.empty());
    EXPECT_EQ(png_entries(zip), 1u);
}

TEST(HistoryWriter, SharedLayersAreStoredOnce) {
    Document doc = image_doc();
    const Layer a = pixel_layer(2, "A", solid(4, 4, {1, 2, 3, 255}));
    for (int i = 0; i < 3; ++i) doc.undo.push_back(step({clone_layer(a)}));
    doc.redo.push_back(step({clone_layer(a)}));
    // Moved without touching its pixels: a second record, the same image.
    Layer moved = clone_layer(a);
    // The clone keeps id 2, so the changed position alone must force the second record.
    moved.pixels()->x = 7;
    doc.redo.push_back(step({moved}));
    {
        const auto zip = save(doc, with_history());
        const FileDoc file = read_doc(zip);
        ASSERT_EQ(file.history->objects.size(), 2u);
        EXPECT_EQ(file.history->undo.size(), 3u);
        for (const auto& s : file.history->undo) EXPECT_EQ(s.layers, std::vector<uint64_t>{0});
        EXPECT_EQ(file.history->redo[0].layers, std::vector<uint64_t>{0});
        EXPECT_EQ(file.history->redo[1].layers, std::vector<uint64_t>{1});
        EXPECT_EQ(png_entries(zip), 1u);
    }
    // The same buffer on the page: the history adds no entry of its own.
    doc.layers.push_back(clone_layer(a));
    const std::string entries = zip_entries(save(doc, with_history()));
    EXPECT_EQ(entries.find("images/"), 11u);
    EXPECT_EQ(entries.find("images/", 12), std::string::npos);
}

TEST(HistoryWriter, StepsBeyondTheBudgetAreLeftOutNewestFirst) {
    Document doc = image_doc(128, 128);
    // 40 undo steps, each with an image of its own that does not compress.
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        PixelBuffer px = noise(128, 128, static_cast<unsigned>(i));
        // The name has to be taken before the next statement moves the pixels away.
        names.push_back(image_entry_name(image_hash(view_of(px))));
        doc.undo.push_back(step({pixel_layer(10 + i, "L", std::move(px))}, 128, 128));
    }
    // Redo: a step that only reuses a pool record, then (older) one that needs new bytes.
    doc.redo.push_back(step({pixel_layer(99, "big", noise(200, 200, 1000))}, 128, 128));
    // Being last in the list, this is the newest redo step and is looked at before the big one.
    // That one has 200 x 200 x 3 = 120000 random colour bytes against 49152 in an undo picture, so
    // room too small for one more undo step can't hold it either.
    doc.redo.push_back(step({clone_layer(doc.undo.back().layers[0])}, 128, 128));

    const auto zip = save(doc, with_history());
    const FileDoc file = read_doc(zip);
    ASSERT_TRUE(file.history);
    // What fits: newest first, each step's PNG plus its compact record.
    uint64_t total = 0;
    size_t fit = 0;
    for (int i = 39; i >= 0; --i) {
        const uint64_t png = encode_png(view_of(*doc.undo[i].layers[0].pixels()->pixels))->size();
        const uint64_t json = write_file_layer("L", true, 1.0f, FileImage{0, 0, names[i], std::nullopt}).size();
        // Stops at the first step that doesn't fit, rather than looking for a smaller one further
        // back.
        if (total + png + json > kHistoryBudget) break;
        total += png + json;
        ++fit;
    }
    // The checks below mean little unless the budget really cuts the list, so some steps must fit
    // and some must not.
    ASSERT_GT(fit, 10u);
    ASSERT_LT(fit, 40u);
    ASSERT_EQ(file.history->undo.size(), fit);
    const std::string entries = zip_entries(zip);
    // If 25 steps were kept, for example, indexes 15 to 39 would have their entry and 0 to 14
    // none.
    for (size_t i = 0; i < 40; ++i) EXPECT_EQ(entries.find(names[i]) != std::string::npos, i >= 40 - fit) << i;
    // The undo list left no room: the reusing redo step is kept, the older one is not.
    ASSERT_EQ(file.history->redo.size(), 1u);
    EXPECT_EQ(file.history->redo[0].layers, std::vector<uint64_t>{0});  // the newest undo step's record
    EXPECT_EQ(file.history->objects.size(), fit);
}

TEST(HistoryWriter, OneStepAboveTheBudgetLeavesAnEmptyList) {
    Document doc = image_doc(1024, 1024);
    // 1024 x 600 x 3 is 1843200 random colour bytes, more than the budget for this one step.
    doc.undo.push_back(step({pixel_layer(5, "pintura", noise(1024, 600, 3))}, 1024, 1024));
    doc.redo.push_back(step({text_layer(6, "cabe")}, 1024, 1024));
    const auto zip = save(doc, with_history());
    const FileDoc file = read_doc(zip);
    ASSERT_TRUE(file.history);
    EXPECT_TRUE(file.history->undo.empty());
    // The small text step in redo still gets its place: an undo step that is too large is left out
    // without using up the budget.
    ASSERT_EQ(file.history->redo.size(), 1u);
    EXPECT_EQ(file.history->objects.size(), 1u);
    EXPECT_EQ(png_entries(zip), 0u);
    EXPECT_NE(entry_text(zip, "document.json").find("\"undo\": [],"), std::string::npos);
}

TEST(HistoryWriter, StepsAreWrittenInThePageFrame) {
    Document doc;
    doc.notebook = true;
    doc.width = doc.height = 1024;
    doc.save_anchor = std::pair<int64_t, int64_t>{-64, 32};
    add_pixels(doc, "p", solid(3, 3, {5, 5, 5, 255}), 100, 100);
    doc.undo.push_back(step({pixel_layer(9, "q", solid(2, 2, {1, 1, 1, 255}), 600, 40)}, 512, 768, 512, 0));
    const FileDoc file = read_doc(save(doc, with_history()));
    ASSERT_TRUE(file.history);
    ASSERT_EQ(file.history->undo.size(), 1u);
    // "at" is minus the origin minus the anchor: -512 + 64 = -448 across and 0 - 32 = -32 down.
    // The picture at 600, 40 is then recorded at 600 - 448 = 152 and 40 - 32 = 8.
    EXPECT_EQ(file.history->undo[0], (FileStep{512, 768, -448, -32, {0}}));
    // A record's position less "at" is where the layer stood in that step.
    const auto q = std::get<FileImage>(object_of(file.history->objects[0]));
    EXPECT_EQ(q.x - file.history->undo[0].at_x, 600);
    EXPECT_EQ(q.x, 600 - 448);
    EXPECT_EQ(q.y, 40 - 32);

    Document image = image_doc();
    image.undo.push_back(step({text_layer(2, "t")}, 80, 60));
    const FileDoc fi = read_doc(save(image, with_history()));
    EXPECT_EQ(fi.history->undo[0], (FileStep{80, 60, 0, 0, {0}}));
}

}  // namespace
}  // namespace bw
