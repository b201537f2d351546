// Files written by the notebook writer reopen with the same layers, objects, pixels,
// history, view and grid mode, over a table of documents.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "core/formats/notebook_reader.h"
#include "core/formats/notebook_writer.h"
#include "core/formats/save_snapshot.h"
#include "core/model/undo_history.h"
#include "core/render/image_rotation.h"
#include "core/render/ink_paint.h"
#include "core/render/resample.h"
#include "test_pictures.h"

namespace bw {
namespace {

// A layer as the user sees it, in world coordinates (page position less the origin, so that
// pages of different sizes and origins compare): its visible pixels and what it is made of.
struct Seen {
    std::string name;
    bool visible = true;
    float opacity = 1;
    std::map<std::pair<int64_t, int64_t>, uint32_t> pixels;  // only pixels with alpha
    std::optional<std::tuple<uint64_t, float, float, float, uint8_t>> image;  // source size, w, h, angle, filter
    std::optional<StrokeList> strokes;
    std::optional<std::tuple<Tool, PointF, PointF, float, std::string, Style>> shape;
    bool operator==(const Seen&) const = default;
};

// Callers pass the negated origin as wx and wy, which turns page positions into world positions.
// What gets shifted is a copy, so the layer itself stays as it was. A layer without pixel content
// is taken to hold a shape.
Seen seen(const Layer& l, int64_t wx, int64_t wy) {
    Seen s{l.name, l.visible, l.opacity};
    if (const PixelContent* p = l.pixels()) {
        const PixelBuffer& b = *p->pixels;
        for (uint32_t y = 0; y < b.height; ++y)
            for (uint32_t x = 0; x < b.width; ++x) {
                const uint8_t* q = b.pixel(x, y);
                // Leaving out transparent pixels makes a cropped buffer compare equal to the full
                // one: buffer pixel (5, 10) of a layer at (10, 13) gets the key (15, 23), and so
                // does pixel (0, 0) of a crop placed at (15, 23).
                if (q[3] == 0) continue;
                s.pixels[{p->x + int64_t(x) + wx, p->y + int64_t(y) + wy}] =
                    uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
            }
        if (p->image) {
            const ImageObject& o = **p->image;
            // Only the source's size is compared, not its pixels. Width goes in the upper 32 bits
            // and height in the lower, so 24 x 16 and 16 x 24 stay different.
            s.image.emplace(uint64_t(o.source->width) << 32 | o.source->height, o.w, o.h, o.angle, o.filter);
        }
        // Stroke origins are relative to the layer's buffer, which the writer may crop.
        if (p->ink) {
            s.strokes = **p->ink;
            for (Stroke& st : *s.strokes) {
                // A crop moves the buffer and the stroke in opposite directions: a stroke at 6 in
                // a buffer at 100 gives 106, and so does a stroke at 2 once the buffer starts at
                // 104.
                st.at_x += p->x + wx;
                st.at_y += p->y + wy;
            }
        }
    } else {
        ShapeObject o = *l.shape();
        o.a = {o.a.x + float(wx), o.a.y + float(wy)};
        o.b = {o.b.x + float(wx), o.b.y + float(wy)};
        s.shape.emplace(o.tool, o.a, o.b, o.angle, o.text, o.style);
    }
    return s;
}

std::vector<Seen> seen_all(const std::vector<Layer>& layers, int64_t wx, int64_t wy) {
    std::vector<Seen> out;
    for (const Layer& l : layers) out.push_back(seen(l, wx, wy));
    return out;
}

// --- documents -------------------------------------------------------------------------

Layer pixel_layer(Document& d, std::string name, PixelBuffer px, int32_t x, int32_t y) {
    Layer l;
    l.name = std::move(name);
    l.id = d.new_layer_id();
    l.content = PixelContent{SharedPixels(std::move(px)), std::nullopt, std::nullopt, x, y};
    return l;
}

// The layer's pixels are the source resampled to the rounded size and then rotated, while the
// object keeps the source and the unrounded size. A width of 48.4 is drawn 48 pixels wide before
// the turn, yet 48.4 must come back from the file.
Layer image_object_layer(Document& d, const PixelBuffer& src, float w, float h, float angle, int32_t x, int32_t y) {
    PixelBuffer shown = rotate_image(resample_image(src, uint32_t(std::lround(w)), uint32_t(std::lround(h)),
                                                    ResampleFilter::Lanczos3),
                                     angle);
    Layer l = pixel_layer(d, "Imagem", std::move(shown), x, y);
    l.pixels()->image = Cow<ImageObject>(ImageObject{SharedPixels(src), w, h, angle, 3});
    return l;
}

Layer ink_layer(Document& d, int32_t x, int32_t y) {
    StrokeList strokes;
    Stroke a;
    // Coordinates here are multiples of 1/16 and the third values multiples of 1/1000, the steps
    // in which the file stores points, so they return exactly: 3.0625 - 3 is one step.
    a.points = {{2, 3, 1}, {10.5f, 3.0625f, 0.5f}, {20, 12, 0.75f}};
    a.color = {20, 40, 200, 255};
    a.size = 5;
    a.vary = true;
    a.at_x = 4;
    a.at_y = 6;
    Stroke b = a;
    b.pen = PenKind::Marker;
    b.vary = false;
    b.points = {{0, 0, 1}, {15, 15, 1}};
    Stroke e = a;
    e.opacity = 0.5f;
    e.points = {{8, 8, 1}, {14, 9, 1}};
    strokes = {a, b, e};
    PixelBuffer px = render_ink(strokes, 40, 30);
    Layer l = pixel_layer(d, "Tinta", std::move(px), x, y);
    l.pixels()->ink = InkObject(std::move(strokes));
    return l;
}

Layer shape_layer(Document& d, Tool tool, PointF a, PointF b, float angle = 0, std::string text = "") {
    ShapeObject o;
    o.tool = tool;
    o.a = a;
    o.b = b;
    o.angle = angle;
    o.text = std::move(text);
    o.style.fill = FillKind::Hatch;
    o.style.width = 3;
    o.style.poly = PolyKind::Hexagon;
    Layer l;
    l.name = "Forma";
    l.id = d.new_layer_id();
    l.content = std::move(o);
    return l;
}

// Appends nine layers, bottom first, at positions offset by `at`. with_history relies on the
// order: the first three hold pixels, and layer 0 is the one it moves.
void every_kind(Document& d, int32_t at) {
    const PixelBuffer pattern = test::test_pattern(24, 16);
    PixelBuffer painted(50, 40);  // mostly transparent: the writer crops it
    for (uint32_t y = 10; y < 20; ++y)
        for (uint32_t x = 5; x < 30; ++x) std::copy_n(pattern.pixel(x % 24, y % 16), 4, painted.pixel(x, y));
    d.layers.push_back(pixel_layer(d, "Fundo ção", std::move(painted), at, at + 3));
    d.layers.back().opacity = 0.37f;
    d.layers.push_back(image_object_layer(d, pattern, 48.4f, 20, 30, at + 10, at - 5));
    d.layers.push_back(ink_layer(d, at - 7, at + 2));
    d.layers.back().visible = false;
    d.layers.push_back(shape_layer(d, Tool::Arrow, {at + 1.5f, at + 2.25f}, {at + 80.0f, at + 40.0f}));
    // The first corner lies to the right of the second, so sorting a shape's corners on the way
    // through the file would fail the comparison: a and b must come back as drawn.
    d.layers.push_back(shape_layer(d, Tool::Rectangle, {at + 30.0f, at + 10.0f}, {at + 5.0f, at + 60.0f}, 20));
    d.layers.push_back(shape_layer(d, Tool::Circle, {at + 50.0f, at + 50.0f}, {at + 70.0f, at + 65.0f}));
    d.layers.push_back(shape_layer(d, Tool::Line, {at + 0.0f, at + 0.0f}, {at + 33.0f, at + 11.0f}));
    d.layers.push_back(shape_layer(d, Tool::Polygon, {at + 60.0f, at + 20.0f}, {at + 75.0f, at + 10.0f}, 45));
    // The accent and the line break check that text beyond plain ASCII passes through the JSON
    // unchanged.
    d.layers.push_back(shape_layer(d, Tool::Text, {at + 12.0f, at + 70.0f}, {at + 90.0f, at + 95.0f}, 0, "Olá\nmundo"));
}

Document image_page() {
    Document d;
    d.width = 120;
    d.height = 90;
    every_kind(d, 10);
    return d;
}

Document notebook_page() {
    Document d = image_page();
    d.notebook = true;
    d.paper = {250, 240, 200, 255};
    d.paper_export = false;
    d.width = d.height = 512;
    return d;
}

Document grown_notebook() {
    // A notebook that grew to the left and up after its first save fixed the anchor.
    Document d = notebook_page();
    (void)make_save_snapshot(d, {});
    // Moving the layers by the same 544 and 32 as the origin leaves their world positions alone:
    // the ink layer goes from x = 3 to 547, and 547 - 544 is 3 again.
    for (Layer& l : d.layers) {
        if (PixelContent* p = l.pixels()) {
            p->x += 544;
            p->y += 32;
        } else {
            ShapeObject* s = l.shape();
            s->a = {s->a.x + 544, s->a.y + 32};
            s->b = {s->b.x + 544, s->b.y + 32};
        }
    }
    d.origin_x = 544;
    d.origin_y = 32;
    d.width = 1056;
    return d;
}

// Pushes four snapshots, holding 1, 2, 3 and 3 layers; the undo takes back the last of them and
// leaves the full nine-layer state as the redo step.
Document with_history(Document d) {
    // Three undo steps (a layer added each time, one moved) and one redo step.
    std::vector<Layer> all = std::move(d.layers);
    d.layers.clear();
    for (size_t i = 0; i < 3; ++i) {
        d.layers.push_back(clone_layer(all[i]));
        push_undo_snapshot(d);
    }
    // After the undo below, this move is what makes layer 0 differ between the newest undo step
    // and the current layers, while layers 1 and 2 stay equal.
    if (PixelContent* p = d.layers[0].pixels()) p->x += 3;
    push_undo_snapshot(d);
    for (size_t i = 3; i < all.size(); ++i) d.layers.push_back(std::move(all[i]));
    EXPECT_TRUE(apply_undo(d));
    // Added after the undo and without a snapshot, so the current layers match neither an undo
    // step nor the redo step, and the redo step stays.
    d.layers.push_back(shape_layer(d, Tool::Line, {1, 2}, {3, 4}));
    return d;
}

Document empty_notebook() {
    Document d;
    d.notebook = true;
    d.width = d.height = 512;
    return d;
}

// --- the round trip --------------------------------------------------------------------

struct Loaded {
    Document doc;
    NotebookViewState view;
    int64_t dx = 0, dy = 0;  // world position in the file's document less the original's
};

// The original is not const because making a snapshot may fix the save anchor in it. The checks
// use EXPECT, since ASSERT works only in functions that return void.
Loaded round_trip(Document& original, const SaveRequest& request) {
    SaveCache cache = new_save_cache();
    const SaveSnapshot snap = make_save_snapshot(original, request);
    Result<std::vector<uint8_t>> bytes = write_notebook_container(snap, cache);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error());
    Loaded out;
    Result<NotebookViewState> r = read_notebook_container(out.doc, *bytes);
    EXPECT_TRUE(r) << (r ? "" : r.error());
    if (r) out.view = *r;
    // World = page position less the origin; a notebook's file positions are its world
    // positions less the offset, read back plus the load shift (the new save anchor).
    if (original.notebook) {
        const auto shift = out.doc.save_anchor.value_or(std::pair<int64_t, int64_t>{0, 0});
        // A page position p is read back as p - offset + shift, so taking dx away leaves p -
        // origin, the world position. With offset 500, shift 30 and origin 544, dx is 74; p = 547
        // is read back as 77, and 77 - 74 = 3 = 547 - 544.
        out.dx = shift.first - snap.offset_x + original.origin_x;
        out.dy = shift.second - snap.offset_y + original.origin_y;
    }
    return out;
}

// Compares the steps in pairs, each with its own origin, since a notebook may grow between steps.
// A failed ASSERT leaves only this helper, so the calling test goes on.
void expect_same_history(const std::vector<UndoStep>& want, const std::vector<UndoStep>& got, const Loaded& l,
                         const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].width, want[i].width) << what << " step " << i;
        EXPECT_EQ(got[i].height, want[i].height) << what << " step " << i;
        const auto w = seen_all(want[i].layers, -want[i].origin_x, -want[i].origin_y);
        const auto g = seen_all(got[i].layers, -got[i].origin_x - l.dx, -got[i].origin_y - l.dy);
        EXPECT_TRUE(w == g) << what << " step " << i;
    }
}

TEST(NotebookRoundTrip, WhatIsWrittenReadsBackTheSame) {
    struct Case {
        const char* what;
        std::function<Document()> make;
        SaveRequest request;
    };
    const Case cases[] = {
        {"image page", image_page, {}},
        {"image page with history", [] { return with_history(image_page()); }, {GridMode::Off, std::nullopt, true}},
        {"notebook", notebook_page, {GridMode::Auto, SaveView{100.0, -40.0, 1.5f}, false}},
        {"notebook with history", [] { return with_history(notebook_page()); }, {GridMode::Opposite, std::nullopt, true}},
        {"grown notebook", grown_notebook, {GridMode::Off, SaveView{700, 90, 0.25f}, true}},
        {"empty notebook", empty_notebook, {}},
    };
    for (const Case& c : cases) {
        Document original = c.make();
        Loaded l = round_trip(original, c.request);
        const Document& d = l.doc;
        EXPECT_EQ(d.notebook, original.notebook) << c.what;
        // Size is compared only for image pages; for a notebook the test holds the paper settings
        // and world positions, not the page's extent.
        if (!original.notebook) {
            EXPECT_EQ(d.width, original.width) << c.what;
            EXPECT_EQ(d.height, original.height) << c.what;
        } else {
            EXPECT_EQ(d.paper, original.paper) << c.what;
            EXPECT_EQ(d.paper_export, original.paper_export) << c.what;
        }
        // An image page must report the grid as off, whatever the request says.
        EXPECT_EQ(l.view.grid, original.notebook ? c.request.grid : GridMode::Off) << c.what;
        if (original.notebook && c.request.view) {
            ASSERT_TRUE(l.view.view) << c.what;
            // The view's position comes back in whole pixels, while the zoom is not rounded. For
            // the grown notebook the expected values are 700 - 544 = 156 in x and 90 - 32 = 58 in
            // y.
            EXPECT_EQ(l.view.view->x - double(l.dx), std::round(c.request.view->x) - double(original.origin_x)) << c.what;
            EXPECT_EQ(l.view.view->y - double(l.dy), std::round(c.request.view->y) - double(original.origin_y)) << c.what;
            EXPECT_EQ(l.view.view->zoom, c.request.view->zoom) << c.what;
        } else {
            EXPECT_FALSE(l.view.view) << c.what;
        }
        const auto want = seen_all(original.layers, -original.origin_x, -original.origin_y);
        const auto got = seen_all(d.layers, -l.dx, -l.dy);
        ASSERT_EQ(got.size(), want.size()) << c.what;
        for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(got[i] == want[i]) << c.what << " layer " << i << " " << want[i].name;
        // Reopening must select the topmost layer. The empty notebook has none, and back() on an
        // empty vector is undefined.
        if (!d.layers.empty()) {
            EXPECT_EQ(d.current_layer, d.layers.back().id) << c.what;
        }
        EXPECT_FALSE(d.message) << c.what;

        if (c.request.with_history) {
            expect_same_history(original.undo, d.undo, l, c.what);
            expect_same_history(original.redo, d.redo, l, c.what);
        } else {
            // The documents saved without history have none themselves, so this shows that reading
            // adds no steps of its own.
            EXPECT_TRUE(d.undo.empty() && d.redo.empty()) << c.what;
        }
    }
}

TEST(NotebookRoundTrip, UndoAfterReopeningMovesTheSameLayers) {
    Document original = with_history(image_page());
    Loaded l = round_trip(original, {GridMode::Off, std::nullopt, true});
    Document& d = l.doc;
    ASSERT_FALSE(d.undo.empty());
    // The second layer is unchanged since the newest undo step: the same layer there; the
    // bottom one was moved since, so the step holds another layer.
    EXPECT_EQ(d.undo.back().layers[1].id, d.layers[1].id);
    EXPECT_NE(d.undo.back().layers[0].id, d.layers[0].id);
    while (apply_undo(d)) {
    }
    // The oldest step was taken with one layer present; redoing to the end then passes the
    // four-layer state and lands on the nine-layer one.
    EXPECT_EQ(d.layers.size(), 1u);
    EXPECT_EQ(d.layers[0].name, "Fundo ção");
    while (apply_redo(d)) {
    }
    EXPECT_EQ(d.layers.size(), original.redo.back().layers.size());
}

TEST(NotebookRoundTrip, AFullNotebookReopens) {
    // Content filling a notebook of the largest size, a text box in its corner: the room kept
    // around shapes and the margins no longer fit the limit, and give way.
    Document d;
    d.notebook = true;
    d.width = d.height = 5120;
    d.layers.push_back(shape_layer(d, Tool::Rectangle, {20, 20}, {5100, 5100}));
    d.layers.push_back(shape_layer(d, Tool::Text, {5000, 5050}, {5100, 5100}, 0, "fim"));
    Loaded l = round_trip(d, {});
    EXPECT_EQ(l.doc.layers.size(), 2u);
    // Widened before multiplying, so the product cannot wrap at 32 bits.
    EXPECT_LE(uint64_t(l.doc.width) * l.doc.height, kNotebookMaxArea);
}

TEST(NotebookRoundTrip, TheSameFileOpensTheSameWayTwice) {
    Document original = with_history(notebook_page());
    SaveCache cache = new_save_cache();
    auto bytes = write_notebook_container(make_save_snapshot(original, {GridMode::Auto, std::nullopt, true}), cache);
    ASSERT_TRUE(bytes);
    Document a, b;
    ASSERT_TRUE(read_notebook_container(a, *bytes));
    ASSERT_TRUE(read_notebook_container(b, *bytes));
    EXPECT_TRUE(seen_all(a.layers, 0, 0) == seen_all(b.layers, 0, 0));
    // And saving the reopened document again gives the same positions in the file.
    auto again = write_notebook_container(make_save_snapshot(a, {GridMode::Auto, std::nullopt, true}), cache);
    ASSERT_TRUE(again);
    Document c;
    ASSERT_TRUE(read_notebook_container(c, *again));
    // The offset taken off by the second save must cancel the shift added on loading, or the
    // layers would drift with each save and reopening.
    EXPECT_EQ(c.width, a.width);
    EXPECT_TRUE(seen_all(c.layers, 0, 0) == seen_all(a.layers, 0, 0));
}

}  // namespace
}  // namespace bw
