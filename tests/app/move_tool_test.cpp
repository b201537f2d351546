// The Move tool through the canvas's tool table: whole-pixel moves of pixel layers,
// alignment guides that show without pulling, lifted pixels whose selection follows them,
// and clicks that pick the layer under the pointer.
#include "app/canvas/move_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "app/canvas/layer_textures.h"
#include "app/canvas/transform_commands.h"
#include "canvas_fakes.h"
#include "drawing_fixtures.h"
#include "render/test_layers.h"

namespace bw {
namespace {

using namespace test;

struct MoveToolTest : ::testing::Test {
    void SetUp() override { FakeGpu::reset(); }

    void act(CanvasStep step, PointF screen, Mods mods = {}) {
        run_canvas_action(*app, canvas_tools(), CanvasAction{step, Tool::Move, screen, mods}, 0.0, std::nullopt);
    }
    void refresh() { refresh_layer_textures(*app, FakeGpu::backend()); }

    std::unique_ptr<AppState> app = page_state(400, 300);
};

TEST_F(MoveToolTest, PixelLayersMoveByWholePixelsOneAtATime) {
    Document& doc = app->doc;
    const PixelContent& px = *doc.layers[0].pixels();
    act(CanvasStep::DragStart, {50, 50});
    ASSERT_EQ(doc.undo.size(), 1u) << "the move is one undo step";
    std::vector<int32_t> xs;
    for (int i = 1; i <= 10; ++i) {
        act(CanvasStep::Drag, {50 + 0.6f * static_cast<float>(i), 50});
        xs.push_back(px.x);
    }
    act(CanvasStep::DragStop, {56, 50});
    EXPECT_EQ(px.x, 6);
    EXPECT_EQ(px.y, 0);
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_LE(xs[i] - xs[i - 1], 1) << "frame " << i;
    EXPECT_FALSE(app->gesture.layer_move);
    EXPECT_EQ(doc.undo.size(), 1u);

    // At zoom 2 a point is half a pixel: 9 points take the layer 4 pixels.
    app->view_zoom = 2;
    act(CanvasStep::DragStart, {100, 100});
    act(CanvasStep::Drag, {109, 100});
    act(CanvasStep::DragStop, {109, 100});
    EXPECT_EQ(px.x, 10);
}

TEST_F(MoveToolTest, GuidesShowAlignmentWithoutPulling) {
    Document& doc = app->doc;
    ShapeObject box;
    box.tool = Tool::Rectangle;
    box.a = {10, 10};
    box.b = {50, 40};  // 40 × 30
    doc.layers.push_back(testing::shape_layer(doc.new_layer_id(), box));
    const LayerId id = doc.layers.back().id;
    doc.current_layer = id;
    refresh();
    const RectF before = app->layer_rects.at(id).rect;
    const PointF centre{(before.left + before.right) / 2, (before.top + before.bottom) / 2};

    // Move the box's centre onto the page's centre (200, 150) exactly.
    act(CanvasStep::DragStart, {30, 25});
    act(CanvasStep::Drag, {30 + (200 - centre.x), 25 + (150 - centre.y)});
    const std::vector<Guide>& guides = app->gesture.guides;
    const auto has = [&](bool vertical, float at) {
        return std::any_of(guides.begin(), guides.end(),
                           [&](const Guide& g) { return g.vertical == vertical && std::abs(g.position - at) < 1e-3f; });
    };
    EXPECT_TRUE(has(true, 200)) << "vertical guide at the page's centre";
    EXPECT_TRUE(has(false, 150)) << "horizontal guide at the page's middle";
    const ShapeObject& moved = *doc.find_layer(id)->shape();
    EXPECT_NEAR(moved.a.x, 10 + 200 - centre.x, 1e-4);
    EXPECT_NEAR(moved.a.y, 10 + 150 - centre.y, 1e-4);

    // A little further: off by more than 0.01 pixel, the guides go; the box is not held.
    refresh();  // as every frame does before the canvas
    act(CanvasStep::Drag, {30 + (200 - centre.x) + 0.5f, 25 + (150 - centre.y)});
    EXPECT_FALSE(has(true, 200));
    EXPECT_NEAR(moved.a.x, 10.5f + 200 - centre.x, 1e-4);
    act(CanvasStep::DragStop, {0, 0});
    EXPECT_TRUE(guides.empty());
}

TEST_F(MoveToolTest, GuidesOfOtherLayersOneEachPosition) {
    Document& doc = app->doc;
    doc.layers.push_back(testing::filled_layer(doc.new_layer_id(), 100, 100, {0, 0, 0, 255}, 0, 0));
    doc.layers.push_back(testing::filled_layer(doc.new_layer_id(), 50, 50, {0, 0, 0, 255}, 300, 200));
    const LayerId moving = doc.layers.back().id;
    refresh();
    std::vector<Guide> guides;
    // The left edge meets the other square's right edge; the top meets the page's top and the
    // other square's top (one guide for both); the bottom meets the other square's middle.
    rebuild_alignment_guides(*app, moving, RectF{100, 0, 150, 50}, guides);
    std::vector<std::pair<bool, float>> got;
    for (const Guide& g : guides) got.emplace_back(g.vertical, g.position);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::pair<bool, float>>{{false, 0}, {false, 50}, {true, 100}}));
}

TEST_F(MoveToolTest, LiftedPixelsCarryTheSelectionAlong) {
    Document& doc = app->doc;
    doc.selection = testing::rect_selection(400, 300, 380, 10, 390, 20);
    const size_t layers = doc.layers.size();

    act(CanvasStep::DragStart, {385, 15});
    ASSERT_EQ(doc.layers.size(), layers + 1) << "the selected pixels were lifted into a layer";
    ASSERT_TRUE(app->gesture.floating);
    EXPECT_EQ(doc.current_layer, doc.layers.back().id);
    act(CanvasStep::Drag, {389.7f, 18.2f});
    EXPECT_EQ(app->gesture.floating->offset, (PointF{4, 3}));
    EXPECT_EQ(doc.layers.back().pixels()->x, 4);
    act(CanvasStep::Drag, {400.6f, 18.2f});
    act(CanvasStep::DragStop, {400.6f, 18.2f});
    EXPECT_FALSE(app->gesture.floating);
    ASSERT_TRUE(doc.selection);
    // Moved 15 right and 3 down: the columns beyond the page are gone.
    EXPECT_EQ((std::array{doc.selection->x0, doc.selection->y0, doc.selection->x1, doc.selection->y1}),
              (std::array{395, 13, 400, 23}));
    EXPECT_EQ(doc.selection->at(394, 15), 0);
    EXPECT_EQ(doc.selection->at(399, 22), 255);

    // Ctrl+T in the middle of such a drag places the pixels and their selection first.
    act(CanvasStep::DragStart, {398, 20});
    act(CanvasStep::Drag, {390, 20});
    refresh();
    start_layer_transform(*app, 0);
    EXPECT_FALSE(app->gesture.layer_move);
    EXPECT_FALSE(app->gesture.floating);
    EXPECT_EQ(doc.selection->x0, 387);
}

TEST_F(MoveToolTest, SelectionsShiftedOffThePageAreRemoved) {
    Document& doc = app->doc;
    doc.selection = testing::rect_selection(400, 300, 5, 5, 6, 6);
    shift_selection(doc, -6, 0);
    EXPECT_FALSE(doc.selection);
}

TEST_F(MoveToolTest, ClicksPickTheLayerUnderThePointer) {
    Document& doc = app->doc;
    doc.layers.push_back(testing::filled_layer(doc.new_layer_id(), 50, 50, {0, 0, 0, 255}, 100, 100));
    const LayerId small = doc.layers.back().id;
    const LayerId background = doc.layers.front().id;
    doc.current_layer.reset();
    refresh();
    act(CanvasStep::Click, {120, 120});
    EXPECT_EQ(doc.current_layer, small);
    act(CanvasStep::Click, {10, 10});
    EXPECT_EQ(doc.current_layer, background);
    act(CanvasStep::Click, {600, 500});
    EXPECT_FALSE(doc.current_layer) << "a click beside the page clears the layer selection";
    EXPECT_TRUE(doc.undo.empty());

    // A drag that starts on another layer moves that one alone.
    act(CanvasStep::DragStart, {120, 120});
    act(CanvasStep::Drag, {130, 125});
    act(CanvasStep::DragStop, {130, 125});
    EXPECT_EQ(doc.find_layer(small)->pixels()->x, 110);
    EXPECT_EQ(doc.find_layer(background)->pixels()->x, 0);
}

}  // namespace
}  // namespace bw
