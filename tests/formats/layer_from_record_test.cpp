/*
 * Checks how one layer record of a notebook file, given as JSON text, becomes a layer of the
 * document. The conversion tests build a small container in memory, make a LoadContext on its
 * reader and pass records to layer_from_record, which answers in one of three ways: a layer, an
 * empty optional for a record that is left out, or an error when the load is too heavy. The
 * context carries the byte budget and the decoded images from one conversion to the next, so
 * records converted with the same context affect each other. The last test needs no container and
 * compares the keys of records.
 */
#include "core/formats/layer_from_record.h"

#include <gtest/gtest.h>

#include "core/render/image_rotation.h"
#include "core/render/ink_paint.h"
#include "core/render/resample.h"
#include "notebook_craft.h"
#include "test_pictures.h"

namespace bw {
namespace {

// Sets just the name and the object; the other fields keep FileLayer's defaults, which the exact
// key text in the last test depends on. Bad JSON, or text after the value, fails the test but
// still returns a record.
FileLayer record(const std::string& object_json, const std::string& name = "L") {
    FileLayer r;
    r.name = name;
    JsonReader reader(object_json);
    EXPECT_TRUE(reader.read(r.object) && reader.finish()) << object_json;
    return r;
}

// A container holding the given entries, kept alive with its reader.
struct Container {
    std::vector<uint8_t> bytes;
    ContainerReader reader;
    // Members are built in the order they are declared, so bytes must stay above reader: the
    // reader is opened on the finished archive.
    explicit Container(ZipCraft z) : bytes(z.build()), reader(*open_container(bytes)) {}
};

Container with_images(const std::vector<CraftImage>& images) {
    ZipCraft z;
    for (const CraftImage& i : images) z.add(i.name, i.bytes);
    return Container(std::move(z));
}

// A budget no test here comes near.
LoadBudget roomy() { return LoadBudget{uint64_t(1) << 30}; }

// Returns nothing both for an error, which fails the test here, and for a record left out, which
// does not; the result alone does not tell them apart.
std::optional<ConvertedLayer> convert_ok(const std::string& object_json, LoadContext& ctx) {
    Result<std::optional<ConvertedLayer>> r = layer_from_record(record(object_json), ctx);
    EXPECT_TRUE(r) << (r ? "" : r.error());
    return r ? std::move(*r) : std::nullopt;
}

TEST(LayerFromRecord, RecordsLeftOut) {
    Container c = with_images({});
    LoadContext ctx(c.reader, roomy());
    // In order: a tool that shapes do not have, a type in the wrong case, a layer of zero width,
    // one 20000 wide, a stroke whose four numbers do not divide into triples of x, y and pressure,
    // and two values that are not objects.
    const char* cases[] = {
        R"({"type": "shape", "pos": [0, 0], "tool": "eyedrop", "a": [0, 0], "b": [1, 1]})",
        R"({"type": "Shape", "pos": [0, 0], "tool": "rect", "a": [0, 0], "b": [1, 1]})",
        R"({"type": "ink", "pos": [0, 0], "size": [0, 50], "strokes": []})",
        R"({"type": "ink", "pos": [0, 0], "size": [20000, 5], "strokes": []})",
        R"({"type": "ink", "pos": [0, 0], "size": [5, 5], "strokes": [{"pen": "pen", "color": [0, 0, 0, 255],
            "size": 4, "at": [0, 0], "points": [1, 2, 3, 4]}]})",
        R"(null)",
        R"(12)",
    };
    for (const char* json : cases) {
        Result<std::optional<ConvertedLayer>> r = layer_from_record(record(json), ctx);
        // Two levels are tested: r says whether the conversion failed, *r whether it gave a layer.
        // A record left out is a success without a layer, so one bad record need not end a load.
        ASSERT_TRUE(r) << json;
        EXPECT_FALSE(*r) << json;
    }
}

TEST(LayerFromRecord, ShapesKeepTheirRecord) {
    Container c = with_images({});
    LoadContext ctx(c.reader, roomy());
    std::optional<ConvertedLayer> l = convert_ok(
        R"({"type": "shape", "pos": [10, -20], "tool": "pen", "a": [1.5, 2], "b": [3, 4], "angle": 30,
            "text": "x", "style": {"fill": "Hatch"}})",
        ctx);
    ASSERT_TRUE(l);
    const ShapeObject& s = *l->layer.shape();
    // "pen" is a valid tool for a shape record, unlike "eyedrop" above.
    EXPECT_EQ(s.tool, Tool::Pen);
    EXPECT_EQ(s.a, (PointF{1.5f, 2}));
    EXPECT_EQ(s.b, (PointF{3, 4}));
    EXPECT_EQ(s.angle, 30.0f);
    EXPECT_EQ(s.text, "x");
    EXPECT_EQ(s.style.fill, FillKind::Hatch);
    EXPECT_EQ(l->pos_x, 10);
    EXPECT_EQ(l->pos_y, -20);
}

TEST(LayerFromRecord, ImageObjectsAreRebuiltFromTheirSource) {
    const PixelBuffer src = test::test_pattern(30, 20, false);
    Container c = with_images({{"images/a.png", png_of(src)}});
    struct Case {
        const char* transform;
        uint32_t w, h;        // the pixels shown
        float angle;          // the object's angle
        uint32_t scaled_w, scaled_h;  // before turning
    };
    // Sides are rounded and kept at 1 or more, so 100.4 × 0.2 becomes 100 × 1, shown as 1 × 100
    // once turned. Angles are brought into the range from 0 up to 360: -90 gives 270, 720.5 gives
    // 0.5, and a value within a few thousandths of a full turn gives 0. For 20000 × 10 the factor
    // is 16384 / 20000 = 0.8192, which takes the height to 8.192 and so to 8.
    const Case cases[] = {
        {R"({"w": 100.4, "h": 0.2, "angle": -90})", 1, 100, 270, 100, 1},
        {R"({"w": 30, "h": 20, "angle": 359.995})", 30, 20, 0, 30, 20},
        {R"({"w": 30, "h": 20, "angle": -0.004})", 30, 20, 0, 30, 20},
        {R"({"w": 60, "h": 10, "angle": 720.5})", 0, 0, 0.5f, 60, 10},
        // Beyond 16384 on a side the target is scaled down as a whole.
        {R"({"w": 20000, "h": 10})", 16384, 8, 0, 16384, 8},
        {R"({"w": -3, "h": 1e30})", 1, 16384, 0, 1, 16384},
    };
    for (const Case& k : cases) {
        LoadContext ctx(c.reader, roomy());
        std::optional<ConvertedLayer> l = convert_ok(
            std::string(R"({"type": "image", "pos": [3, 4], "file": "images/a.png", "transform": )") + k.transform + "}",
            ctx);
        ASSERT_TRUE(l) << k.transform;
        const PixelContent& p = *l->layer.pixels();
        ASSERT_TRUE(p.image);
        EXPECT_EQ((*p.image)->angle, k.angle) << k.transform;
        // The expected picture comes from the same resampling and turning functions, so this pins
        // the sizes, the filter and the order, scaling first and turning second, rather than the
        // work of those functions.
        const PixelBuffer want =
            rotate_image(resample_image(src, k.scaled_w, k.scaled_h, ResampleFilter::Lanczos3), k.angle);
        EXPECT_TRUE(test::same_pixels(*p.pixels, want)) << k.transform;
        // A zero width marks the case whose turned size is not written out; its pixels were still
        // compared above.
        if (k.w) {
            EXPECT_EQ(p.pixels->width, k.w) << k.transform;
            EXPECT_EQ(p.pixels->height, k.h) << k.transform;
        }
        // The source is the decoded entry itself, shared with the load's cache.
        EXPECT_TRUE((*p.image)->source.same(ctx.images.at("images/a.png")));
    }
    LoadContext ctx(c.reader, roomy());
    std::optional<ConvertedLayer> l = convert_ok(
        R"({"type": "image", "pos": [0, 0], "file": "images/a.png", "transform": {"w": 100.4, "h": 0.2}})", ctx);
    // The object keeps the sides as the file gives them; the rounding to 100 × 1 affects the
    // pixels alone.
    EXPECT_EQ((*l->layer.pixels()->image)->w, 100.4f);
    EXPECT_EQ((*l->layer.pixels()->image)->h, 0.2f);

    // Without "file" a transform has nothing to show: one transparent pixel, no object.
    l = convert_ok(R"({"type": "image", "pos": [0, 0], "transform": {"w": 10, "h": 10}})", ctx);
    EXPECT_EQ(l->layer.pixels()->pixels->width, 1u);
    EXPECT_FALSE(l->layer.pixels()->image);
}

TEST(LayerFromRecord, EachImageIsDecodedOncePerLoad) {
    // Two names whose directory records share one local entry, and a name used twice.
    ZipCraft z;
    z.add("images/a.png", png_of(solid(10, 10, {1, 2, 3, 255})));
    z.add("images/b.png", {});
    // 0 is the index of images/a.png, the first entry added.
    z.last().share_data_of = 0;
    Container c(std::move(z));
    constexpr uint64_t kStart = 1 << 20;
    LoadContext ctx(c.reader, LoadBudget{kStart});
    std::optional<ConvertedLayer> a1 = convert_ok(R"({"type": "image", "pos": [0, 0], "file": "images/a.png"})", ctx);
    std::optional<ConvertedLayer> a2 = convert_ok(R"({"type": "image", "pos": [5, 0], "file": "images/a.png"})", ctx);
    std::optional<ConvertedLayer> b = convert_ok(R"({"type": "image", "pos": [0, 0], "file": "images/b.png"})", ctx);
    ASSERT_TRUE(a1 && a2 && b);
    EXPECT_TRUE(a1->layer.pixels()->pixels.same(a2->layer.pixels()->pixels));
    EXPECT_TRUE(a1->layer.pixels()->pixels.same(b->layer.pixels()->pixels));
    // The 100 pixels are charged once; each record costs its layer.
    EXPECT_EQ(ctx.budget.bytes_left, kStart - 400 - 3 * layer_record_bytes(record("0")));
}

TEST(LayerFromRecord, OneLoadHasOneBudget) {
    // What a conversion takes (its layer and 4 bytes a pixel) is gone for the next one.
    Container c = with_images({{"images/a.png", png_of(solid(10, 10, {0, 0, 0, 255}))}});
    const std::string ink = R"({"type": "ink", "pos": [0, 0], "size": [20, 20], "strokes": []})";
    const uint64_t one = layer_record_bytes(record(ink)) + 20 * 20 * 4;
    // Room for two and a half conversions: the third finds only half of what it needs.
    LoadContext ctx(c.reader, LoadBudget{2 * one + one / 2});
    EXPECT_TRUE(convert_ok(ink, ctx));
    EXPECT_TRUE(convert_ok(ink, ctx));
    Result<std::optional<ConvertedLayer>> third = layer_from_record(record(ink), ctx);
    ASSERT_FALSE(third);
    EXPECT_EQ(third.error(), "O arquivo é pesado demais para abrir neste aparelho.");

    // An image's target and its turned picture are counted with the image, and so are the
    // entry's bytes while it is read.
    const std::string turned = R"({"type": "image", "pos": [0, 0], "file": "images/a.png",
                                   "transform": {"w": 20, "h": 20, "angle": 45}})";
    // 100 is the 10 × 10 source, 400 the 20 × 20 target, and 29 the side of that target turned by
    // 45°, 20 × √2 = 28.3 rounded up. Together they take 1341 × 4 = 5364 bytes.
    const uint64_t image = layer_record_bytes(record(turned)) + c.reader.entries.at("images/a.png").uncompressed_size +
                           (100 + 400 + 29 * 29) * 4;
    LoadContext exact(c.reader, LoadBudget{image});
    EXPECT_TRUE(convert_ok(turned, exact));
    EXPECT_EQ(exact.budget.bytes_left, c.reader.entries.at("images/a.png").uncompressed_size);  // given back
    LoadContext short_by_one(c.reader, LoadBudget{image - 1});
    EXPECT_FALSE(layer_from_record(record(turned), short_by_one));

    // Ink replay is bounded in time: one stroke of the largest pen crossing a 10000 × 10000
    // layer a thousand times would paint some 50,000,000,000 dab pixels.
    std::string points;
    // Each triple is a step from the point before, in sixteenths of a pixel, so the changing sign
    // swings the stroke between x = 12500 and x = 0.
    for (int i = 0; i < 1000; ++i) points += std::string(i ? ", " : "") + (i % 2 ? "-" : "") + "200000, 0, 1000";
    const std::string heavy = R"({"type": "ink", "pos": [0, 0], "size": [10000, 10000], "strokes": [{"pen": "pen",
        "color": [0, 0, 0, 255], "size": 500, "at": [0, 5000], "points": [)" + points + "]}]}";
    // The layer's own 400,000,000 bytes fit in this budget of 1 GiB, so the refusal comes from the
    // painting work and not from memory.
    LoadContext fresh(c.reader, roomy());
    Result<std::optional<ConvertedLayer>> slow = layer_from_record(record(heavy), fresh);
    ASSERT_FALSE(slow);
    EXPECT_EQ(slow.error(), "O arquivo é pesado demais para abrir neste aparelho.");
}

TEST(LayerFromRecord, InkIsReplayedFromItsStrokes) {
    Container c = with_images({});
    LoadContext ctx(c.reader, roomy());
    std::optional<ConvertedLayer> l = convert_ok(
        R"({"type": "ink", "pos": [7, 8], "size": [40, 30], "strokes": [
            {"pen": "marker", "color": [0, 0, 255, 255], "size": 0.2, "at": [5, 5], "points": [16, 16, 1000, 80, 0, 500]},
            {"pen": "eraser", "color": [0, 0, 0, 255], "size": 900, "at": [0, 0], "points": [0, 0, 1000]}]})",
        ctx);
    ASSERT_TRUE(l);
    const PixelContent& p = *l->layer.pixels();
    ASSERT_TRUE(p.ink);
    const StrokeList& strokes = **p.ink;
    ASSERT_EQ(strokes.size(), 2u);
    // Pen sizes are held between 1 and 500: 0.2 is raised and 900 lowered.
    EXPECT_EQ(strokes[0].size, 1.0f);
    EXPECT_EQ(strokes[1].size, 500.0f);
    EXPECT_EQ(strokes[0].pen, PenKind::Marker);
    EXPECT_TRUE(strokes[1].is_eraser());
    // The first point is 16/16 = 1 on both axes; the second adds 80/16 = 5 and 0, giving (6, 1).
    // Pressure is in thousandths, so 500 is 0.5.
    EXPECT_EQ(strokes[0].points[1], (StrokePoint{6, 1, 0.5f}));
    // Replaying the strokes as stored, after their sizes were limited, must give the layer's
    // pixels.
    EXPECT_TRUE(test::same_pixels(*p.pixels, render_ink(strokes, 40, 30)));
    EXPECT_EQ(l->pos_x, 7);
    EXPECT_FALSE(p.image);
}

TEST(LayerFromRecord, KeysTellIdenticalRecordsApart) {
    const FileLayer a = record(R"({"type": "shape", "b": [1, 2], "a": [0, 0]})", "x");
    // The same members in another order must give the same key.
    const FileLayer same = record(R"({"a": [0, 0], "type": "shape", "b": [1, 2]})", "x");
    const FileLayer other_name = record(R"({"type": "shape", "b": [1, 2], "a": [0, 0]})", "y");
    EXPECT_EQ(layer_key(a), layer_key(same));
    EXPECT_NE(layer_key(a), layer_key(other_name));
    FileLayer hidden = a;
    hidden.visible = false;
    EXPECT_NE(layer_key(a), layer_key(hidden));
    // Pins the exact text: the object's members are sorted by name, while the outer ones keep a
    // fixed order.
    EXPECT_EQ(layer_key(a), R"({"name":"x","visible":true,"opacity":1.0,"object":{"a":[0,0],"b":[1,2],"type":"shape"}})");
}

}  // namespace
}  // namespace bw
