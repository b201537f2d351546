/*
 * Crafts notebook containers in memory, loads each into a Document through
 * read_notebook_container() and checks the outcome. A refused load must leave the document
 * untouched and give an exact message; a load that opens may still leave out layers it cannot read
 * and say so in doc.message. The page tests trace how the size of a notebook page and the shift of
 * its content follow from the objects in it. The last test reads fixture files from disk instead.
 */
#include "core/formats/notebook_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/formats/gif_codec.h"
#include "core/formats/jpeg_codec.h"
#include "core/model/notebook_growth.h"
#include "notebook_craft.h"
#include "test_pictures.h"

// A notebook the editor grew to its limit opens again: what a load takes holds what growth makes.
static_assert(bw::kLoadedNotebookMaxSide >= bw::kNotebookMaxSide && bw::kNotebookMaxArea >= uint64_t(bw::kNotebookMaxPixels));

namespace bw {
namespace {

// These texts are compared whole, so a change of wording in the reader must be made here too.
// kNewer comes after a count, as in "1 " + kNewer.
const std::string kDamaged = "O arquivo está danificado ou não é um .bwnb.";
const std::string kTooFar = "Este arquivo tem objetos longe demais para esta versão do Brushwright.";
const std::string kTooBig = "O Caderno é grande demais para abrir neste aparelho.";
const std::string kNewer = "objeto(s) de uma versão mais nova do Brushwright ficaram de fora.";
const std::string kHistory = "O histórico do Desfazer deste arquivo não pôde ser lido.";

// A document as the interface passes it: fresh, with a marker to see it untouched.
Document fresh() {
    // Since the last id is 41, the first layer a load adds gets 42, and a refused load must leave
    // 41 in place.
    Document d;
    d.last_layer_id = 41;
    return d;
}

// The document is filled in place; the result carries only the view state, or the error.
Result<NotebookViewState> load(Document& doc, const std::vector<uint8_t>& file) {
    return read_notebook_container(doc, file);
}

// For layers that hold pixels only: the result of pixels() is dereferenced unchecked, while at()
// throws when the layer is absent.
const PixelContent& px(const Document& d, size_t i) { return *d.layers.at(i).pixels(); }

TEST(NotebookReader, RefusalsLeaveTheDocumentAsItWas) {
    const std::vector<uint8_t> red = png_of(solid(4, 3, {255, 0, 0, 255}));
    const std::string one_image = image_layer(0, 0, "images/a.png");
    // The file is a function, so each one is built when its case runs. A message of "*" stands for
    // a decoder's own text, which is checked only for the word PNG.
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> file;
        std::string message;
    };
    // The cases go from the container through the JSON and the page size to the images and the
    // placement of objects. Positions at both ends of the 64-bit range are included because
    // shifting them or taking their distance could overflow; they must end in the ordinary "too
    // far" refusal.
    const Case cases[] = {
        {"truncated file",
         [&] {
             auto f = notebook_file(image_doc(8, 8, one_image), {{"images/a.png", red}});
             // The cut falls at the end of the file, where a ZIP keeps its directory.
             f.resize(f.size() - 30);
             return f;
         },
         kDamaged},
        {"bad CRC",
         [&] {
             auto z = notebook_zip(image_doc(8, 8, one_image), {{"images/a.png", red}});
             z.last().crc = 7;
             return z.build();
         },
         kDamaged},
        {"encrypted entry",
         [&] {
             auto z = notebook_zip(image_doc(8, 8, one_image), {{"images/a.png", red}});
             // Bit 0 of the ZIP flags marks an encrypted entry, and bit 11 says that names are
             // UTF-8. Encryption has its own message, apart from damage.
             z.entries[1].flags = 0x0801;
             return z.build();
         },
         "O arquivo está protegido por senha."},
        {"unknown compression",
         [&] {
             auto z = notebook_zip(image_doc(8, 8, ""));
             // ZIP method 14 is LZMA. An unread method is reported as such, not as damage.
             z.last().method = 14;
             return z.build();
         },
         "O arquivo usa uma compressão que o Brushwright não lê."},
        {"no document", [] { return ZipCraft().add("mimetype", bytes_of("x")).build(); },
         "falta no arquivo: document.json"},
        {"duplicate key",
         [] { return notebook_file(R"({"format": "bwnb", "version": 1, "version": 1, "page": ["image", 2, 2]})"); },
         kDamaged},
        {"format in another case", [] { return notebook_file(R"({"format": "BWNB", "version": 1, "page": ["image", 2, 2]})"); },
         kDamaged},
        {"not JSON", [] { return notebook_file("{\"format\": \"bwnb\","); }, kDamaged},
        {"image page too large", [] { return notebook_file(image_doc(16384, 7325, "")); },
         "imagem grande demais (16384 × 7325)"},
        {"image page of zero width", [] { return notebook_file(image_doc(0, 5, "")); }, "imagem grande demais (0 × 5)"},
        {"missing image entry", [&] { return notebook_file(image_doc(8, 8, one_image)); },
         "falta no arquivo: images/a.png"},
        {"image entry too large",
         [&] {
             // This picture has only 200,000 pixels but is 20000 wide, and the message names the
             // size found in the image, not that of the 8 × 8 page.
             return notebook_file(image_doc(8, 8, one_image), {{"images/a.png", png_of(solid(20000, 10, {0, 0, 0, 0}))}});
         },
         "imagem grande demais (20000 × 10)"},
        {"image entry undecodable",
         [&] {
             auto bad = red;
             // The first 40 bytes still hold the PNG signature and the whole IHDR, 33 bytes
             // together, so the size can be read but the pixels cannot.
             bad.resize(40);
             return notebook_file(image_doc(8, 8, one_image), {{"images/a.png", bad}});
         },
         "*"},
        {"notebook objects too far apart",
         [&] {
             return notebook_file(notebook_doc(image_layer(0, 0, "") + ", " + image_layer(20'000'000, 0, "")));
         },
         kTooFar},
        {"notebook too large",
         [&] {
             // 6000 × 5000 is 30,000,000 pixels, past the 26,214,400 a notebook may take even
             // before any outline or margin, so narrower margins cannot help.
             return notebook_file(notebook_doc(R"({"object": {"type": "shape", "pos": [0, 0], "tool": "rect",
                                                   "a": [0, 0], "b": [6000, 5000]}})"));
         },
         kTooBig},
        {"notebook content at the end of the 64-bit range",
         [&] { return notebook_file(notebook_doc(image_layer(INT64_MIN, INT64_MAX, ""))); }, kTooFar},
        {"image layer beyond the placement limit",
         [&] { return notebook_file(image_doc(8, 8, image_layer(-16'777'217, 0, ""))); }, kTooFar},
    };
    for (const Case& c : cases) {
        Document doc = fresh();
        // The document starts with a layer, a width and an id of its own, so a load that wrote any
        // of them before it failed would show below.
        doc.layers.push_back(Layer{"keep", PixelContent{SharedPixels(PixelBuffer(2, 2))}, 9});
        doc.width = 2;
        Result<NotebookViewState> r = load(doc, c.file());
        // Stops here if the file opened, since r.error() needs a failed result.
        ASSERT_FALSE(r) << c.what;
        if (c.message == "*") EXPECT_NE(r.error().find("PNG"), std::string::npos) << c.what << ": " << r.error();
        else EXPECT_EQ(r.error(), c.message) << c.what;
        EXPECT_EQ(doc.layers.size(), 1u) << c.what;
        EXPECT_EQ(doc.width, 2u);
        EXPECT_EQ(doc.revision, 0u) << c.what;
        EXPECT_EQ(doc.last_layer_id, 41u) << c.what;
        EXPECT_FALSE(doc.message) << c.what;
    }
}

// One row fewer than the size refused above: 16384 × 7324 is 119,996,416 pixels, 16384 × 7325 is
// 120,012,800. A load that succeeds raises the revision from 0 to 1, and a page without layers has
// no current layer.
TEST(NotebookReader, ImagePagesUpToTheLimitOpen) {
    Document doc = fresh();
    ASSERT_TRUE(load(doc, notebook_file(image_doc(16384, 7324, ""))));
    EXPECT_EQ(doc.width, 16384u);
    EXPECT_EQ(doc.height, 7324u);
    EXPECT_FALSE(doc.notebook);
    EXPECT_FALSE(doc.current_layer);
    EXPECT_EQ(doc.revision, 1u);
}

// The page starts 128 pixels before the content, moved further out to a multiple of 32, and ends
// 128 pixels after it. The shift is the start negated; added to a position in the file it gives
// the position on the page.
TEST(NotebookReader, NotebookPagesAreDerivedFromTheContent) {
    struct Case {
        std::string layers;
        uint32_t w, h;
        int64_t shift_x, shift_y;
        int32_t layer_x, layer_y;  // of the first layer, when there is one
    };
    const std::vector<CraftImage> images = {{"images/ten.png", png_of(solid(10, 10, {1, 2, 3, 255}))}};
    // For the image at -1000: the start is -1128, moved out to -1152, and the end is -990 + 128 =
    // -862. That makes 290 wide, with the layer at -1000 + 1152 = 152. An empty notebook counts as
    // one pixel at the origin, so 128 + 1 + 128 = 257.
    const Case cases[] = {
        {"", 257, 257, 128, 128, 0, 0},
        {image_layer(0, 0, "images/ten.png"), 266, 266, 128, 128, 128, 128},
        {image_layer(5, 7, "images/ten.png"), 271, 273, 128, 128, 133, 135},
        {image_layer(-1000, 0, "images/ten.png"), 290, 266, 1152, 128, 152, 128},
    };
    for (const Case& c : cases) {
        Document doc = fresh();
        // The images go with every case, so the empty notebook also shows that an entry no layer
        // names does no harm.
        Result<NotebookViewState> r = load(doc, notebook_file(notebook_doc(c.layers), images));
        ASSERT_TRUE(r) << r.error();
        EXPECT_TRUE(doc.notebook);
        EXPECT_EQ(doc.width, c.w) << c.layers;
        EXPECT_EQ(doc.height, c.h) << c.layers;
        // The anchor keeps the whole shift in 64 bits, while the layers hold page positions.
        EXPECT_EQ(doc.save_anchor, std::make_pair(c.shift_x, c.shift_y));
        EXPECT_EQ(doc.origin_x, 0);
        if (!doc.layers.empty()) {
            EXPECT_EQ(px(doc, 0).x, c.layer_x);
            EXPECT_EQ(px(doc, 0).y, c.layer_y);
        }
    }
}

TEST(NotebookReader, ContentNearTheMemoryLimitGetsNarrowerMargins) {
    // A 5000 × 5000 rectangle fits the 26,214,400 pixels with its outline, but not with the
    // room kept around shapes and the margins: they are narrowed, and the file still opens.
    Document doc = fresh();
    Result<NotebookViewState> r = load(doc, notebook_file(notebook_doc(R"({"object": {"type": "shape",
        "pos": [0, 0], "tool": "rect", "a": [0, 0], "b": [5000, 5000]}})")));
    ASSERT_TRUE(r) << r.error();
    // The limit equals 5120 × 5120. With its outline the square takes 5034 a side and fits; full
    // margins of 128 would make it 5290, which does not.
    EXPECT_LE(uint64_t(doc.width) * doc.height, kNotebookMaxArea);
    const ShapeObject& s = *doc.layers.at(0).shape();
    EXPECT_GE(s.a.x, 17.0f);  // the outline's reach: half the shaft, twice the width, 3
    // Together with the check on a.x, this shows that the outline is not clipped at the left or
    // right edge even with the margins narrowed.
    EXPECT_LE(s.b.x + 17, float(doc.width));
    EXPECT_LT(doc.width, 5034u + 256u);
}

TEST(NotebookReader, ShapesCountWithTheirRealExtent) {
    // A circle's radius reaches beyond its two points; the margin adds 2 × width + 16.
    Document doc = fresh();
    // For the ellipse tool a is the centre and b a point on the circle: (300, 400) lies 500 away,
    // so the circle reaches 500 to every side, well outside the box from a to b.
    const std::string circle = R"({"name": "c", "object": {"type": "shape", "pos": [1000, 1000], "tool": "ellipse",
        "a": [0, 0], "b": [300, 400], "style": {"width": 2}}})";
    ASSERT_TRUE(load(doc, notebook_file(notebook_doc(circle))));
    // Radius 500 about (1000, 1000), with the outline's reach (13): 487..1513; widened by
    // 2 × 16 (the default shaft) + 16 to 439..1561, then the margin: origin 288 on the 32
    // grid, right edge 1689.
    EXPECT_EQ(doc.width, 1401u);
    EXPECT_EQ(doc.height, 1401u);
    const ShapeObject& s = *doc.layers.at(0).shape();
    // The points come out in page positions, with the file's pos included: 1000 + 0 - 288 = 712
    // here, and 1000 + 300 - 288 = 1012 and 1000 + 400 - 288 = 1112 for b.
    EXPECT_EQ(s.a, (PointF{712, 712}));
    EXPECT_EQ(s.b, (PointF{1012, 1112}));
}

// A layer with an unknown object type is skipped and the rest keep their order. It uses up no id:
// "bottom" gets 42 and "top" 43, and the last layer kept becomes the current one.
TEST(NotebookReader, LayersOfANewerVersionAreLeftOutAndCounted) {
    const std::string layers = image_layer(0, 0, "", "", "bottom") + R"(, {"name": "mid", "object": {"type": "video"}}, )" +
                               image_layer(0, 0, "", "", "top");
    Document doc = fresh();
    ASSERT_TRUE(load(doc, notebook_file(image_doc(8, 8, layers))));
    ASSERT_EQ(doc.layers.size(), 2u);
    EXPECT_EQ(doc.layers[0].id, 42u);
    EXPECT_EQ(doc.layers[1].id, 43u);
    EXPECT_EQ(doc.layers[1].name, "top");
    EXPECT_EQ(doc.current_layer, 43u);
    EXPECT_EQ(doc.message, "1 " + kNewer);
}

// A known object with unusable data is treated like an unknown one: its layer is dropped and
// counted in the same message, and the image layer after it still loads.
TEST(NotebookReader, BadStrokePointsCostOnlyTheirLayer) {
    const std::string ink = R"({"object": {"type": "ink", "pos": [0, 0], "size": [5, 5], "strokes": [{"pen": "pen",
        "color": [0, 0, 0, 255], "size": 2, "at": [0, 0], "points": [1, 2, 3, 4]}]}})";
    Document doc = fresh();
    ASSERT_TRUE(load(doc, notebook_file(image_doc(8, 8, ink + ", " + image_layer(0, 0, "")))));
    EXPECT_EQ(doc.layers.size(), 1u);
    EXPECT_EQ(doc.message, "1 " + kNewer);
}

TEST(NotebookReader, DeepNestingNeverExhaustsTheStack) {
    // The brackets balance, so the text is well-formed JSON and only its depth is on trial. A
    // parser that called itself once per level would need a million stack frames.
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    // Skipped under an unknown key: the file opens.
    Document doc = fresh();
    ASSERT_TRUE(load(doc, notebook_file(image_doc(8, 8, "", R"(, "later": )" + deep))));
    // Where a value is kept, past 127 levels the file is refused as damaged.
    Document refused = fresh();
    // The same text under "object", a key the reader knows, is refused instead of skipped.
    Result<NotebookViewState> r = load(refused, notebook_file(image_doc(8, 8, R"({"object": )" + deep + "}")));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), kDamaged);
}

TEST(NotebookReader, OpacityIsMadeValid) {
    const std::string layers = R"({"opacity": 1.7, "object": {"type": "image", "pos": [0, 0]}},
                                  {"opacity": -0.2, "object": {"type": "image", "pos": [0, 0]}})";
    Document doc = fresh();
    ASSERT_TRUE(load(doc, notebook_file(image_doc(8, 8, layers))));
    // Values outside 0 to 1 are clamped to the nearer end, not refused, and since the ends are
    // exact floats, plain equality will do.
    EXPECT_EQ(doc.layers[0].opacity, 1.0f);
    EXPECT_EQ(doc.layers[1].opacity, 0.0f);
    // A layer without pixels keeps one transparent pixel.
    EXPECT_EQ(px(doc, 0).pixels->width, 1u);
    EXPECT_EQ(px(doc, 0).pixels->data, std::vector<uint8_t>(4, 0));
}

TEST(NotebookReader, NotebookSettingsAndView) {
    Document doc = fresh();
    Result<NotebookViewState> r =
        load(doc, notebook_file(notebook_doc(image_layer(0, 0, ""),
                                             R"(, "paper": [10, 20], "paper_export": false, "grid": "opposite",
                                                "view": {"x": 100, "y": -3, "zoom": 2})")));
    ASSERT_TRUE(r);
    // The file gives only red and green; the missing blue and alpha are filled with 255.
    EXPECT_EQ(doc.paper, (Rgba{10, 20, 255, 255}));
    EXPECT_FALSE(doc.paper_export);
    EXPECT_EQ(r->grid, GridMode::Opposite);
    ASSERT_TRUE(r->view);
    // The view moves with the content: the single pixel at the origin gives a shift of 128, so x
    // is 100 + 128 = 228 and y is -3 + 128 = 125. The zoom stays.
    EXPECT_EQ(*r->view, (NotebookView{228.0, 125.0, 2.0f}));

    // Loaded into the same document on purpose: an image page must clear the notebook flag left by
    // the first load, and it brings no view or grid of its own.
    Result<NotebookViewState> image = load(doc, notebook_file(image_doc(8, 8, "")));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->view);
    EXPECT_EQ(image->grid, GridMode::Off);
    EXPECT_FALSE(doc.notebook);
}

// The entry keeps its .png name while holding JPEG or GIF bytes, so the format must be told from
// the content. JPEG is lossy, hence the tolerance of 8 per comparison.
TEST(NotebookReader, ImageEntriesInOtherFormatsDecode) {
    const PixelBuffer pic = solid(6, 4, {200, 100, 50, 255});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int tolerance;
    };
    const Case cases[] = {
        {"jpeg", *encode_jpeg(pic, 95), 8},
        {"gif", *encode_gif(pic), 8},
    };
    for (const Case& c : cases) {
        Document doc = fresh();
        Result<NotebookViewState> r =
            load(doc, notebook_file(image_doc(8, 8, image_layer(1, 2, "images/a.png")), {{"images/a.png", c.bytes}}));
        ASSERT_TRUE(r) << c.what << ": " << r.error();
        EXPECT_TRUE(test::same_pixels(*px(doc, 0).pixels, pic, c.tolerance)) << c.what;
        // On an image page the layer stays at the position in the file; no shift is added as in a
        // notebook.
        EXPECT_EQ(px(doc, 0).x, 1);
    }
}

TEST(NotebookReader, FixturesOpen) {
    // The seeds of the fuzz target: hand-made files with every object kind and a history,
    // and hostile ones whose layer lists go past what a load keeps.
    const std::map<std::string, std::string> hostile = {
        {"hostile-page-layers.bwnb", "O arquivo é pesado demais para abrir neste aparelho."},
        {"hostile-step-references.bwnb", kHistory},
    };
    size_t opened = 0, refused = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(BW_FIXTURES_DIR) + "/notebook")) {
        if (e.path().extension() != ".bwnb") continue;
        std::ifstream in(e.path(), std::ios::binary);
        // Binary mode keeps the bytes as they are on every platform, and the empty braces make the
        // end-of-stream iterator.
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        Document doc = fresh();
        Result<NotebookViewState> r = load(doc, bytes);
        const auto h = hostile.find(e.path().filename().string());
        if (h == hostile.end()) {
            ASSERT_TRUE(r) << e.path() << ": " << r.error();
            EXPECT_FALSE(doc.message) << e.path();
            ++opened;
        } else {
            // The expected text may come either as the error of a load that failed or as the
            // message of one that opened, as with a history that cannot be read while the page
            // can.
            EXPECT_EQ(r ? doc.message.value_or("") : r.error(), h->second) << e.path();
            ++refused;
        }
    }
    // The counts catch files that have gone missing, which the loop alone would not notice. A new
    // ordinary fixture means raising the 3; a new hostile one needs its entry in the map.
    EXPECT_EQ(opened, 3u);
    EXPECT_EQ(refused, hostile.size());
}

}  // namespace
}  // namespace bw
