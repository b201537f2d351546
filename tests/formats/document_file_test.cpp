/*
 * Feeds JSON texts to parse_file_doc and checks what comes back: a document with its defaults
 * filled in, or a failure of the whole text. The write side, write_file_doc and write_file_layer,
 * is held to exact text or read back as JSON. Layers reach the document writer as ready-made
 * strings behind shared pointers, so the layer writer runs first. Steps of the history point into
 * a pool of objects by index, and the parser passes those indexes on without checking them against
 * the pool. Nesting depth and list lengths are tried on both sides of their limits.
 */
#include "core/formats/document_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace bw {
namespace {

// Only format, version and page are required. An image page also needs its two sizes, while a
// notebook needs nothing but its kind. Version 7 is read like version 1, so the parser itself
// turns no document away for a higher number.
TEST(DocumentFile, MinimalDocumentsReadWithDefaults) {
    const auto doc = parse_file_doc(R"({"format": "bwnb", "version": 1, "page": {"kind": "image", "width": 640, "height": 480}})");
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_EQ(doc->format, "bwnb");
    EXPECT_EQ(doc->version, 1u);
    EXPECT_EQ(doc->generator, "");
    EXPECT_FALSE(doc->page.notebook);
    EXPECT_EQ(doc->page.width, 640u);
    EXPECT_EQ(doc->page.height, 480u);
    EXPECT_TRUE(doc->layers.empty());
    EXPECT_FALSE(doc->history);

    const auto nb = parse_file_doc(R"({"format": "bwnb", "version": 7, "page": {"kind": "notebook"}})");
    ASSERT_TRUE(nb) << nb.error();
    EXPECT_TRUE(nb->page.notebook);
    EXPECT_EQ(nb->page.paper, (std::vector<uint8_t>{255, 255, 255}));
    EXPECT_TRUE(nb->page.paper_export);
    EXPECT_EQ(nb->page.grid, GridMode::Off);
    EXPECT_FALSE(nb->page.view);

    // A record may also be an array, with its fields taken by position: format, version,
    // generator, page, and within the page kind, width, height. Fields at the end that have
    // defaults, here layers and history, may be left off.
    const auto arr = parse_file_doc(R"(["bwnb", 1, "x", ["image", 2, 3]])");
    ASSERT_TRUE(arr) << arr.error();
    EXPECT_EQ(arr->generator, "x");
    EXPECT_EQ(arr->page.width, 2u);
    EXPECT_EQ(arr->page.height, 3u);
}

// Documents that differ from a valid one in one place: accepted or refused as a whole.
TEST(DocumentFile, AcceptsAndRefusesByTheRecordRules) {
    // The page is pasted in as raw JSON and rest follows it inside the outer object, so a
    // non-empty rest has to begin with a comma.
    auto doc = [](std::string page, std::string rest = "") {
        return R"({"format": "bwnb", "version": 1, "page": )" + page + rest + "}";
    };
    const std::string nb = R"({"kind": "notebook"})";
    struct Case {
        std::string text;
        bool ok;
    };
    // Key order is free and unknown keys are skipped, but a repeated known key, a missing required
    // one or a value of the wrong type refuses everything. Integers must be written as such: 1.0
    // is no version, and 4294967296 is 2^32, one past 32 bits. A null stands for "absent" in view
    // and history but not in opacity. A layer's "object" must be present, yet any value will do,
    // even null. The step with layers [0, 0] passes although no pool is given, because indexes are
    // not checked here.
    const Case cases[] = {
        {doc(R"({"width": 2, "height": 3, "kind": "image"})"), true},
        {doc(R"({"kind": "Image", "width": 2, "height": 3})"), false},
        {doc(R"({"width": 2, "height": 3})"), false},
        {doc(R"({"kind": "image", "kind": "image", "width": 2, "height": 3})"), false},
        {doc(R"({"kind": "image", "width": 2, "width": 2, "height": 3})"), false},
        {doc(R"({"kind": "image", "width": 2})"), false},
        {doc(R"({"kind": "image", "width": -2, "height": 3})"), false},
        {doc(R"(["image", 2, 3, 4])"), false},
        {doc(R"(null)"), false},
        {R"({"format": "bwnb", "version": 1.0, "page": {"kind": "notebook"}})", false},
        {R"({"format": "bwnb", "version": -1, "page": {"kind": "notebook"}})", false},
        {R"({"format": "bwnb", "version": 4294967296, "page": {"kind": "notebook"}})", false},
        {R"({"format": "bwnb", "page": {"kind": "notebook"}})", false},
        {R"(["bwnb", 1])", false},
        {R"({"format": "bwnb", "format": "bwnb", "version": 1, "page": {"kind": "notebook"}})", false},
        {doc(R"({"kind": "notebook", "paper": []})"), true},
        {doc(R"({"kind": "notebook", "paper": [256, 0, 0]})"), false},
        {doc(R"({"kind": "notebook", "view": null})"), true},
        {doc(R"({"kind": "notebook", "view": {"x": 1.5, "y": 0, "zoom": 1}})"), false},
        {doc(R"({"kind": "notebook", "view": {"x": 1, "y": 0}})"), false},
        {doc(R"({"kind": "notebook", "unknown": [[[{"a": 1}]]]})"), true},
        {doc(nb, R"(, "layers": [{"object": null}, {"object": 5}, {"object": "x"}])"), true},
        {doc(nb, R"(, "layers": [{"name": "a"}])"), false},
        {doc(nb, R"(, "layers": [{"object": 1, "object": 2}])"), false},
        {doc(nb, R"(, "layers": [{"object": 1, "opacity": null}])"), false},
        {doc(nb, R"(, "history": null)"), true},
        {doc(nb, R"(, "history": {})"), true},
        {doc(nb, R"(, "history": {"undo": [{"size": [100, 100], "layers": [0]}]})"), false},
        {doc(nb, R"(, "history": {"undo": [{"size": [100], "at": [0, 0], "layers": [0]}]})"), false},
        {doc(nb, R"(, "history": {"undo": [{"size": [100, 100, 1], "at": [0, 0], "layers": [0]}]})"), false},
        {doc(nb, R"(, "history": {"undo": [{"size": [1, 1], "at": [0, 0], "layers": [-1]}]})"), false},
        {doc(nb, R"(, "history": {"undo": [{"size": [1, 1], "at": [0, 0], "layers": [0, 0], "x": {}}]})"), true},
        {doc(nb, R"(, "history": {"undo": [], "undo": []})"), false},
        {doc(nb, R"(, "history": {"objects": [{"name": "no object"}]})"), false},
        {doc(nb) + " \n", true},
        {doc(nb) + " x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = parse_file_doc(c.text);
        EXPECT_EQ(r.ok(), c.ok) << (r.ok() ? "" : r.error());
    }
}

// The two long texts differ only in their redo step, so the refusal of the first can come from
// nothing else.
TEST(DocumentFile, NotebookPageAndHistoryValues) {
    const auto doc = parse_file_doc(R"({
      "format": "bwnb", "version": 1,
      "page": {"paper": [1, 2], "grid": "opposite", "kind": "notebook", "paper_export": false,
               "view": {"x": -5, "y": 9, "zoom": 2}},
      "layers": [{"name": "L", "visible": false, "opacity": 0.5, "object": {"type": "future", "k": [1]}}],
      "history": {"objects": [{"object": null}],
                  "undo": [{"size": [10, 20], "at": [-448, -32], "layers": [0, 0, 7]}],
                  "redo": [["size-less array form is by position"]]}
    })");
    // The redo step in array form has a text where "size" must be: refused.
    EXPECT_FALSE(doc);

    const auto ok = parse_file_doc(R"({
      "format": "bwnb", "version": 1,
      "page": {"paper": [1, 2], "grid": "opposite", "kind": "notebook", "paper_export": false,
               "view": {"x": -5, "y": 9, "zoom": 2}},
      "layers": [{"name": "L", "visible": false, "opacity": 0.5, "object": {"type": "future", "k": [1]}}],
      "history": {"objects": [{"object": null}],
                  "undo": [{"size": [10, 20], "at": [-448, -32], "layers": [0, 0, 7]}],
                  "redo": [[[1, 2], [3, 4], []]]}
    })");
    ASSERT_TRUE(ok) << ok.error();
    // The paper list is kept at the length it was written with; two values are neither padded nor
    // refused, so whoever uses it must cope with any length.
    EXPECT_EQ(ok->page.paper, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(ok->page.grid, GridMode::Opposite);
    EXPECT_FALSE(ok->page.paper_export);
    EXPECT_EQ(ok->page.view, (FileView{-5, 9, 2.0f}));
    ASSERT_EQ(ok->layers.size(), 1u);
    EXPECT_EQ(ok->layers[0].name, "L");
    EXPECT_FALSE(ok->layers[0].visible);
    EXPECT_EQ(ok->layers[0].opacity, 0.5f);
    // The layer's object stays parsed JSON and is not interpreted at this stage. A type such as
    // "future" therefore costs at most that layer later on, not the document.
    EXPECT_EQ(*ok->layers[0].object.find("type")->string(), "future");
    ASSERT_TRUE(ok->history);
    EXPECT_EQ(ok->history->objects.size(), 1u);
    // The members run width, height, x, y, layers. Index 7 comes through although the pool holds a
    // single object, so users of a step must check the range themselves.
    EXPECT_EQ(ok->history->undo, (std::vector<FileStep>{{10, 20, -448, -32, {0, 0, 7}}}));
    // By position a step is size, at, layers: [[1, 2], [3, 4], []] gives width 1, height 2, x 3, y
    // 4 and no layers.
    EXPECT_EQ(ok->history->redo, (std::vector<FileStep>{{1, 2, 3, 4, {}}}));

    // An unknown grid word means Off rather than a refusal. The match minds case: the writer's
    // word is "auto", so "Auto" counts as unknown.
    for (const char* grid : {"", "Auto", "later-word"}) {
        const auto g = parse_file_doc(std::string(R"({"format":"bwnb","version":1,"page":{"kind":"notebook","grid":")") +
                                      grid + "\"}}");
        ASSERT_TRUE(g);
        EXPECT_EQ(g->page.grid, GridMode::Off);
    }
}

// The limit applies to values that are kept, and to everything inside the page, even keys that are
// then ignored. With the layer at level 3, an object of 124 levels reaches level 127 and is read;
// one level more is refused.
TEST(DocumentFile, DepthLimitSparesOnlyValuesSkippedOutsideThePage) {
    auto nest = [](size_t n) { return std::string(n, '[') + std::string(n, ']'); };
    auto doc = [](std::string page, std::string rest) {
        return R"({"format": "bwnb", "version": 1, "page": )" + page + rest + "}";
    };
    const std::string nb = R"({"kind": "notebook"})";
    // Root level 1, layers array 2, layer 3: "object" may hold 124 more levels.
    EXPECT_TRUE(parse_file_doc(doc(nb, R"(, "layers": [{"object": )" + nest(124) + "}]")));
    EXPECT_FALSE(parse_file_doc(doc(nb, R"(, "layers": [{"object": )" + nest(125) + "}]")));
    // Unknown keys of the root, a layer, the history or a step may nest this deep. A skipper that
    // called itself once per level would need 100000 stack frames, so keep that path free of such
    // recursion.
    const std::string deep = nest(100000);
    EXPECT_TRUE(parse_file_doc(doc(nb, R"(, "extra": )" + deep)));
    EXPECT_TRUE(parse_file_doc(doc(nb, R"(, "layers": [{"object": 1, "extra": )" + deep + "}]")));
    EXPECT_TRUE(parse_file_doc(doc(nb, R"(, "history": {"x": )" + deep + R"(, "undo": [{"size": [1, 1], "at": [0, 0], "layers": [], "x": )" + deep + "}]}")));
    // The very same value under an unknown key of the page is refused.
    EXPECT_FALSE(parse_file_doc(doc(R"({"kind": "notebook", "extra": )" + deep + "}", "")));
}

// The result is compared as text, so key order, indentation and number form are all fixed: whole
// floats keep their ".0", each array element has its own line, and an empty array stays "[]".
TEST(DocumentFile, WritesThePrettyForm) {
    FileDocOut doc;
    doc.page.notebook = true;
    doc.page.paper = {10, 20, 30};
    doc.page.grid = GridMode::Auto;
    doc.page.view = FileView{165, -36, 1.5f};
    // write_file_layer gives compact text, yet the expected document shows the layer indented to
    // its place: the document writer lays it out again. The space inside "Camada 1" must survive
    // that. Both optional image fields are empty, so neither key appears.
    doc.layers.push_back(std::make_shared<const std::string>(
        write_file_layer("Camada 1", true, 1.0f, FileImage{3, -4, std::nullopt, std::nullopt})));
    // The members are objects, undo, redo. The step's index 0 points at nothing in the empty pool,
    // and the writer puts it out as given.
    doc.history = FileDocOut::History{{}, {FileStep{5, 6, -448, -32, {0}}}, {}};
    // The generator text is spelled out here, so this expectation has to change together with
    // kNotebookGenerator.
    EXPECT_EQ(write_file_doc(doc),
              R"({
  "format": "bwnb",
  "version": 1,
  "generator": "Brushwright 0.1226.67",
  "page": {
    "kind": "notebook",
    "paper": [
      10,
      20,
      30
    ],
    "paper_export": true,
    "grid": "auto",
    "view": {
      "x": 165,
      "y": -36,
      "zoom": 1.5
    }
  },
  "layers": [
    {
      "name": "Camada 1",
      "visible": true,
      "opacity": 1.0,
      "object": {
        "type": "image",
        "pos": [
          3,
          -4
        ]
      }
    }
  ],
  "history": {
    "objects": [],
    "undo": [
      {
        "size": [
          5,
          6
        ],
        "at": [
          -448,
          -32
        ],
        "layers": [
          0
        ]
      }
    ],
    "redo": []
  }
})");

    // A page is an image unless notebook is set. With no history given the key is left out
    // altogether, not written as null or as empty lists.
    FileDocOut image;
    image.page.width = 64;
    image.page.height = 32;
    const std::string text = write_file_doc(image);
    EXPECT_EQ(text.find("history"), std::string::npos);
    const auto back = parse_file_doc(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->generator, kNotebookGenerator);
    EXPECT_EQ(back->page, image.page);
}

// JSON has no form for NaN or infinity, so opacity is brought into 0 to 1 before it is written: 2
// becomes 1, -1 and minus infinity become 0, and NaN, which no clamp by comparison settles,
// becomes 1, fully opaque.
TEST(DocumentFile, LayerRecordsNeverHoldNonFiniteOpacity) {
    struct Case {
        float opacity;
        float written;
    };
    const Case cases[] = {{std::nanf(""), 1.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f},
                          {-std::numeric_limits<float>::infinity(), 0.0f}};
    for (const auto& c : cases) {
        const std::string json = write_file_layer("n", false, c.opacity, FileImage{});
        JsonReader r(json);
        JsonValue v;
        ASSERT_TRUE(r.read(v) && r.finish()) << json;
        EXPECT_EQ(v.find("opacity")->to_f32(), c.written) << json;
        // Compact output has no blanks between tokens. Looking for a blank anywhere works only
        // because the name "n" holds none.
        EXPECT_EQ(json.find(' '), std::string::npos);
    }
}

TEST(DocumentFile, LayerListsPastTheLimitAreReadButNotKept) {
    // Joins n copies of item with commas and no brackets; n = 0 gives an empty text, which makes
    // an empty array once placed between brackets.
    const auto list = [](size_t n, const std::string& item) {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
        return out;
    };
    const std::string layer = R"({"object": 0})";
    const auto doc = [](const std::string& layers, const std::string& history) {
        return R"({"format": "bwnb", "version": 1, "page": {"kind": "notebook"}, "layers": [)" + layers +
               R"(], "history": )" + history + "}";
    };
    const auto history = [](const std::string& objects, const std::string& steps) {
        return R"({"objects": [)" + objects + R"(], "undo": [)" + steps + R"(], "redo": []})";
    };
    const auto step = [](const std::string& layers) { return R"({"size": [1, 1], "at": [0, 0], "layers": [)" + layers + "]}"; };

    // At the limits everything is kept.
    auto full = parse_file_doc(doc(list(kMaxStackLayers, layer), history(list(kMaxStackLayers, layer), step(list(kMaxStackLayers, "0")))));
    ASSERT_TRUE(full);
    EXPECT_FALSE(full->layers_over_limit);
    EXPECT_EQ(full->layers.size(), kMaxStackLayers);
    EXPECT_FALSE(full->history->over_limit);
    EXPECT_EQ(full->history->undo.at(0).layers.size(), kMaxStackLayers);

    // One more page layer: none is kept. One more of the pool, of a step's indexes, of a
    // list's indexes in all, or of a list's steps: nothing of the history is kept.
    auto page = parse_file_doc(doc(list(kMaxStackLayers + 1, layer), "null"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->layers_over_limit);
    EXPECT_TRUE(page->layers.empty());
    // Each case trips one limit. In the third, 60 full steps hold 60 * kMaxStackLayers indexes and
    // the step after them adds one more, so the total is too high although no single step is. The
    // steps of the fourth have no indexes, which leaves only their number to object to.
    const std::string over[] = {
        history(list(kMaxStackLayers + 1, layer), ""),
        history(layer, step(list(kMaxStackLayers + 1, "0"))),
        history(layer, list(60, step(list(kMaxStackLayers, "0"))) + "," + step("0")),
        history(layer, list(kMaxStackLayers + 1, step(""))),
    };
    for (const std::string& h : over) {
        // Too long a history is no parse error: the document loads with its layer, and the history
        // is present but flagged and emptied. Callers must look at over_limit to tell this from a
        // history that was empty in the file.
        auto d = parse_file_doc(doc(layer, h));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->layers.size(), 1u);
        ASSERT_TRUE(d->history);
        EXPECT_TRUE(d->history->over_limit);
        EXPECT_TRUE(d->history->objects.empty() && d->history->undo.empty());
    }
    // Past the limit the records are still read: a fault there is a fault of the file.
    EXPECT_FALSE(parse_file_doc(doc(list(kMaxStackLayers, layer) + R"(, {"name": 1, "object": 0})", "null")));
}

}  // namespace
}  // namespace bw
