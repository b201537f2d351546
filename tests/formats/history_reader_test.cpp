/*
 * Builds notebook documents as JSON text, packs them with craft pictures into a container, loads
 * them and checks the undo and redo lists that come out. A document text is joined to its history
 * with +, and steps name layers by index into the history's own pool of objects. A bad step or
 * picture costs the whole history and leaves a message, while the page still loads. Layer ids are
 * shared between page and steps where the records are identical.
 */
#include "core/formats/history_reader.h"

#include <gtest/gtest.h>

#include "core/formats/notebook_reader.h"
#include "core/model/undo_history.h"
#include "notebook_craft.h"

namespace bw {
namespace {

const std::string kHistory = "O histórico do Desfazer deste arquivo não pôde ser lido.";

std::string step(uint32_t w, uint32_t h, const std::string& layers, int64_t at_x = 0, int64_t at_y = 0) {
    return R"({"size": [)" + std::to_string(w) + ", " + std::to_string(h) + R"(], "at": [)" + std::to_string(at_x) +
           ", " + std::to_string(at_y) + R"(], "layers": [)" + layers + "]}";
}

// A "history" member, added to a document text with `+` (it goes before the closing brace).
struct HistoryText {
    // Starts with a comma, so the document text must already hold at least one member.
    std::string member;
};

HistoryText history(const std::string& objects, const std::string& undo, const std::string& redo = "") {
    return {R"(, "history": {"objects": [)" + objects + R"(], "undo": [)" + undo + R"(], "redo": [)" + redo + "]}"};
}

// Cuts the last character, which must be the closing brace itself: a trailing newline in the
// document text would leave the brace in place and break the JSON.
std::string operator+(const std::string& doc, const HistoryText& h) {
    return doc.substr(0, doc.size() - 1) + h.member + "}";
}

std::string shape_named(const std::string& name, int x = 0) {
    return R"({"name": ")" + name + R"(", "object": {"type": "shape", "pos": [)" + std::to_string(x) +
           R"(, 0], "tool": "rect", "a": [0, 0], "b": [4, 4]}})";
}

// A failed load is reported with EXPECT_TRUE because gtest's ASSERT macros return without a value
// and can't stand in a function that has a result. The test then goes on with whatever the
// document holds.
Document load_ok(const std::string& json, const std::vector<CraftImage>& images = {}) {
    Document doc;
    Result<NotebookViewState> r = read_notebook_container(doc, notebook_file(json, images));
    EXPECT_TRUE(r) << (r ? "" : r.error());
    return doc;
}

std::vector<LayerId> ids_of(const UndoStep& s) {
    std::vector<LayerId> out;
    for (const Layer& l : s.layers) out.push_back(l.id);
    return out;
}

TEST(HistoryReader, OnlyTheLastSixtyStepsAreRead) {
    // Each step's width is its number, so the widths tell which were kept: 75 less 60 drops steps
    // 1 to 15, and the first one left is 16 wide.
    std::string undo;
    for (int i = 1; i <= 75; ++i) undo += (i > 1 ? ", " : "") + step(i, 10, "0");
    Document doc = load_ok(image_doc(8, 8, shape_named("page")) + history(shape_named("old"), undo));
    ASSERT_EQ(doc.undo.size(), 60u);
    EXPECT_EQ(doc.undo.front().width, 16u);
    EXPECT_EQ(doc.undo.back().width, 75u);
    EXPECT_TRUE(doc.redo.empty());
    EXPECT_FALSE(doc.message);
}

TEST(HistoryReader, IdenticalRecordsShareTheirLayerId) {
    // Pool: 0 = the page layer's twin, 1 = a layer only in the history, 2 = another.
    const std::string pool = shape_named("page") + ", " + shape_named("gone") + ", " + shape_named("other");
    std::string undo;
    for (int i = 0; i < 5; ++i) undo += (i ? ", " : "") + step(8, 8, "0, 1");
    const std::string redo = step(8, 8, "2, 2") + ", " + step(8, 8, "0, 99");
    Document doc = load_ok(image_doc(8, 8, shape_named("page")) + history(pool, undo, redo));
    ASSERT_EQ(doc.layers.size(), 1u);
    const LayerId page = doc.layers[0].id;
    ASSERT_EQ(doc.undo.size(), 5u);
    const LayerId gone = doc.undo[0].layers[1].id;
    EXPECT_NE(gone, page);
    for (const UndoStep& s : doc.undo) EXPECT_EQ(ids_of(s), (std::vector<LayerId>{page, gone}));
    // Listed twice in one step: two layers, the second with a new id; index 99 is skipped.
    ASSERT_EQ(doc.redo.size(), 2u);
    const std::vector<LayerId> twice = ids_of(doc.redo[0]);
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_NE(twice[0], twice[1]);
    EXPECT_EQ(ids_of(doc.redo[1]), std::vector<LayerId>{page});
    // The repeated record's second id is the last one given out, so the document's counter has to
    // end on it.
    EXPECT_EQ(doc.last_layer_id, twice[1]);

    // After an undo to a step holding the page layer's twin, the current layer still names it.
    ASSERT_TRUE(apply_undo(doc));
    EXPECT_EQ(doc.current_layer, page);
}

TEST(HistoryReader, StepsArePlacedWithTheLoadShift) {
    const std::string pool = R"({"object": {"type": "image", "pos": [-200, 40]}})";
    Document doc = load_ok(notebook_doc("") + history(pool, step(300, 300, "0", -256, 0)));
    ASSERT_EQ(doc.save_anchor, std::make_pair(int64_t{128}, int64_t{128}));
    ASSERT_EQ(doc.undo.size(), 1u);
    // The origin is minus "at" minus the save anchor: 256 - 128 = 128 across and 0 - 128 = -128
    // down.
    EXPECT_EQ(doc.undo[0].origin_x, 128);
    EXPECT_EQ(doc.undo[0].origin_y, -128);
    const PixelContent& p = *doc.undo[0].layers.at(0).pixels();
    // A layer stands at its file position less the step's "at": -200 + 256 = 56 across and 40 - 0
    // = 40 down.
    EXPECT_EQ(p.x, 56);
    EXPECT_EQ(p.y, 40);
}

TEST(HistoryReader, AnyProblemDropsTheWholeHistory) {
    const std::vector<CraftImage> broken = {{"images/bad.png", bytes_of("not a picture at all")}};
    struct Case {
        const char* what;
        std::string json;
    };
    // Each text has a sound page and one fault in its history. The first puts a good 8 by 8 step
    // before the bad one, so keeping just the readable steps would fail the test; the last moves a
    // shape from 0 to 20000000.
    const Case cases[] = {
        {"step of zero width", image_doc(8, 8, shape_named("p")) + history(shape_named("h"), step(8, 8, "0") + ", " + step(0, 100, "0"))},
        {"image step too large", image_doc(8, 8, shape_named("p")) + history(shape_named("h"), step(20000, 10, "0"))},
        {"missing image, used by no step", image_doc(8, 8, shape_named("p")) + history(image_layer(0, 0, "images/none.png"), "")},
        {"damaged image", image_doc(8, 8, shape_named("p")) + history(image_layer(0, 0, "images/bad.png"), step(8, 8, "0"))},
        {"layer too far", image_doc(8, 8, shape_named("p")) + history(shape_named("h"), step(8, 8, "0", -20'000'000, 0))},
    };
    for (const Case& c : cases) {
        Document doc = load_ok(c.json, broken);
        EXPECT_EQ(doc.layers.size(), 1u) << c.what;
        EXPECT_TRUE(doc.undo.empty()) << c.what;
        EXPECT_TRUE(doc.redo.empty()) << c.what;
        EXPECT_EQ(doc.message, kHistory) << c.what;
    }

    // A damaged image used by a page layer refuses the file instead.
    Document doc;
    EXPECT_FALSE(read_notebook_container(doc, notebook_file(image_doc(8, 8, image_layer(0, 0, "images/bad.png")), broken)));

    // Layers of a newer version and a lost history: both are told.
    Document both = load_ok(image_doc(8, 8, R"({"object": {"type": "hologram"}})") +
                            history(shape_named("h"), step(0, 0, "0")));
    EXPECT_EQ(both.message, "1 objeto(s) de uma versão mais nova do Brushwright ficaram de fora. " + kHistory);
}

TEST(HistoryReader, TheEmptyStateBeforeTheFirstPageReadsBack) {
    // Written for a picture pasted or captured into the empty start document.
    Document doc = load_ok(image_doc(8, 8, shape_named("p")) + history(shape_named("p"), step(0, 0, "") + ", " + step(8, 8, "0")));
    // A step of 0 by 0 is accepted here because it lists no layers; the same size with a layer in
    // it costs the history in the test above.
    ASSERT_EQ(doc.undo.size(), 2u);
    EXPECT_EQ(doc.undo[0].width, 0u);
    EXPECT_TRUE(doc.undo[0].layers.empty());
    EXPECT_FALSE(doc.message);
}

TEST(HistoryReader, NotebookStepsMayBeAsLargeAsNotebookPages) {
    // A notebook that grew beyond 16384 on one side keeps its history.
    Document doc = load_ok(notebook_doc(shape_named("p")) + history(shape_named("h"), step(20000, 1000, "0")));
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(doc.undo[0].width, 20000u);
    // Doubling the height refuses the step: 20 million pixels pass and 40 million do not, although
    // neither side is longer than the 20000 already accepted.
    Document too_big = load_ok(notebook_doc(shape_named("p")) + history(shape_named("h"), step(20000, 2000, "0")));
    EXPECT_TRUE(too_big.undo.empty());
}

TEST(HistoryReader, PageAndHistoryShareConversionsAndImages) {
    const std::vector<CraftImage> images = {{"images/a.png", png_of(solid(16, 16, {5, 6, 7, 255}))}};
    const std::string layer = image_layer(0, 0, "images/a.png");
    const std::string moved = image_layer(3, 0, "images/a.png");
    Document doc = load_ok(image_doc(16, 16, layer) + history(layer + ", " + moved, step(16, 16, "0") + ", " + step(16, 16, "1")), images);
    ASSERT_EQ(doc.undo.size(), 2u);
    const SharedPixels& page = doc.layers[0].pixels()->pixels;
    EXPECT_TRUE(doc.undo[0].layers[0].pixels()->pixels.same(page));
    EXPECT_TRUE(doc.undo[1].layers[0].pixels()->pixels.same(page));
    EXPECT_EQ(doc.undo[1].layers[0].pixels()->x, 3);
    EXPECT_EQ(doc.undo[0].layers[0].id, doc.layers[0].id);
    // The two records differ in x alone, 0 against 3, and that is enough for a separate layer id
    // over the same pixels.
    EXPECT_NE(doc.undo[1].layers[0].id, doc.layers[0].id);
}

}  // namespace
}  // namespace bw
