// The layer transform as a command: opening it, the view moved to show the frame, Enter
// and Esc, the panel's decision, applying as one undo step (or none when nothing changed),
// cancelling, Ctrl+T with a selection, and the preview textures it keeps meanwhile.
#include "app/canvas/transform_commands.h"

#include <gtest/gtest.h>

#include "app/canvas/layer_textures.h"
#include "canvas_fakes.h"
#include "drawing_fixtures.h"
#include "render/test_layers.h"

namespace bw {
namespace {

using namespace test;

// Each test gets a new fixture and so a new page, but FakeGpu keeps its counters in static
// members, which SetUp clears. Tests call refresh() before starting a transform, because the frame
// is taken from the rectangle recorded when the layer was drawn.
struct TransformCommandTest : ::testing::Test {
    void SetUp() override { FakeGpu::reset(); }

    void refresh() { refresh_layer_textures(*app, FakeGpu::backend()); }
    // Runs the transform's keys of one frame with the given key presses.
    FrameContext keys(std::vector<InputEvent> events, bool text_field = false) {
        FrameContext fx;
        fx.time = 3;
        fx.events = std::move(events);
        fx.text_field_focused = text_field;
        layer_transform_keys(*app, fx);
        return fx;
    }
    LayerId current() const { return *app->doc.current_layer; }

    // A 400 × 300 page with an opaque 100 × 80 layer at (50, 40), drawn once.
    std::unique_ptr<AppState> app = [] {
        auto a = page_state(400, 300);
        a->doc.layers[0] = testing::filled_layer(2, 100, 80, {200, 10, 10, 255}, 50, 40);
        return a;
    }();
};

TEST_F(TransformCommandTest, EnterWithoutChangesRecordsNothing) {
    refresh();
    start_layer_transform(*app, 1);
    ASSERT_TRUE(app->layer_transform);
    // The rectangle holds edges, not a size: 50 + 100 = 150 on the right and 40 + 80 = 120 at the
    // bottom.
    EXPECT_EQ(app->layer_transform->rect, (RectF{50, 40, 150, 120}));
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the phrase.
    EXPECT_EQ(app->status_text.rfind("Arraste as alças", 0), 0u);
    start_layer_transform(*app, 2);  // a second Ctrl+T changes nothing
    // Still 1 and not 2: the second call returned without touching the open transform or its
    // message.
    EXPECT_EQ(app->status_time, 1);

    const FrameContext fx = keys({key(Key::Enter)});
    EXPECT_TRUE(fx.events[0].consumed);
    EXPECT_FALSE(app->layer_transform);
    EXPECT_EQ(app->status_text, "Nada mudou.");
    EXPECT_TRUE(app->doc.undo.empty());
    EXPECT_EQ(app->doc.revision, 0u);
}

TEST_F(TransformCommandTest, StartRefusals) {
    start_layer_transform(*app, 1);
    EXPECT_FALSE(app->layer_transform) << "a layer not drawn yet has no rectangle to show";
    EXPECT_TRUE(app->status_text.empty());

    refresh();
    // Left and right are both 10, so the drawn area has no width though it is 20 high. One side of
    // zero is enough to count as empty.
    app->layer_rects[current()].rect = RectF{10, 10, 10, 30};
    start_layer_transform(*app, 1);
    EXPECT_FALSE(app->layer_transform);
    EXPECT_EQ(app->status_text, "Esta camada está vazia.");

    app->doc.current_layer.reset();
    start_layer_transform(*app, 1);
    EXPECT_FALSE(app->layer_transform);
    EXPECT_EQ(app->status_text, "Selecione uma camada para transformar.");
}

TEST_F(TransformCommandTest, ApplyIsOneUndoStep) {
    refresh();
    // Holding on to the pixel buffer lets the test ask for identity, not just equal content: first
    // that the layer still uses it, later that it became the kept source.
    const SharedPixels before = app->doc.layers[0].pixels()->pixels;
    start_layer_transform(*app, 1);
    app->layer_transform->rect = RectF{50, 40, 250, 200};  // twice the size
    // 270° is applied as given but reported as −90°, the shorter way round.
    app->layer_transform->angle = 270;
    EXPECT_TRUE(app->doc.layers[0].pixels()->pixels.same(before)) << "nothing is written while the transform is open";

    keys({key(Key::KeypadEnter)});
    EXPECT_FALSE(app->layer_transform);
    EXPECT_EQ(app->status_text, "Camada transformada para 200×160 px, girada -90°.");
    EXPECT_EQ(app->status_time, 3);
    ASSERT_EQ(app->doc.undo.size(), 1u);
    const PixelContent& px = *app->doc.layers[0].pixels();
    EXPECT_EQ(px.pixels->width, 160u) << "turned a quarter: the sides swap";
    EXPECT_EQ(px.pixels->height, 200u);
    // The turned 160 × 200 image keeps the rectangle's centre: 150 − 160 / 2 = 70, and 120 − 200 /
    // 2 = 20 below.
    EXPECT_EQ(px.x, 70);  // centred on the rectangle (150, 120)
    EXPECT_EQ(px.y, 20);
    ASSERT_TRUE(px.image) << "the source pixels are kept for the next transform";
    EXPECT_TRUE((*px.image)->source.same(before));
    EXPECT_EQ((*px.image)->filter, 3) << "resampled with Lanczos";
}

TEST_F(TransformCommandTest, ALayerGoneBeforeApplyIsNotReportedAsTransformed) {
    refresh();
    start_layer_transform(*app, 1);
    app->layer_transform->rect = RectF{50, 40, 250, 200};
    app->doc.layers.clear();  // deleted from the Layers menu while the frame was open
    // The transform is still open here and names a layer that no longer exists. Applying has to
    // close it without an undo step.
    app->doc.current_layer.reset();
    apply_layer_transform(*app, 2);
    EXPECT_FALSE(app->layer_transform);
    EXPECT_EQ(app->status_text, "Nada mudou.");
    EXPECT_TRUE(app->doc.undo.empty());
}

TEST_F(TransformCommandTest, StatusTexts) {
    struct Case {
        float w, h, angle;
        const char* text;
    };
    // Sizes are rounded to whole pixels, and an angle of 0 leaves out the turn. Angles above 180
    // have 360 taken off: 180.6 becomes −179.4 and is shown as −179, while exactly 180 stays
    // positive.
    const Case cases[] = {
        {133.4f, 80.6f, 0, "Camada transformada para 133×81 px."},
        {100, 80, 90, "Camada transformada para 100×80 px, girada 90°."},
        {100, 80, 180, "Camada transformada para 100×80 px, girada 180°."},
        {100, 80, 180.6f, "Camada transformada para 100×80 px, girada -179°."},
    };
    for (const Case& c : cases) EXPECT_EQ(transform_status_text(c.w, c.h, c.angle), c.text);
}

TEST_F(TransformCommandTest, AlmostAFullTurnIsNoTurn) {
    refresh();
    start_layer_transform(*app, 1);
    // 359.995° is 0.005° short of a full turn, and the left edge moves by 0.005. Compared directly
    // with 0 the angle would look like a large change, so it has to be measured around the circle.
    app->layer_transform->angle = 359.995f;
    app->layer_transform->rect.left += 0.005f;
    apply_layer_transform(*app, 2);
    EXPECT_EQ(app->status_text, "Nada mudou.");
    EXPECT_TRUE(app->doc.undo.empty());
}

TEST_F(TransformCommandTest, EscCancelsUnlessATextFieldHasTheKeys) {
    refresh();
    start_layer_transform(*app, 1);
    // The frame is changed first, so Esc has something to throw away; the layer's own position
    // must still be 50 afterwards.
    app->layer_transform->rect = RectF{0, 0, 10, 10};

    FrameContext typing = keys({key(Key::Escape)}, true);
    EXPECT_FALSE(typing.events[0].consumed) << "the field gets its Esc";
    EXPECT_TRUE(app->layer_transform);

    keys({key(Key::Escape)});
    EXPECT_FALSE(app->layer_transform);
    EXPECT_EQ(app->status_text, "Transformação cancelada.");
    EXPECT_EQ(app->doc.layers[0].pixels()->x, 50);
    EXPECT_TRUE(app->doc.undo.empty());

    app->status_text.clear();
    cancel_layer_transform(*app, 4);
    EXPECT_TRUE(app->status_text.empty()) << "nothing open, nothing said";
}

TEST_F(TransformCommandTest, ThePanelsDecisionIsTakenOnce) {
    struct Case {
        TransformRequest request;
        const char* status;
    };
    for (const Case& c : {Case{TransformRequest::Apply, "Nada mudou."}, Case{TransformRequest::Cancel, "Transformação cancelada."}}) {
        // The page is shared by both cases, which works because neither an unchanged Apply nor a
        // Cancel alters the layer.
        refresh();
        start_layer_transform(*app, 1);
        app->transform_request = c.request;
        FrameContext fx;
        apply_transform_request(*app, fx);
        EXPECT_FALSE(app->layer_transform);
        // The request is cleared once handled; left in place, it would act on the next transform
        // opened.
        EXPECT_FALSE(app->transform_request);
        EXPECT_EQ(app->status_text, c.status);
    }
}

TEST_F(TransformCommandTest, TheViewZoomsOutOnlyWhenTheFrameIsHardToReach) {
    struct Case {
        const char* name;
        int32_t x, y;
        float zoom;
        PointF pan;
        float expect_zoom;
        PointF expect_pan;
    };
    // The canvas is 1000 × 800. Fitting leaves 64 on each side, which gives the 872 × 672 used
    // below. In the last case the fit would allow 0.7927, but the zoom stays at 0.1 and the view
    // is just centred on the 110 × 30 union.
    const Case cases[] = {
        {"well inside: the view stays", 50, 40, 1, {100, 100}, 1, {100, 100}},
        // Union (0, 0)–(1100, 300): zoom min(872 / 1100, 672 / 300) = 0.7927…, centred.
        {"mostly outside: page and layer fit with room to spare", 1000, 100, 1, {0, 0}, 872.0f / 1100,
         {(1000 - 872) * 0.5f, (800 - 300 * 872.0f / 1100) * 0.5f}},
        {"never zooms in", 1000, 100, 0.1f, {0, 0}, 0.1f, {(1000 - 110) * 0.5f, (800 - 30) * 0.5f}},
    };
    for (const Case& c : cases) {
        // A new page for each case, so the view and transform left by the previous one cannot leak
        // in.
        app = page_state(400, 300);
        app->doc.layers[0] = testing::filled_layer(2, 100, 80, {0, 0, 0, 255}, c.x, c.y);
        app->view_zoom = c.zoom;
        app->view_pan = c.pan;
        refresh();
        app->fit_view = true;
        start_layer_transform(*app, 1);
        ASSERT_TRUE(app->layer_transform) << c.name;
        EXPECT_NEAR(app->view_zoom, c.expect_zoom, 1e-4) << c.name;
        EXPECT_NEAR(app->view_pan.x, c.expect_pan.x, 1e-2) << c.name;
        EXPECT_NEAR(app->view_pan.y, c.expect_pan.y, 1e-2) << c.name;
        // fit_view survives only if neither zoom nor pan changed. In the last case the zoom is the
        // same but the pan moves, so it is switched off.
        EXPECT_EQ(app->fit_view, c.zoom == c.expect_zoom && c.pan == c.expect_pan) << c.name;
    }
}

TEST_F(TransformCommandTest, ShapePreviewIsRenderedOnlyWhenTheFrameChanges) {
    Document& doc = app->doc;
    ShapeObject box;
    box.tool = Tool::Rectangle;
    box.a = {100, 100};
    box.b = {200, 150};
    doc.layers.push_back(testing::shape_layer(doc.new_layer_id(), box));
    doc.current_layer = doc.layers.back().id;
    refresh();
    const RectF drawn = app->layer_rects.at(current()).rect;
    start_layer_transform(*app, 1);
    LayerTransform& t = *app->layer_transform;
    // Doubles the frame's width by moving the right edge alone; the left edge and the height stay.
    t.rect = RectF{t.rect.left, t.rect.top, t.rect.right + t.rect.width(), t.rect.bottom};
    refresh();
    const size_t uploads = FakeGpu::uploads.size();
    // The box's points spread to twice their distance; its stroke keeps its width.
    EXPECT_NEAR(app->layer_rects.at(current()).rect.width(), drawn.width() + 100, 2) << "the preview shows the wider box";
    refresh();
    EXPECT_EQ(FakeGpu::uploads.size(), uploads) << "an unchanged frame draws nothing again";
    EXPECT_EQ(doc.layers.back().shape()->b, (PointF{200, 150})) << "the shape itself is untouched";

    cancel_layer_transform(*app, 2);
    refresh();
    // The preview had replaced the layer's recorded rectangle, so after cancelling, a refresh must
    // draw the real shape again and bring the old rectangle back.
    EXPECT_EQ(app->layer_rects.at(current()).rect, drawn);
}

TEST_F(TransformCommandTest, KeptSourcePixelsAreUploadedWhileTheTransformIsOpen) {
    // A layer transformed once keeps its source: the next transform shows those pixels.
    refresh();
    start_layer_transform(*app, 1);
    app->layer_transform->rect = RectF{50, 40, 100, 80};
    apply_layer_transform(*app, 1);
    refresh();
    // Counted after the refresh that follows the first transform, so the layer's own texture is
    // already included and the one extra is the kept source.
    const uint32_t live = FakeGpu::live;
    start_layer_transform(*app, 2);
    ASSERT_TRUE(app->layer_transform->source);
    // This is the size the source takes up on the page now, half of its own 100 × 80 pixels; the
    // texture uploaded below is still 100 wide.
    EXPECT_EQ(app->layer_transform->source_size, (PointF{50, 40}));
    refresh();
    EXPECT_EQ(app->layer_texture_cache.transform_source.width, 100u);
    EXPECT_EQ(FakeGpu::live, live + 1);
    refresh();
    EXPECT_EQ(FakeGpu::live, live + 1) << "uploaded once";
    // Bypasses cancel_layer_transform, so the refresh itself has to notice that the transform is
    // gone and free the texture.
    app->layer_transform.reset();  // dropped by another command (a tab change, a turn)
    refresh();
    EXPECT_EQ(FakeGpu::live, live) << "released with the transform";
    EXPECT_EQ(app->layer_texture_cache.transform_source.serial, 0u);
}

TEST_F(TransformCommandTest, CtrlTWithASelection) {
    Document& doc = app->doc;
    // Covers just part of the layer, so there are pixels to lift and others to leave behind.
    doc.selection = testing::rect_selection(400, 300, 60, 50, 80, 60);
    refresh();
    transform_shortcut(*app, 1);
    ASSERT_EQ(doc.layers.size(), 2u) << "the selected pixels are lifted first";
    EXPECT_FALSE(app->layer_transform);
    // The lifted layer has no recorded rectangle until it is drawn; without this refresh the
    // second shortcut could not open a transform.
    refresh();
    transform_shortcut(*app, 2);
    ASSERT_TRUE(app->layer_transform) << "the lifted layer holds only the selection: it is transformed";
    EXPECT_EQ(app->layer_transform->layer, doc.layers.back().id);
    // Still two layers: the second press did not lift the same pixels again.
    EXPECT_EQ(doc.layers.size(), 2u);
}

}  // namespace
}  // namespace bw
