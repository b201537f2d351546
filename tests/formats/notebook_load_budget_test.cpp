// What a load may take: every notebook the editor can make reopens whole, history included,
// on a machine with the memory its layers need; small hostile files are refused (or lose
// their history) before anything is built, and cost little.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "core/base/available_memory.h"
#include "core/formats/layer_from_record.h"
#include "core/formats/notebook_reader.h"
#include "core/formats/notebook_writer.h"
#include "core/formats/save_snapshot.h"
#include "core/model/undo_history.h"
#include "core/render/ink_paint.h"
#include "core/render/layer_transform.h"
#include "notebook_craft.h"
#include "test_files.h"
#include "test_pictures.h"

namespace bw {
namespace {

const std::string kHeavy = "O arquivo é pesado demais para abrir neste aparelho.";
const std::string kHistory = "O histórico do Desfazer deste arquivo não pôde ser lido.";

constexpr uint64_t kGiB = uint64_t(1) << 30;

std::vector<uint8_t> save(Document& doc, bool with_history = false) {
    SaveCache cache = new_save_cache();
    SaveRequest request;
    request.with_history = with_history;
    Result<std::vector<uint8_t>> bytes = write_notebook_container(make_save_snapshot(doc, request), cache);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error());
    return bytes ? std::move(*bytes) : std::vector<uint8_t>();
}

Layer pixel_layer(Document& d, std::string name, SharedPixels px, int32_t x = 0, int32_t y = 0) {
    Layer l;
    l.name = std::move(name);
    l.id = d.new_layer_id();
    l.content = PixelContent{std::move(px), std::nullopt, std::nullopt, x, y};
    return l;
}

// A pen stroke of `size` from (x0, y0) to (x1, y1), a point every `spacing` pixels on the
// 1/16-pixel grid, as the canvas records a hand moving that far between two pointer events.
Stroke line_stroke(float x0, float y0, float x1, float y1, float size, Rgba color, float spacing) {
    Stroke s;
    s.size = size;
    s.color = color;
    const int n = std::max(1, int(std::hypot(x1 - x0, y1 - y0) / spacing));
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        s.points.push_back({std::round((x0 + (x1 - x0) * t) * 16) / 16, std::round((y0 + (y1 - y0) * t) * 16) / 16, 1});
    }
    return s;
}

uint64_t pixels_of(const Document& doc) {
    uint64_t n = 0;
    for (const Layer& l : doc.layers)
        if (const PixelContent* p = l.pixels()) n += p->pixels->pixel_count();
    return n;
}

// Each file reopens whole on a machine with `enough` memory, and is refused, before anything
// is built, where less than its layers need is available.
struct Reopen {
    uint64_t enough, too_little;
};

void expect_reopens(const std::vector<uint8_t>& file, const Reopen& m, const std::function<void(const Document&)>& check) {
    {
        Document doc;
        Result<NotebookViewState> r = read_notebook_container(doc, file, m.enough);
        ASSERT_TRUE(r) << r.error();
        EXPECT_FALSE(doc.message) << *doc.message;
        check(doc);
    }
    Document doc;
    Result<NotebookViewState> r = read_notebook_container(doc, file, m.too_little);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), kHeavy);
    EXPECT_TRUE(doc.layers.empty());
}

// Opens `file` in the helper program with at most 1 GiB of data, and gives its exit code
// (0 opened with its history, 1 opened without it and the history notice shown, 2 refused
// as too heavy) and the most memory it held.
struct Child {
    int exit_code = -1;
    uint64_t max_rss = 0;
};

Child open_in_child(const std::vector<uint8_t>& file) {
    TempDir dir;
    const std::filesystem::path path = dir.path / "notebook.bwnb";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit lim{kGiB, kGiB};
        setrlimit(RLIMIT_DATA, &lim);
        execl(BW_OPEN_NOTEBOOK_HELPER, BW_OPEN_NOTEBOOK_HELPER, path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    Child c;
    if (wait4(pid, &status, 0, &usage) != pid) return c;
    c.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    c.max_rss = uint64_t(usage.ru_maxrss) * 1024;
    return c;
}

TEST(NotebookLoadBudget, TenInkLayersOnANotebookAtItsPixelLimitReopen) {
    // 5120 × 5120 = 26,214,400 pixels, the most a notebook may grow to; ten ink layers, each
    // one diagonal stroke of size 20 across the page, so that each layer keeps the page's
    // size: 1 GiB of pixels from a file of a few kilobytes. (The writer reads only the box
    // of a layer's pixels, so the layers share one buffer here.)
    constexpr uint32_t kSide = 5120;
    Document d;
    d.notebook = true;
    d.width = d.height = kSide;
    const Stroke first = line_stroke(0, 0, kSide, kSide, 20, {0, 0, 0, 255}, 4);
    const SharedPixels painted(render_ink({first}, kSide, kSide));
    for (int i = 0; i < 10; ++i) {
        Stroke s = first;
        s.color = {uint8_t(20 * i), 40, 200, 255};
        Layer l = pixel_layer(d, "Linha " + std::to_string(i + 1), painted);
        l.pixels()->ink = InkObject(StrokeList{s});
        d.layers.push_back(std::move(l));
    }
    const std::vector<uint8_t> file = save(d);
    d = Document();
    EXPECT_LT(file.size(), 16'000u);
    expect_reopens(file, {2 * kGiB, 900'000'000}, [&](const Document& doc) {
        ASSERT_EQ(doc.layers.size(), 10u);
        EXPECT_GE(pixels_of(doc), 10u * (kSide - 16) * (kSide - 16));
        const PixelContent& top = *doc.layers.back().pixels();
        ASSERT_TRUE(top.ink);
        EXPECT_TRUE(test::same_pixels(*top.pixels, render_ink(**top.ink, top.pixels->width, top.pixels->height)));
    });
    // A process allowed 1 GiB of data has not the room: it refuses the file up front.
    const Child child = open_in_child(file);
    EXPECT_EQ(child.exit_code, 2);
    EXPECT_LT(child.max_rss, kGiB / 4);
}

TEST(NotebookLoadBudget, EnlargedAndTurnedImagesReopen) {
    // The transform keeps a picture within 120,000,000 pixels before it turns; the turned
    // picture may be larger still.
    {
        // A 200 × 200 picture on a 4000 × 3000 image page, scaled to 10000 × 10000 and turned
        // 30°: 13661 × 13661 pixels shown, from a file of a few kilobytes.
        Document d;
        d.width = 4000;
        d.height = 3000;
        d.layers.push_back(pixel_layer(d, "Imagem", SharedPixels(solid(200, 200, {200, 30, 30, 255})), 1900, 1400));
        transform_layer(d.layers.back(), {1900, 1400, 2100, 1600}, {-3000, -3500, 7000, 6500}, 30, 1);
        ASSERT_EQ(d.layers.back().pixels()->pixels->width, 13661u);
        const std::vector<uint8_t> file = save(d);
        d = Document();
        expect_reopens(file, {2 * kGiB, kGiB / 2}, [](const Document& doc) {
            ASSERT_EQ(doc.layers.size(), 1u);
            const PixelContent& p = *doc.layers[0].pixels();
            EXPECT_EQ(p.pixels->width, 13661u);
            ASSERT_TRUE(p.image);
            EXPECT_EQ((*p.image)->w, 10000.0f);
            EXPECT_EQ((*p.image)->angle, 30.0f);
        });
    }
    {
        // Two 8000 × 8000 layers on an 8000 × 8000 page, both turned 10°.
        Document d;
        d.width = d.height = 8000;
        PixelBuffer picture = solid(8000, 8000, {30, 90, 200, 255});
        for (uint32_t y = 0; y < 8000; y += 500) std::fill_n(picture.pixel(0, y), 8000 * 4, uint8_t(255));
        d.layers.push_back(pixel_layer(d, "Fundo", SharedPixels(std::move(picture))));
        transform_layer(d.layers.back(), {0, 0, 8000, 8000}, {0, 0, 8000, 8000}, 10, 2);
        Layer copy = clone_layer(d.layers.back());
        copy.id = d.new_layer_id();
        copy.name = "Fundo cópia";
        d.layers.push_back(std::move(copy));
        const std::vector<uint8_t> file = save(d);
        d = Document();
        expect_reopens(file, {2 * kGiB, kGiB}, [](const Document& doc) {
            ASSERT_EQ(doc.layers.size(), 2u);
            for (const Layer& l : doc.layers) {
                EXPECT_EQ(l.pixels()->pixels->width, 9268u);
                EXPECT_EQ((*l.pixels()->image)->angle, 10.0f);
            }
        });
    }
}

TEST(NotebookLoadBudget, AnInkLayerWithTheHistoryTheEditorKeepsReopensWithIt) {
    // A 3000 × 3000 notebook keeps 29 undo steps (1 GiB of history over 36,000,000 bytes a
    // step); 60 strokes of size 100 drawn one by one on one page-sized ink layer, saved with
    // the history: every step holds its own version of the layer, page-sized from the first
    // stroke on (the writer reads only the box of the pixels, so the versions share them).
    constexpr uint32_t kSide = 3000;
    Document d;
    d.notebook = true;
    d.width = d.height = kSide;
    ASSERT_EQ(undo_step_limit(d), 29u);
    StrokeList strokes;
    SharedPixels painted;
    for (int i = 0; i < 60; ++i) {
        const float k = float(i) * 45;
        strokes.push_back(line_stroke(60, 60 + k, kSide - 60, kSide - 60 - k, 100, {uint8_t(i * 4), 20, 120, 255}, 50));
        if (i == 0) painted = SharedPixels(render_ink(strokes, kSide, kSide));
        if (i > 0) push_undo_snapshot(d);
        d.layers.clear();
        Layer l = pixel_layer(d, "Linha 1", painted);
        l.id = 1;
        l.pixels()->ink = InkObject(strokes);
        d.layers.push_back(std::move(l));
    }
    ASSERT_EQ(d.undo.size(), 29u);
    const std::vector<uint8_t> file = save(d, true);
    d = Document();
    expect_reopens(file, {2 * kGiB, 30'000'000}, [&](const Document& doc) {
        ASSERT_EQ(doc.layers.size(), 1u);
        EXPECT_EQ((**doc.layers[0].pixels()->ink).size(), 60u);
        ASSERT_EQ(doc.undo.size(), 29u);
        EXPECT_EQ((**doc.undo.front().layers.at(0).pixels()->ink).size(), 31u);
        EXPECT_EQ((**doc.undo.back().layers.at(0).pixels()->ink).size(), 59u);
    });
    // Where only the page fits, the history is dropped and the page still opens.
    Document doc;
    ASSERT_TRUE(read_notebook_container(doc, file, 200'000'000));
    EXPECT_EQ(doc.layers.size(), 1u);
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_EQ(doc.message, kHistory);
}

// --- hostile files ------------------------------------------------------------------------

std::string steps_listing_zero(int steps, int refs) {
    std::string j = notebook_doc(shape_layer(0, 0, "rect"), "", "");
    j.pop_back();
    j += R"(, "history": {"objects": [)" + shape_layer(0, 0, "rect") + R"(], "undo": [)";
    std::string list;
    list.reserve(size_t(refs) * 2);
    for (int i = 0; i < refs; ++i) list += i ? ",0" : "0";
    for (int s = 0; s < steps; ++s) j += std::string(s ? ", " : "") + R"({"size": [300, 300], "at": [0, 0], "layers": [)" + list + "]}";
    return j + R"(], "redo": []}})";
}

std::string many_page_layers(int n) {
    std::string layers;
    for (int i = 0; i < n; ++i) layers += std::string(i ? "," : "") + R"({"name":"L","object":{"type":"image","pos":[0,0]}})";
    return notebook_doc(layers);
}

TEST(NotebookLoadBudget, SmallHostileFilesStaySmall) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int exit_code;
    };
    const Case cases[] = {
        // 60 undo steps, each listing the pool's record 0 a million times.
        {"steps listing one record a million times", notebook_file(steps_listing_zero(60, 1'000'000)), 1},
        {"a million page layers", notebook_file(many_page_layers(1'000'000)), 2},
    };
    for (const Case& c : cases) {
        EXPECT_LT(c.file.size(), 200'000u) << c.what;
        const Child child = open_in_child(c.file);
        EXPECT_EQ(child.exit_code, c.exit_code) << c.what;
        EXPECT_LT(child.max_rss, kGiB / 2) << c.what;
    }
}

TEST(NotebookLoadBudget, EveryLayerAStepListsIsCountedBeforeItIsBuilt) {
    // 2,000 distinct shapes, and 60 steps listing all of them: 120,000 layers to build for
    // the history. They fit in 64 MiB; in 16 MiB the history is dropped before any is built.
    std::string objects, list;
    for (int i = 0; i < 2000; ++i) {
        objects += std::string(i ? "," : "") + shape_layer(i, 0, "rect");
        list += (i ? "," : "") + std::to_string(i);
    }
    std::string j = notebook_doc(shape_layer(0, 0, "rect"));
    j.pop_back();
    j += R"(, "history": {"objects": [)" + objects + R"(], "undo": [)";
    for (int s = 0; s < 60; ++s) j += std::string(s ? ", " : "") + R"({"size": [300, 300], "at": [0, 0], "layers": [)" + list + "]}";
    j += R"(], "redo": []}})";
    const std::vector<uint8_t> file = notebook_file(j);
    {
        Document doc;
        ASSERT_TRUE(read_notebook_container(doc, file, 64 << 20));
        ASSERT_EQ(doc.undo.size(), 60u);
        EXPECT_EQ(doc.undo[0].layers.size(), 2000u);
    }
    Document doc;
    ASSERT_TRUE(read_notebook_container(doc, file, 16 << 20));
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_EQ(doc.message, kHistory);
}

}  // namespace
}  // namespace bw
