/*
 * Saves small documents to a temporary folder and checks both the files and the state left in the
 * AppState. The save dialog's proposals are checked first, as data, with no window opened. The
 * export tests then call export_document_to and read the results back with outside programs, so a
 * mistake shared by the program's own writer and reader cannot hide. Several tests first make an
 * edit, because what matters afterwards is whether the work still counts as unsaved. The last test
 * runs in a child process with a memory limit.
 */
#include "app/documents/export_document.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>

#include "app/documents/autosave.h"
#include "app/documents/document_tabs.h"
#include "app/document_fixtures.h"
#include "app/platform/file_dialog.h"
#include "formats/outside_tools.h"

namespace bw {
namespace {

using test::give_page;
using test::solid;

std::vector<std::string> labels(const std::vector<platform::FileFilter>& filters) {
    std::vector<std::string> out;
    for (const auto& f : filters) out.push_back(f.label);
    return out;
}

// A 6 × 4 page, its left half opaque orange and its right half transparent.
void half_transparent_page(AppState& app) {
    PixelBuffer p = solid(6, 4, {250, 120, 10, 255});
    // Only alpha is cleared: the right half keeps its orange under an alpha of 0, so an export
    // that drops alpha without flattening would show it.
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 3; x < 6; ++x) p.pixel(x, y)[3] = 0;
    app.doc.width = 6;
    app.doc.height = 4;
    app.doc.layers.push_back(test::pixel_layer(app.doc.new_layer_id(), std::move(p)));
}

TEST(SaveDialog, ProposesTheDocumentsFormatNameAndFolder) {
    TempDir dir;
    auto app = test::state_in(dir);
    // A document with no path yet is proposed as a PSD named "imagem".
    EXPECT_EQ(proposed_save_key(*app), "psd");
    platform::FileDialogRequest r = save_dialog_request(*app, proposed_save_key(*app));
    EXPECT_EQ(r.file_name, "imagem.psd");
    EXPECT_EQ(labels(r.filters), (std::vector<std::string>{"PSD (com camadas)", "Brushwright (camadas, traços e formas)",
                                                          "JPEG", "PNG (transparente)", "WebP", "BMP", "TIFF", "GIF",
                                                          "PDF (uma página)", "ICO (ícone do Windows)", "ICNS (ícone do Mac)"}));
    EXPECT_FALSE(r.folder);

    // The extension is in capitals on purpose: the key and the proposed name must both come out in
    // lower case.
    app->doc_path = "/notas/Nota.BWNB";
    app->prefs.last_dir = "/notas";
    EXPECT_EQ(proposed_save_key(*app), "bwnb");
    r = save_dialog_request(*app, "bwnb");
    EXPECT_EQ(r.file_name, "Nota.bwnb");
    EXPECT_EQ(r.filters[0].label, "Brushwright (camadas, traços e formas)");
    EXPECT_EQ(r.folder, std::filesystem::path("/notas"));
    EXPECT_EQ(save_filters("jpeg")[0].label, "Brushwright (camadas, traços e formas)") << "only the table's keys move";
    EXPECT_EQ(save_filters("tif")[0].extensions, (std::vector<std::string>{"tif", "tiff"}));

    // The default extension is added only to a name that has none. An existing one stays as typed,
    // capitals included.
    EXPECT_EQ(with_default_extension("/a/desenho", "psd"), std::filesystem::path("/a/desenho.psd"));
    EXPECT_EQ(with_default_extension("/a/desenho.PNG", "psd"), std::filesystem::path("/a/desenho.PNG"));
    // Each letter becomes a bracket pair so that the pattern matches either case, while the bare
    // star passes through unchanged.
    EXPECT_EQ(platform::case_insensitive_glob("png"), "*.[pP][nN][gG]");
    EXPECT_EQ(platform::case_insensitive_glob("*"), "*");
}

TEST(ExportDocument, EveryRasterFormatReadsBackInOutsideTools) {
    TempDir dir;
    auto app = test::state_in(dir);
    half_transparent_page(*app);
    struct Case {
        const char* name;
        const char* check;  // a command that must succeed on the file
        int tolerance;      // of ImageMagick's reading against the page (-1: not compared)
    };
    // Tolerance 0 asks for exact values. With −1 the outside tool only has to accept the file.
    const Case cases[] = {
        {"a.PNG", "identify", 0},           {"a.webp", "webpinfo -quiet", 0}, {"a.tif", "tiffinfo", 0},
        {"a.tiff", "tiffinfo", 0},          {"a.bmp", "identify", 0},         {"a.gif", "identify", -1},
        {"a.jpg", "identify", -1},          {"a.jpeg", "identify", -1},       {"a.pdf", "pdfinfo", -1},
        {"a.psd", "identify", -1},          {"a.ico", "icotool -l", -1},      {"a.icns", "icns2png -l", -1},
    };
    const PixelBuffer page = *app->doc.layers[0].pixels()->pixels;
    for (const Case& c : cases) {
        const auto path = dir.path / c.name;
        ASSERT_TRUE(export_document_to(*app, path, 1)) << c.name << ": " << app->status_text;
        EXPECT_EQ(app->status_text, "Salvo: " + path.string());
        int st = 0;
        // Error output is joined to the normal output so that a failing tool's complaint shows up
        // in the test message.
        const std::string out = test::run(std::string(c.check) + " " + test::shell_quoted(path) + " 2>&1", &st);
        EXPECT_EQ(st, 0) << c.name << ": " << out;
        if (c.tolerance >= 0) {
            const PixelBuffer back = test::magick_rgba(path);
            ASSERT_EQ(back.width, 6u) << c.name;
            // Column 0 is in the opaque half and column 5 in the transparent one. Red is compared
            // only where the page is opaque, as colour under zero alpha is not visible.
            for (uint32_t x : {0u, 5u}) {
                EXPECT_NEAR(back.pixel(x, 2)[3], page.pixel(x, 2)[3], c.tolerance) << c.name;
                if (page.pixel(x, 2)[3]) {
                    EXPECT_NEAR(back.pixel(x, 2)[0], 250, c.tolerance) << c.name;
                }
            }
        }
    }
    // JPEG has no alpha: transparent pixels are flattened onto white.
    const PixelBuffer jpeg = test::magick_rgba(dir.path / "a.jpg");
    EXPECT_GT(jpeg.pixel(5, 2)[0], 240);
    EXPECT_GT(jpeg.pixel(5, 2)[2], 240);
    // The orange has a blue of 10. The limit of 60 leaves room for JPEG loss and still tells it
    // from the white of the other half.
    EXPECT_LT(jpeg.pixel(0, 2)[2], 60);
    int st = 0;
    // The AE metric counts differing pixels, and compare exits with 0 only when the images count
    // as alike.
    test::run("/usr/bin/compare -metric AE " + test::shell_quoted(dir.path / "a.PNG") + " " +
                  test::shell_quoted(dir.path / "a.webp") + " null: 2>&1",
              &st);
    EXPECT_EQ(st, 0) << "lossless WebP equals the PNG pixel for pixel";
    EXPECT_EQ(file_names_in(dir.path).size(), 13u) << "the twelve files and the session file, no temporary file";
}

TEST(ExportDocument, OnlyFilesThatKeepThePageWholeMarkTheDocumentSaved) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 8, 8);
    test::edit(*app);
    autosave_current(*app);
    const auto copy = *autosave_copy_path(app->autosave);
    std::filesystem::create_directories(copy.parent_path());
    // A file is put at the copy's path by hand, so that the checks below can tell whether an
    // export keeps or deletes it.
    std::ofstream(copy) << "copy";

    ASSERT_TRUE(export_document_to(*app, dir.path / "x.jpg", 2));
    // The JPEG still becomes the document's path and heads the recent files, though it does not
    // count as a full save.
    EXPECT_EQ(app->doc_path, dir.path / "x.jpg");
    EXPECT_EQ(app->prefs.recent.front(), (dir.path / "x.jpg").string());
    EXPECT_TRUE(differs_from_baseline(*app)) << "a JPEG loses colours: the work is still unsaved";
    EXPECT_TRUE(has_autosave_copy(app->autosave));
    EXPECT_TRUE(std::filesystem::exists(copy));

    ASSERT_TRUE(export_document_to(*app, dir.path / "x.png", 3));
    EXPECT_FALSE(differs_from_baseline(*app));
    EXPECT_FALSE(has_autosave_copy(app->autosave));
    EXPECT_FALSE(std::filesystem::exists(copy)) << "saving elsewhere deletes the copy";
    EXPECT_FALSE(app->layered_save_fingerprint) << "PNG is not a layered format";
    // With the copy gone, the session file must list no document either, or it would point to work
    // that no longer needs recovering.
    EXPECT_EQ(read_text(dir.path / "session.json"), "{\n  \"docs\": []\n}");

    ASSERT_TRUE(export_document_to(*app, dir.path / "x.PSD", 4));
    // The fingerprint matches the layers as they are now, so a later change to them can be told
    // from the layered file.
    EXPECT_EQ(app->layered_save_fingerprint, layer_stack_hash(app->doc));
}

TEST(ExportDocument, ANotebookFileKeepsTheLayersAndTakesTheHistoryOnce) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 8, 8);
    test::edit(*app);
    app->doc.layers.push_back(test::pixel_layer(app->doc.new_layer_id(), solid(8, 8, {0, 0, 0, 255}), "Tinta"));
    app->include_undo_history = true;
    const auto path = dir.path / "Nota.BWNB";
    ASSERT_TRUE(export_document_to(*app, path, 1)) << app->status_text;
    // The choice to include the history holds for one save and is cleared by it, so the next save
    // leaves the history out unless asked again.
    EXPECT_FALSE(app->include_undo_history);
    EXPECT_EQ(app->layered_save_fingerprint, layer_stack_hash(app->doc)) << "no PSD needed to keep the layers";
    EXPECT_FALSE(current_has_unsaved_work(*app));
    int st = 0;
    const std::string listing = test::run("unzip -l " + test::shell_quoted(path), &st);
    EXPECT_EQ(st, 0) << listing;
    EXPECT_NE(listing.find("mimetype"), std::string::npos);
    EXPECT_NE(listing.find("document.json"), std::string::npos);
    // The -p option prints the entry itself, so the layer name and the history can be searched for
    // as plain text.
    const std::string doc = test::run("unzip -p " + test::shell_quoted(path) + " document.json");
    EXPECT_NE(doc.find("\"Tinta\""), std::string::npos);
    EXPECT_NE(doc.find("\"history\""), std::string::npos);
}

TEST(ExportDocument, FailuresSayWhyAndChangeNothing) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 8, 8, "/a/antes.png");
    test::edit(*app);
    const auto target = dir.path / "keep.png";
    std::ofstream(target) << "old";
    struct Case {
        std::filesystem::path path;
        std::string status;
    };
    const Case cases[] = {
        {dir.path / "a.xyz", "Erro ao salvar: formato .xyz não suportado"},
        {dir.path / "a.", "Erro ao salvar: formato . não suportado"},
        {dir.path / "missing" / "a.png", ""},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(export_document_to(*app, c.path, 5));
        // The missing folder's case leaves its status empty because the rest of that message is
        // not fixed here. The prefix check below still covers it.
        if (!c.status.empty()) {
            EXPECT_EQ(app->status_text, c.status);
        }
        EXPECT_EQ(app->status_text.rfind("Erro ao salvar: ", 0), 0u) << app->status_text;
        EXPECT_EQ(app->status_time, 5);
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
    // A page too large for lossless WebP fails in the codec; the target keeps its content.
    app->doc.width = 16384;
    // The layer is replaced to match the new page. At 16384 wide it is one pixel over WebP's limit
    // of 16383 a side.
    app->doc.layers[0] = test::pixel_layer(1, solid(16384, 1, {1, 1, 1, 255}));
    app->doc.height = 1;
    EXPECT_FALSE(export_document_to(*app, dir.path / "keep.webp", 6));
    EXPECT_EQ(read_text(target), "old");
    EXPECT_EQ(app->doc_path, std::filesystem::path("/a/antes.png"));
    EXPECT_TRUE(app->prefs.recent.empty());
    EXPECT_EQ(file_names_in(dir.path), (std::vector<std::string>{"keep.png"})) << "no temporary file is left";
}

TEST(ExportDocument, ANotebookExportsItsContentWithAMargin) {
    TempDir dir;
    auto app = test::state_in(dir);
    app->doc.notebook = true;
    app->doc.paper = {0, 6, 31, 255};
    app->doc.paper_export = false;
    app->doc.width = app->doc.height = 512;
    PixelBuffer ink = solid(90, 10, {255, 255, 255, 255});
    app->doc.layers.push_back(test::pixel_layer(app->doc.new_layer_id(), std::move(ink)));
    app->doc.layers[0].pixels()->x = 10;
    ASSERT_TRUE(export_document_to(*app, dir.path / "n.png", 0));
    const PixelBuffer png = test::magick_rgba(dir.path / "n.png");
    // The sizes fit a margin of 128 with edges on multiples of 32. The ink ends at x = 100 and y =
    // 10; with the margin that is 228 and 138, rounded up to 256 and 160. The 128 before the
    // origin makes 384 × 288.
    EXPECT_EQ(png.width, 384u);
    EXPECT_EQ(png.height, 288u);
    EXPECT_EQ(png.pixel(0, 0)[3], 0) << "transparent where nothing is drawn";
    // The ink's first pixel, at (10, 0) on the page, lands 128 further along both axes.
    EXPECT_EQ(png.pixel(138, 128)[3], 255);
    ASSERT_TRUE(export_document_to(*app, dir.path / "n.jpg", 0));
    const PixelBuffer jpg = test::magick_rgba(dir.path / "n.jpg");
    // The paper is (0, 6, 31): low red rules out a white background, and the blue check after it
    // rules out black.
    EXPECT_LT(jpg.pixel(4, 4)[0], 20) << "JPEG always has the paper behind";
    EXPECT_GT(jpg.pixel(4, 4)[2], 15);

    // The ink now ends in column 16,199, below 16,384 by itself, so it is the added margin that
    // passes the limit.
    app->doc.layers[0].pixels()->x = 16199 - 89;
    EXPECT_FALSE(export_document_to(*app, dir.path / "wide.png", 0));
    EXPECT_EQ(app->status_text, "Erro ao salvar: O Caderno é grande demais para salvar (limite de 16.384 px por lado).");
}

// The virtual memory this process has mapped, in bytes.
uint64_t mapped_bytes() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Exports a notebook whose page needs more memory than the process may take; exits 0 when
// the export failed with the out-of-memory message.
[[noreturn]] void export_with_little_memory() {
    TempDir dir;
    auto app = test::state_in(dir);
    app->doc.notebook = true;
    app->doc.width = app->doc.height = 512;
    // Two dots far apart: a 10,272-pixel square area, whose paper and composed page take
    // about 420 MB each; the process may map only 300 MB more.
    app->doc.layers.push_back(test::pixel_layer(app->doc.new_layer_id(), solid(1, 1, {0, 0, 0, 255})));
    app->doc.layers.push_back(test::pixel_layer(app->doc.new_layer_id(), solid(1, 1, {0, 0, 0, 255})));
    app->doc.layers[1].pixels()->x = app->doc.layers[1].pixels()->y = 9999;
    rlimit limit{};
    // The limit is measured after the document is built, so the 300 MB are left for the export
    // itself. RLIMIT_AS caps address space, so a large allocation fails at once instead of being
    // granted and running out when touched.
    limit.rlim_cur = mapped_bytes() + (300ull << 20);
    limit.rlim_max = RLIM_INFINITY;
    setrlimit(RLIMIT_AS, &limit);
    const bool saved = export_document_to(*app, dir.path / "big.jpg", 1);
    // The parent process sees just the exit code, so the result and the exact message are folded
    // into 0 or 1 here.
    std::exit(!saved && app->status_text == "Erro ao salvar: memória insuficiente" ? 0 : 1);
}

TEST(ExportDocumentDeathTest, RunningOutOfMemoryIsAMessageNotAnAbort) {
    // In this style the child runs the test program afresh instead of going on from a bare fork.
    // The memory limit ends with the child and does not touch other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(export_with_little_memory(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace bw
