// The layer textures: what is uploaded when, the tiles, the rectangles the commands read,
// and the shape preview. A stand-in device counts the uploads.
#include "app/canvas/layer_textures.h"

#include <gtest/gtest.h>

#include "canvas_fakes.h"
#include "core/model/undo_history.h"

namespace bw {
namespace {

using test::FakeGpu;

struct LayerTextures : ::testing::Test {
    std::unique_ptr<AppState> app = test::page_state(3000, 1500);
    Document& doc = app->doc;
    TextureBackend gpu = FakeGpu::backend();
    LayerId id = doc.layers[0].id;

    void SetUp() override { FakeGpu::reset(); }
    void refresh() {
        FakeGpu::uploads.clear();
        FakeGpu::bytes = 0;
        refresh_layer_textures(*app, gpu);
    }
    const LayerTextureEntry& entry() { return app->layer_texture_cache.entries.at(id); }
};

TEST_F(LayerTextures, APageIsCutIntoTilesWithAnApronAndUploadedOnce) {
    refresh();
    ASSERT_EQ(entry().tiles.size(), 6u) << "three columns, two rows of 1024";
    EXPECT_EQ(FakeGpu::uploads.size(), 6u);
    const TextureTile& middle = entry().tiles[1];
    EXPECT_EQ(middle.x0, 1024u);
    EXPECT_EQ(middle.x1, 2048u);
    EXPECT_EQ(middle.ax, 1023u);
    EXPECT_EQ(middle.tex.width, 1026u) << "one pixel of each neighbour";
    EXPECT_EQ(entry().tiles[2].tex.width, 3000u - 2047u) << "cut at the page's edge";
    EXPECT_EQ(app->layer_rects.at(id), (LayerRect{RectF{0, 0, 3000, 1500}, 0}));
    refresh();
    EXPECT_TRUE(FakeGpu::uploads.empty()) << "nothing changed, nothing uploaded";
}

TEST_F(LayerTextures, AStrokeUploadsOnlyItsRectangle) {
    refresh();
    doc.mark_dirty(id, {100, 200, 164, 264});
    refresh();
    ASSERT_EQ(FakeGpu::uploads.size(), 1u);
    EXPECT_EQ(FakeGpu::bytes, 64u * 64 * 4);
    EXPECT_EQ(FakeGpu::uploads[0].x, 100u);
    EXPECT_FALSE(doc.dirty) << "taken";

    // Across a tile edge: both tiles, each with its share (the apron included).
    doc.mark_dirty(id, {1000, 200, 1064, 264});
    refresh();
    ASSERT_EQ(FakeGpu::uploads.size(), 2u);
    EXPECT_EQ(FakeGpu::uploads[0].w, 25u);  // 1000..1025 into the first tile
    EXPECT_EQ(FakeGpu::uploads[1].x, 0u);   // from 1023 in the second tile
    EXPECT_EQ(FakeGpu::uploads[1].w, 41u);
}

TEST_F(LayerTextures, AStrokesFirstCopyStillUploadsOnlyItsRectangle) {
    refresh();
    push_undo_snapshot(doc);  // the stroke's undo step shares the buffer…
    PixelBuffer& px = layer_pixels_mut(*doc.layers[0].pixels());  // …so painting copies it
    px.pixel(10, 10)[0] = 0;
    doc.mark_dirty(id, {10, 10, 11, 11});
    refresh();
    ASSERT_EQ(FakeGpu::uploads.size(), 1u);
    EXPECT_EQ(FakeGpu::bytes, 4u);
    EXPECT_EQ(entry().serial, doc.layers[0].pixels()->pixels->serial());
}

TEST_F(LayerTextures, ReplacedPixelsAreUploadedWholeAndAMoveUploadsNothing) {
    refresh();
    doc.layers[0].pixels()->pixels = SharedPixels(PixelBuffer(3000, 1500));
    refresh();
    EXPECT_EQ(FakeGpu::uploads.size(), 0u) << "wholly transparent: the tiles are released, none is made";
    EXPECT_EQ(FakeGpu::live, 0u);
    doc.layers[0].pixels()->pixels = SharedPixels(PixelBuffer(3000, 1500, std::vector<uint8_t>(3000 * 1500 * 4, 9)));
    refresh();
    EXPECT_EQ(FakeGpu::uploads.size(), 6u);
    doc.layers[0].pixels()->x = -40;
    refresh();
    EXPECT_TRUE(FakeGpu::uploads.empty());
    EXPECT_EQ(app->layer_rects.at(id).rect.left, -40);
}

TEST_F(LayerTextures, EmptyTilesGetATextureWhenFirstPaintedOn) {
    doc.layers[0].pixels()->pixels = SharedPixels(PixelBuffer(3000, 1500));
    refresh();
    EXPECT_EQ(FakeGpu::live, 0u);
    PixelBuffer& px = layer_pixels_mut(*doc.layers[0].pixels());
    px.pixel(2500, 1200)[3] = 255;
    doc.mark_dirty(id, {2500, 1200, 2501, 1201});
    refresh();
    EXPECT_EQ(FakeGpu::live, 1u) << "only the tile under the dab";
    ASSERT_EQ(FakeGpu::uploads.size(), 1u);
    EXPECT_EQ(FakeGpu::uploads[0].w, 3000u - 2047u);
}

TEST_F(LayerTextures, GoneLayersGiveTheirTexturesBack) {
    refresh();
    EXPECT_EQ(FakeGpu::live, 6u);
    doc.layers.clear();
    refresh();
    EXPECT_EQ(FakeGpu::live, 0u);
    EXPECT_TRUE(app->layer_texture_cache.entries.empty());
    EXPECT_TRUE(app->layer_rects.empty());
}

TEST_F(LayerTextures, ASmallDeviceLimitMakesSmallerTiles) {
    gpu.max_size = 514;
    refresh();
    EXPECT_EQ(entry().tiles.size(), 6u * 3) << "tiles of 512";
    for (const TextureTile& t : entry().tiles) EXPECT_LE(t.tex.width, 514u);
}

Layer rectangle_layer(LayerId id, PointF a, PointF b) {
    Layer l;
    l.id = id;
    ShapeObject s;
    s.tool = Tool::Rectangle;
    s.a = a;
    s.b = b;
    s.style.fill = FillKind::Solid;
    l.content = s;
    return l;
}

TEST_F(LayerTextures, ShapesAreRenderedAndTheLayerUnderAPointIsFoundByItsRectangle) {
    doc.layers.push_back(rectangle_layer(10, {100, 100}, {200, 150}));
    doc.layers.push_back(rectangle_layer(11, {150, 120}, {300, 300}));
    doc.current_layer.reset();
    refresh();
    ASSERT_TRUE(app->layer_rects.count(10));
    const RectF r = app->layer_rects.at(10).rect;
    EXPECT_LE(r.left, 100);
    EXPECT_GE(r.right, 200);
    EXPECT_EQ(object_at(*app, {160, 130}), std::optional<LayerId>(11)) << "the top one";
    doc.current_layer = 10;
    EXPECT_EQ(object_at(*app, {160, 130}), std::optional<LayerId>(10)) << "a selected layer first";
    EXPECT_EQ(object_at(*app, {2900, 1400}), std::optional<LayerId>(id));
    doc.layers[0].visible = false;
    EXPECT_FALSE(object_at(*app, {2900, 1400}));

    const size_t before = FakeGpu::uploads.size();
    refresh();
    EXPECT_GT(before, 0u);
    EXPECT_TRUE(FakeGpu::uploads.empty()) << "unchanged shapes are not rendered again";
    doc.layers[1].shape()->b = {210, 160};
    refresh();
    EXPECT_FALSE(FakeGpu::uploads.empty());
}

TEST_F(LayerTextures, TheShapeBeingDraggedHasAPreview) {
    app->gesture.shape = PendingShape{Style{}, Tool::Circle, {50, 50}, {80, 90}, false};
    refresh();
    ASSERT_TRUE(app->preview_texture);
    EXPECT_LE(app->preview_texture->rect.left, 20);
    app->gesture.shape.reset();
    refresh();
    EXPECT_FALSE(app->preview_texture);
    EXPECT_EQ(FakeGpu::live, 6u) << "the preview's texture is released";
}

}  // namespace
}  // namespace bw
