/*
 * Drives open_file, open_dropped_files and add_image_layer and checks the tabs, layers, status
 * line and recent files they leave behind. Inputs are first written into a TempDir by the
 * program's encoders and exporter, by hand-built headers or by the PSD crafting helpers; then the
 * path is opened and the state compared. The document on screen is app->doc with app->doc_path,
 * while app->docs counts the tabs, so many tests check both. The bool given to open_file asks for
 * insertion as a layer into the current document, and the number after it is the time that ends up
 * in status_time.
 */
#include "app/documents/open_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/documents/document_tabs.h"
#include "app/documents/export_document.h"
#include "app/documents/image_layer.h"
#include "app/state/unsaved_work.h"
#include "app/document_fixtures.h"
#include "core/formats/jpeg_codec.h"
#include "core/formats/pdf_writer.h"
#include "core/formats/png_codec.h"
#include "formats/address_limit.h"
#include "formats/outside_tools.h"
#include "formats/psd_craft.h"

namespace bw {
namespace {

using test::give_page;
using test::solid;

// The bytes are PNG whatever extension p carries, which lets a test set a file's name against its
// content. The path is returned so that a call can stand inside a case table or an event.
std::filesystem::path write_png(const std::filesystem::path& p, uint32_t w, uint32_t h, Rgba c = {0, 128, 255, 255}) {
    test::write_bytes(p, *encode_png_export(solid(w, h, c)));
    return p;
}

// A BMP file header declaring a size, with no pixels after it.
std::filesystem::path write_bmp_header(const std::filesystem::path& p, uint32_t w, uint32_t h) {
    // 14 bytes of file header and 40 of info header, zeroed so that the fields not set below read
    // as 0.
    std::vector<uint8_t> b(54, 0);
    // BMP stores numbers low byte first: 16385 is 0x4001, so its four bytes are 01 40 00 00.
    auto le32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    // File size and pixel offset are both 54, so the pixels would begin exactly where the file
    // ends; 40 is the info header's own length.
    le32(2, 54), le32(10, 54), le32(14, 40), le32(18, w), le32(22, h);
    // One plane and 24 bits per pixel; both fields are 16 bits wide and their high bytes stay 0.
    b[26] = 1, b[28] = 24;
    test::write_bytes(p, b);
    return p;
}

// Upper and lower case count the same. By std::filesystem's rules a name like ".bwnb" has no
// extension, so it is a Picture, as is everything else not recognised. The files need not exist,
// since only the name is looked at.
TEST(OpenFile, KindFromTheExtensionAlone) {
    struct Case {
        const char* path;
        FileKind kind;
    };
    for (const Case c : {Case{"notes.BWNB", FileKind::Notebook}, Case{"a.Pdf", FileKind::Pdf}, Case{"b.psd", FileKind::Psd},
                         Case{"photo.PNG", FileKind::Picture}, Case{"Photo.Jpeg", FileKind::Picture},
                         Case{".bwnb", FileKind::Picture}, Case{"..", FileKind::Picture}, Case{"noext", FileKind::Picture}})
        EXPECT_EQ(file_kind(c.path), c.kind) << c.path;
}

// PNG bytes decode alike under a .jpg name and under none, so the content picks the decoder. Both
// rounds share one state, which is why the tabs are counted only after the loop.
TEST(OpenFile, APictureBecomesADocumentWhateverItsName) {
    TempDir dir;
    auto app = test::state_in(dir);
    for (const char* name : {"really-a-png.jpg", "no-extension"}) {
        const auto path = write_png(dir.path / name, 30, 20);
        open_file(*app, path, false, 2.5);
        EXPECT_EQ(app->doc.width, 30u) << name;
        EXPECT_EQ(app->doc_path, path);
        ASSERT_EQ(app->doc.layers.size(), 1u);
        EXPECT_EQ(app->doc.layers[0].name, "Fundo");
        EXPECT_TRUE(app->doc.undo.empty()) << "nothing to undo right after opening";
        EXPECT_FALSE(app->doc.current_layer);
        EXPECT_EQ(app->status_text, "Aberto: " + path.string());
        EXPECT_EQ(app->status_time, 2.5);
        EXPECT_EQ(app->prefs.recent.front(), path.string());
        EXPECT_EQ(app->prefs.last_dir, dir.path.string());
    }
    EXPECT_EQ(app->docs.size(), 2u) << "the first replaced the empty start document, the second got a tab";
}

// A JPEG whose EXIF block says "turn a quarter clockwise to show" (orientation 6).
std::vector<uint8_t> turned_jpeg(uint32_t w, uint32_t h) {
    std::vector<uint8_t> jpeg = *encode_jpeg(solid(w, h, {255, 0, 0, 255}), 90);
    // After the "Exif" mark comes a little-endian TIFF header whose directory starts at offset 8.
    // The directory has one entry: tag 0x0112, type 3 (a 16-bit number), count 1, value 6. Four
    // zero bytes then say that no further directory follows.
    const std::vector<uint8_t> exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                                       0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    // The segment length counts its own two bytes but not the marker, so 32 bytes of EXIF give 34.
    // The high byte is fixed at 0, so the EXIF block must not exceed 253 bytes.
    std::vector<uint8_t> app1 = {0xFF, 0xE1, 0, uint8_t(exif.size() + 2)};
    app1.insert(app1.end(), exif.begin(), exif.end());
    // The two-byte start-of-image marker has to stay first, so the segment goes in right behind
    // it.
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

// The pixels are stored 40 × 20; a quarter turn swaps the sides, so the page must come out 20 ×
// 40.
TEST(OpenFile, TheOrientationTagTurnsThePicture) {
    TempDir dir;
    auto app = test::state_in(dir);
    const auto path = dir.path / "turned.jpg";
    test::write_bytes(path, turned_jpeg(40, 20));
    open_file(*app, path, false, 0);
    EXPECT_EQ(app->doc.width, 20u);
    EXPECT_EQ(app->doc.height, 40u);
}

// The cases run one after another on the same state, so anything a failure left behind would also
// upset the rounds after it. An empty status in a case means that only the start of the message is
// compared.
TEST(OpenFile, FailuresLeaveTheDocumentsAsTheyWere) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 5, 5, "/a/keep.png");
    const std::string size_text = "imagem grande demais";
    struct Case {
        std::filesystem::path path;
        std::string status;
    };
    std::ofstream(dir.path / "broken.png") << "not a picture";
    std::ofstream(dir.path / ".bwnb") << "x";
    // Thirty bytes are enough for a 26-byte PSD header, so this file is refused for its signature
    // and not for its length.
    std::ofstream(dir.path / "fake.psd") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    std::ofstream(dir.path / "bad.bwnb") << "not a zip";
    // wide.bmp is one pixel over the side limit. area.bmp has both sides under 16384, so it is its
    // area that is refused: 12000 × 10001 is 120,012,000 pixels, one row more than 120 million.
    // The message has the same form for both.
    const Case cases[] = {
        {write_bmp_header(dir.path / "wide.bmp", 16385, 1), "Erro ao abrir: imagem grande demais (16385 × 1); o limite é 16384 px por lado"},
        {write_bmp_header(dir.path / "area.bmp", 12000, 10001), "Erro ao abrir: imagem grande demais (12000 × 10001); o limite é 16384 px por lado"},
        {dir.path / "missing.png", "Erro ao abrir: No such file or directory (os error 2)"},
        {dir.path / "broken.png", ""},
        {dir.path / ".bwnb", ""},
        {dir.path / "fake.psd", "Erro ao abrir PSD: não é um arquivo PSD"},
        {dir.path / "bad.bwnb", "Erro ao abrir: O arquivo está danificado ou não é um .bwnb."},
    };
    for (const Case& c : cases) {
        // Cleared so that a message left by the previous case cannot satisfy this one.
        app->status_text.clear();
        open_file(*app, c.path, false, 1);
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        if (c.status.empty())
            EXPECT_EQ(app->status_text.rfind("Erro ao abrir: ", 0), 0u) << app->status_text;
        else
            EXPECT_EQ(app->status_text, c.status);
        EXPECT_EQ(app->docs.size(), 1u) << c.path;
        EXPECT_EQ(app->doc_path, std::filesystem::path("/a/keep.png"));
        EXPECT_EQ(app->doc.width, 5u);
        EXPECT_TRUE(app->prefs.recent.empty()) << "only a success goes to the recent files";
    }
}

// The list is built as the exported page, b.png and c.png, with the middle one current. A failed
// open that jumped to the first or last tab, or added one, would therefore show.
TEST(OpenFile, ANotebookOpensInANewTabAndAFailedOneLeavesTheCurrentTab) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 6, 6);
    // The second layer proves that the notebook brings back layers and their names, not just a
    // flattened picture.
    app->doc.layers.push_back(test::pixel_layer(app->doc.new_layer_id(), solid(6, 6, {9, 9, 9, 255}), "Tinta"));
    const auto path = dir.path / "nota.bwnb";
    ASSERT_TRUE(export_document_to(*app, path, 0));
    test::open_tabs(*app, {"/f/b.png", "/f/c.png"});
    switch_document_tab(*app, 1);
    // "PK" are the first two bytes of a zip archive, so a look at those alone would let this file
    // through.
    std::ofstream(dir.path / "bad.bwnb") << "PK not really";
    open_file(*app, dir.path / "bad.bwnb", false, 0);
    EXPECT_EQ(app->docs.size(), 3u);
    EXPECT_EQ(app->current_doc, 1u) << "the tab that was current stays current";
    EXPECT_EQ(app->doc_path, std::filesystem::path("/f/b.png"));

    open_file(*app, path, true, 7);  // a notebook always opens as a document
    ASSERT_EQ(app->docs.size(), 4u);
    // The new tab goes to the end of the list, not beside tab 1, which was current.
    EXPECT_EQ(app->current_doc, 3u);
    ASSERT_EQ(app->doc.layers.size(), 2u);
    EXPECT_EQ(app->doc.layers[1].name, "Tinta");
    EXPECT_EQ(app->status_text, "Aberto: " + path.string());
    EXPECT_FALSE(current_has_unsaved_work(*app)) << "its layers are kept in its own file";
}

TEST(OpenFile, APdfsPagesBecomeLayersTheFirstOneVisible) {
    TempDir dir;
    auto app = test::state_in(dir);
    const auto page = dir.path / "page.pdf";
    test::write_bytes(page, *write_pdf(solid(96, 96, {0, 0, 255, 255})));
    const auto three = dir.path / "tres.pdf";
    int st = 0;
    // qpdf joins three copies of the one-page file. The test needs the tool installed, and stops
    // at the assertion below if the command fails, since everything after it relies on the joined
    // file.
    test::run("qpdf --empty --pages " + test::shell_quoted(page) + " " + test::shell_quoted(page) + " " +
                  test::shell_quoted(page) + " -- " + test::shell_quoted(three),
              &st);
    ASSERT_EQ(st, 0);
    open_file(*app, three, false, 2);
    ASSERT_EQ(app->doc.layers.size(), 3u);
    // The page is rendered anew rather than its picture unpacked: 96 pixels come back as 144, a
    // factor of 1.5.
    EXPECT_EQ(app->doc.width, 144u);
    EXPECT_EQ(app->doc.layers[0].name, "Fundo");
    // The 2 is the page number; the final 1 comes from the layer numbering that
    // NamesFollowTheNumberedRule tests.
    EXPECT_EQ(app->doc.layers[1].name, "Página 2 1");
    EXPECT_EQ(app->doc.layers[2].name, "Página 3 1");
    EXPECT_TRUE(app->doc.layers[0].visible);
    EXPECT_FALSE(app->doc.layers[1].visible);
    EXPECT_FALSE(app->doc.layers[2].visible);
    EXPECT_TRUE(app->doc.undo.empty());
    EXPECT_EQ(app->status_text, "PDF com 3 páginas: a primeira está visível; as outras são camadas ocultas.");

    open_file(*app, page, true, 3);  // inserted as a layer: the first page only, named by the file
    EXPECT_EQ(app->docs.size(), 1u);
    ASSERT_EQ(app->doc.layers.size(), 4u);
    EXPECT_EQ(app->doc.layers[3].name, "page 1");

    std::ofstream(dir.path / "bad.pdf") << "not a pdf";
    open_file(*app, dir.path / "bad.pdf", false, 4);
    EXPECT_EQ(app->status_text, "Erro ao abrir PDF: PDF inválido ou protegido por senha (Invalid)");
}

// A PSD header of w × h with `layers` empty layer records and nothing else.
std::vector<uint8_t> psd_with_records(uint32_t w, uint32_t h, int layers) {
    // Signature, version 1, six reserved bytes and 3 channels. PSD stores numbers high byte first,
    // so p32 emits the top byte first.
    std::vector<uint8_t> b = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
    auto p32 = [&](uint32_t v) { b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); };
    // A PSD header holds the height before the width.
    p32(h), p32(w);
    // 8 bits per channel and RGB mode complete the 26-byte header; the two zero lengths that
    // follow are the empty colour mode and image resource sections.
    b.insert(b.end(), {0, 8, 0, 3});
    p32(0), p32(0);
    // One record in bytes: rectangle 16, channel count 2, blend signature through filler 12,
    // length of the extra data 4, extra data 12. That makes 46, and the loop below must write
    // exactly as much.
    const uint32_t record = 16 + 2 + 12 + 4 + 12;
    // The outer length also covers the inner length field. For 21 layers the inner one is 2 + 46 ×
    // 21 = 968 and the outer one 972.
    p32(4 + 2 + record * layers), p32(2 + record * layers);
    b.insert(b.end(), {uint8_t(layers >> 8), uint8_t(layers)});
    for (int i = 0; i < layers; ++i) {
        for (int k = 0; k < 4; ++k) p32(0);
        b.insert(b.end(), {0, 0, '8', 'B', 'I', 'M', 'n', 'o', 'r', 'm', 255, 0, 0, 0});
        // The 12 bytes of extra data are an empty mask, empty blending ranges and an empty name
        // padded to four bytes.
        p32(12), p32(0), p32(0), p32(0);
    }
    // The merged image's compression code, 0 for raw, with no pixels behind it.
    b.insert(b.end(), {0, 0});
    return b;
}

// One exported file is opened three ways: as a document in a new tab, as a layer of that document,
// and as a layer on an empty start document, where there is no page to insert it into.
TEST(OpenFile, APsdOpensWithItsLayersOrFlattenedAsOne) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 12, 8);
    Layer top = test::pixel_layer(app->doc.new_layer_id(), solid(3, 3, {0, 0, 255, 255}), "Texto");
    top.visible = false;
    // A PSD keeps opacity in one byte, so 128/255 survives the trip, while 0.5 would fall between
    // 127 and 128.
    top.opacity = 128.0f / 255.0f;
    app->doc.layers.push_back(std::move(top));
    const auto path = dir.path / "camadas.psd";
    ASSERT_TRUE(export_document_to(*app, path, 0));

    open_file(*app, path, false, 1);
    ASSERT_EQ(app->docs.size(), 2u);
    ASSERT_EQ(app->doc.layers.size(), 2u);
    EXPECT_EQ(app->doc.layers[0].name, "Fundo");
    EXPECT_EQ(app->doc.layers[1].name, "Texto");
    EXPECT_FALSE(app->doc.layers[1].visible);
    EXPECT_FLOAT_EQ(app->doc.layers[1].opacity, 128.0f / 255.0f);
    EXPECT_NE(app->doc.layers[0].id, app->doc.layers[1].id);
    EXPECT_FALSE(current_has_unsaved_work(*app)) << "opened from a layered file";
    EXPECT_EQ(app->status_text, "Aberto: " + path.string());

    open_file(*app, path, true, 2);
    ASSERT_EQ(app->doc.layers.size(), 3u) << "inserted as one flattened layer";
    EXPECT_EQ(app->doc.layers[2].name, "camadas 1");
    // The hidden layer is blue 255 at about half opacity; blended in, it would lift this 10 to
    // about 133.
    EXPECT_EQ(app->doc.layers[2].pixels()->pixels->pixel(0, 0)[2], 10) << "the hidden layer is not in it";
    // If the next identifier matched a layer already present, the document's counter would not
    // have moved past the layers it took in.
    const LayerId next = app->doc.new_layer_id();
    for (const Layer& l : app->doc.layers) EXPECT_NE(l.id, next) << "a new layer's identifier is the document's own";

    auto fresh = test::state_in(dir);  // inserted into the empty start document: a document of its own
    open_file(*fresh, path, true, 3);
    ASSERT_EQ(fresh->doc.layers.size(), 1u);
    EXPECT_EQ(fresh->doc.layers[0].name, "Fundo");
    EXPECT_EQ(fresh->doc.width, 12u);
    EXPECT_EQ(fresh->doc_path, path);
}

TEST(OpenFile, PsdRefusals) {
    TempDir dir;
    auto app = test::state_in(dir);
    // One byte short of the 26-byte header. The signature is right, so it is the length that is
    // refused, with the same message as a wrong signature.
    std::vector<uint8_t> short_one(25, 0);
    std::memcpy(short_one.data(), "8BPS", 4);
    std::vector<uint8_t> header_only = psd_with_records(10, 10, 0);
    // Cut right behind the header, so the lengths of the following sections are missing.
    header_only.resize(26);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string status;
    };
    // c.psd breaks the side limit and d.psd only the area, at 120,010,000 pixels. The records in
    // e.psd are empty and the file is about 1 kB, so the refusal is reckoned from layer count and
    // page size: 21 × 6000 × 6000 pixels come to about 3 GB at 4 bytes each.
    const Case cases[] = {
        {"a.psd", short_one, "Erro ao abrir PSD: não é um arquivo PSD"},
        {"b.psd", header_only, "Erro ao abrir PSD: PSD inválido: dados incompletos"},
        {"c.psd", psd_with_records(16385, 1, 0), "Erro ao abrir PSD: PSD grande demais (16385 × 1); o limite é 16384 px por lado"},
        {"d.psd", psd_with_records(10000, 12001, 0), "Erro ao abrir PSD: PSD grande demais (10000 × 12001); o limite é 16384 px por lado"},
        {"e.psd", psd_with_records(6000, 6000, 21), "Erro ao abrir PSD: PSD com camadas demais para a memória (21 camadas de 6000 × 6000)"},
    };
    for (const Case& c : cases) {
        test::write_bytes(dir.path / c.name, c.bytes);
        open_file(*app, dir.path / c.name, false, 0);
        EXPECT_EQ(app->status_text, c.status) << c.name;
        // Width 0 is the start document without a page; a refused file must not give it one.
        EXPECT_EQ(app->doc.width, 0u);
    }
    give_page(*app, 4, 4);
    open_file(*app, dir.path / "a.psd", true, 0);
    EXPECT_EQ(app->status_text, "Erro ao abrir: não é um arquivo PSD") << "as a layer, the plain frame";
}

// A 10 × 10 PSD layer of one grey level in raw channels, or with its zlib data cut short.
test::CraftLayer grey_layer(uint8_t v, bool damaged) {
    test::CraftLayer l;
    l.bottom = l.right = 10;
    l.pascal = damaged ? "danificada" : "boa";
    // Channels 0, 1 and 2 are red, green and blue, and the same v in all three makes grey. No
    // transparency channel is added.
    for (int16_t id : {0, 1, 2}) {
        std::vector<uint8_t> plane = test::plane(std::vector<uint8_t>(100, v), 10, damaged ? test::Packing::Zip : test::Packing::Raw);
        // A zlib stream spends six bytes on its header and checksum alone, so six bytes cannot
        // hold the 100 pixels.
        if (damaged) plane.resize(6);
        l.channels.push_back({id, plane, std::nullopt});
    }
    return l;
}

// Layers the file holds but that cannot be read never vanish unseen, and a document that lacks
// them is never taken as the file saved: closing it asks, and saving over the file is a choice.
TEST(OpenFile, APsdWithUnreadableLayersSaysSoAndIsNotTakenAsSaved) {
    TempDir dir;
    // The two zero bytes are the code for raw data. The planes follow whole, one after another:
    // 100 bytes of red 40, then green 50, then blue 60.
    const std::vector<uint8_t> merged = [] {
        std::vector<uint8_t> m = {0, 0};
        for (uint8_t v : {40, 50, 60}) m.insert(m.end(), 100, v);
        return m;
    }();
    struct Case {
        const char* name;
        std::vector<test::CraftLayer> layers;
        std::vector<uint8_t> merged;
        size_t layers_open;
        std::string status;
    };
    // The three outcomes in turn: readable layers are kept and the lost ones counted; with none
    // readable, the merged image stands in; with no merged image either, the file is refused.
    const Case cases[] = {
        {"part.psd", {grey_layer(90, false), grey_layer(0, true), grey_layer(0, true)}, {}, 1,
         "Camadas do PSD que não puderam ser lidas e ficaram de fora: 2."},
        {"merged.psd", {grey_layer(0, true)}, merged, 1,
         "Nenhuma camada do PSD pôde ser lida; a imagem composta do arquivo foi aberta como uma só camada."},
        {"nothing.psd", {grey_layer(0, true)}, {}, 0, "Erro ao abrir PSD: PSD inválido: dados incompletos"},
    };
    for (const Case& c : cases) {
        auto app = test::state_in(dir);
        give_page(*app, 5, 5, "/a/keep.png");
        test::CraftPsd p;
        p.width = p.height = 10;
        p.layers = c.layers;
        p.merged = c.merged;
        test::write_bytes(dir.path / c.name, test::craft_psd(p));
        open_file(*app, dir.path / c.name, false, 1);
        EXPECT_EQ(app->status_text, c.status) << c.name;
        if (c.layers_open == 0) {
            EXPECT_EQ(app->docs.size(), 1u) << "nothing read: the current tab stays";
            EXPECT_EQ(app->doc_path, std::filesystem::path("/a/keep.png"));
            continue;
        }
        ASSERT_EQ(app->docs.size(), 2u) << c.name;
        ASSERT_EQ(app->doc.layers.size(), c.layers_open) << c.name;
        EXPECT_TRUE(current_has_unsaved_work(*app)) << c.name << ": the document lacks part of the file";
    }
    // Opens the file the loop wrote once more, now on an empty start document, to look at what the
    // merged image became.
    auto app = test::state_in(dir);
    open_file(*app, dir.path / "merged.psd", false, 1);
    EXPECT_EQ(app->doc.layers[0].name, "Fundo");
    // The last of the 100 pixels, read in green: a plane taken from the wrong offset would not
    // give 50.
    EXPECT_EQ(app->doc.layers[0].pixels()->pixels->pixel(9, 9)[1], 50);

    // Inserted as one layer, and opened flattened on the empty start document.
    give_page(*app, 10, 10);
    open_file(*app, dir.path / "part.psd", true, 2);
    EXPECT_EQ(app->status_text, "Camadas do PSD que não puderam ser lidas e ficaram de fora: 2.");
    auto fresh = test::state_in(dir);
    open_file(*fresh, dir.path / "part.psd", true, 3);
    EXPECT_EQ(fresh->status_text, "Camadas do PSD que não puderam ser lidas e ficaram de fora: 2.");
    EXPECT_TRUE(current_has_unsaved_work(*fresh));
}

// A 16384 × 7324 picture decodes into 480 MB; showing it takes a texture of as much again and
// the driver's own work beside it, and a graphics driver that cannot get that memory ends the
// program. With room for the picture but not its texture, the file is refused before it
// becomes a document.
TEST(OpenFile, APictureWhoseTextureCannotFitIsRefused) {
    TempDir dir;
    const auto path = write_png(dir.path / "big.png", 8192, 4096, {0, 0, 0, 255});  // 128 MB decoded
    auto app = test::state_in(dir);
    // 200 MB hold the 128 MB picture but not a second 128 MB for its texture. The outcome comes
    // back as text, so the result, the status and the width are joined into one string; the 0 at
    // its end shows that no document was made.
    const test::LimitedRun run = test::run_with_address_room(200u << 20, [&] {
        const bool opened = open_file(*app, path, false, 1);
        return (opened ? "opened: " : "refused: ") + app->status_text + " " + std::to_string(app->doc.width);
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.text, "refused: Erro ao abrir: memória insuficiente 0");
}

// A drop of a text file named fake.png beside a good picture: the good one opens, and the
// status keeps the failure, naming the file, instead of the good file's message.
TEST(OpenFile, AFailedFileOfADropStaysInTheStatus) {
    TempDir dir;
    std::ofstream(dir.path / "fake.png") << "just some text";
    // Both orders matter: with the fake file last its message would stay anyway, but with it first
    // the good file's message must not replace it.
    for (bool fake_first : {true, false}) {
        auto app = test::state_in(dir);
        FrameContext fx;
        fx.time = 4;
        std::vector<std::filesystem::path> paths = {dir.path / "fake.png", write_png(dir.path / "good.png", 6, 6)};
        if (!fake_first) std::swap(paths[0], paths[1]);
        for (const auto& p : paths) {
            InputEvent e;
            e.kind = InputEvent::Kind::FileDropped;
            e.text = p.string();
            fx.events.push_back(e);
        }
        open_dropped_files(*app, fx);
        EXPECT_EQ(app->doc.width, 6u) << "the good picture still opens";
        // Only the beginning is compared; what follows "PNG inválido" is left open.
        EXPECT_EQ(app->status_text.rfind("Arquivo solto fake.png: Erro ao abrir: PNG inválido", 0), 0u) << app->status_text;
    }
}

// The first picture fills the start document and gives it its path; once there is a page, the
// other two are inserted as layers, in the order of the events.
TEST(OpenFile, ThreeDroppedPicturesOnTheStartDocumentMakeOneDocument) {
    TempDir dir;
    auto app = test::state_in(dir);
    FrameContext fx;
    fx.time = 4;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        InputEvent e;
        e.kind = InputEvent::Kind::FileDropped;
        e.text = write_png(dir.path / name, 10, 10).string();
        fx.events.push_back(e);
    }
    open_dropped_files(*app, fx);
    EXPECT_EQ(app->docs.size(), 1u);
    ASSERT_EQ(app->doc.layers.size(), 3u);
    EXPECT_EQ(app->doc.layers[1].name, "b 1");
    EXPECT_EQ(app->doc.layers[2].name, "c 1");
    EXPECT_EQ(app->doc_path, dir.path / "a.png") << "layers leave the document's own file alone";
    // Pictures inserted as layers enter the recent files too, the latest in front.
    EXPECT_EQ(app->prefs.recent.front(), (dir.path / "c.png").string());
    // The mark tells later readers of the frame's events that this drop has been dealt with.
    EXPECT_TRUE(fx.events[0].consumed);
}

TEST(ImageLayer, GrowsThePageAsOneUndoStep) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 1000, 400);
    // Against a page of 1000 × 400 the 800 pixels of width fit, but the height has to grow from
    // 400 to 600.
    add_image_layer(*app, solid(800, 600, {1, 2, 3, 255}), "Foto", 3);
    EXPECT_EQ(app->doc.width, 1000u);
    EXPECT_EQ(app->doc.height, 600u);
    ASSERT_EQ(app->doc.layers.size(), 2u);
    const Layer& top = app->doc.layers[1];
    EXPECT_EQ(top.name, "Foto 1");
    // The picture sits at the left edge; centring it would give (1000 − 800) / 2 = 100.
    EXPECT_EQ(top.pixels()->x, 0);
    EXPECT_EQ(app->doc.current_layer, top.id);
    EXPECT_EQ(app->status_text, "Imagem colada. Escolha uma ferramenta e desenhe.");
    // The single entry holds the page as it was, 400 high with one layer, so one undo takes back
    // both the growth and the new layer.
    ASSERT_EQ(app->doc.undo.size(), 1u);
    EXPECT_EQ(app->doc.undo[0].height, 400u);
    EXPECT_EQ(app->doc.undo[0].layers.size(), 1u);
}

// Fitting 20000 × 10 into a page 100 wide scales by 1/200, which would leave a height of 0.05; it
// is held at 1 so that the layer keeps a row of pixels.
TEST(ImageLayer, APictureOverThePageLimitsShrinksIntoThePage) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 100, 100);
    add_image_layer(*app, solid(20000, 10, {1, 2, 3, 255}), "Faixa", 0);
    EXPECT_EQ(app->doc.width, 100u);
    const PixelBuffer& p = *app->doc.layers.back().pixels()->pixels;
    EXPECT_EQ(p.width, 100u);
    EXPECT_EQ(p.height, 1u);
}

TEST(ImageLayer, NamesFollowTheNumberedRule) {
    struct Case {
        std::vector<std::string> names;
        const char* expected;
    };
    // The results agree with counting the names that begin with the text, adding one and moving on
    // while that name is taken. "Foto 1" and "Foto 3" count two, "Foto 3" is taken, so "Foto 4"
    // follows; "Fotografia" counts as well and leads to "Foto 2". The first layer of a document is
    // "Fundo" whatever text is given.
    const Case cases[] = {
        {{"Fundo", "Foto 1", "Foto 3"}, "Foto 4"},
        {{"Fundo"}, "Foto 1"},
        {{"Fundo", "Fotografia"}, "Foto 2"},
        {{}, "Fundo"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto app = test::state_in(dir);
        // Setting a page size by hand keeps the case without layers apart from a document without
        // a page, which the next test covers.
        app->doc.width = app->doc.height = 4;
        for (const std::string& n : c.names) app->doc.layers.push_back(test::pixel_layer(app->doc.new_layer_id(), solid(4, 4, {}), n));
        add_image_layer(*app, solid(2, 2, {}), "Foto", 0);
        EXPECT_EQ(app->doc.layers.back().name, c.expected);
    }
}

// The document has a path and a layer but width 0, so the picture takes everything over: the old
// layer goes, no undo step is kept, and the path is dropped so that the new page is not tied to
// the old file.
TEST(ImageLayer, OnADocumentWithoutAPageThePictureIsThePage) {
    TempDir dir;
    auto app = test::state_in(dir);
    app->doc_path = "/a/old.bwnb";
    app->doc.layers.push_back(test::pixel_layer(9, solid(1, 1, {})));
    add_image_layer(*app, solid(30, 40, {}), "Colagem", 0);
    EXPECT_EQ(app->doc.width, 30u);
    ASSERT_EQ(app->doc.layers.size(), 1u);
    EXPECT_EQ(app->doc.layers[0].name, "Fundo");
    EXPECT_TRUE(app->doc.undo.empty());
    EXPECT_FALSE(app->doc_path);
    EXPECT_TRUE(app->fit_view);
}

}  // namespace
}  // namespace bw
