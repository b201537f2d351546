// The view: fitting the page, zoom about the pointer, scrolling and panning.
#include "app/canvas/canvas_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "canvas_fakes.h"

namespace bw {
namespace {

TEST(CanvasView, FittingNeverEnlargesAndKeepsAtLeastOnePercent) {
    struct Case {
        float canvas_w, canvas_h;
        uint32_t w, h;
        float zoom;
    };
    // The expected zoom is the smaller of (canvas − 32) / page over both axes, held between 0.01
    // and 1. For 20000 × 100 the width gives 968 / 20000 and wins over the height. On the 100 ×
    // 100 canvas, 68 / 16384 is about 0.004 and is raised to 0.01; on the 20 × 20 one, 20 − 32 is
    // negative and ends at 0.01 too.
    const Case cases[] = {
        {800, 600, 200, 100, 1.0f},         // smaller than the canvas: actual size, centred
        {1000, 600, 20000, 100, 968.0f / 20000},  // about 0.048
        {1000, 600, 16384, 16384, 568.0f / 16384},
        {100, 100, 16384, 16384, 0.01f},    // would need less than 1 %
        {20, 20, 10, 10, 0.01f},            // a canvas smaller than its margins
    };
    for (const Case& c : cases) {
        auto app = make_app_state(default_preferences());
        // The area starts at (50, 30), yet the expected pan leaves that out: the pan is measured
        // from the canvas's own corner.
        const ScreenRect area{{50, 30}, {50 + c.canvas_w, 30 + c.canvas_h}};
        fit_view_to_window(*app, area, c.w, c.h);
        EXPECT_FLOAT_EQ(app->view_zoom, c.zoom) << c.w << " × " << c.h;
        // A page larger than the canvas gets a negative pan: (100 − 163.84) / 2 = −31.92.
        EXPECT_FLOAT_EQ(app->view_pan.x, (c.canvas_w - c.w * app->view_zoom) / 2);
        EXPECT_FLOAT_EQ(app->view_pan.y, (c.canvas_h - c.h * app->view_zoom) / 2);
    }
}

TEST(CanvasView, AltWheelZoomsAboutThePointerWithinLimits) {
    auto app = test::page_state(400, 300);
    app->canvas_rect = {{100, 50}, {900, 650}};
    app->view_zoom = 1.5f;
    app->view_pan = {20, 10};
    app->fit_view = true;
    const PointF pointer{420, 333};
    // The image point under the pointer is noted first; it has to be under the pointer again after
    // the zoom, whatever the pan was.
    const PointF before = canvas_view(*app).to_image(pointer);
    ASSERT_TRUE(apply_hover_zoom_and_pan(*app, ViewInput{pointer, 50.0f}));
    // A wheel value of 50 multiplies the zoom by e^0.2, about 1.22, so 1.5 becomes about 1.83.
    EXPECT_NEAR(app->view_zoom, 1.5f * std::exp(0.2f), 1e-5);
    const PointF after = canvas_view(*app).to_image(pointer);
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    EXPECT_FALSE(app->fit_view) << "zooming ends the fit";

    // A hundred large steps run far past each end, so the zoom has to stop exactly on the limit.
    for (int i = 0; i < 100; ++i) apply_hover_zoom_and_pan(*app, ViewInput{pointer, 500.0f});
    EXPECT_FLOAT_EQ(app->view_zoom, kMaxZoom);
    for (int i = 0; i < 100; ++i) apply_hover_zoom_and_pan(*app, ViewInput{pointer, -500.0f});
    EXPECT_FLOAT_EQ(app->view_zoom, kMinZoom);
}

TEST(CanvasView, PinchZoomsUnlessCtrlIsHeldAndTheWheelScrolls) {
    auto app = test::page_state(400, 300);
    ViewInput pinch{{0, 0}};
    pinch.zoom_factor = 2.0f;
    pinch.command_held = true;
    EXPECT_FALSE(apply_hover_zoom_and_pan(*app, pinch));
    pinch.command_held = false;
    EXPECT_TRUE(apply_hover_zoom_and_pan(*app, pinch));
    // Exactly 2 also shows that the refused pinch before it had not changed the zoom.
    EXPECT_FLOAT_EQ(app->view_zoom, 2.0f);

    app->fit_view = true;
    ViewInput scroll{{0, 0}};
    scroll.scroll = {0, 50};
    EXPECT_TRUE(apply_hover_zoom_and_pan(*app, scroll));
    // The pinch at {0, 0} left the pan at zero, so the scroll alone remains.
    EXPECT_EQ(app->view_pan, (PointF{0, 50}));
    EXPECT_FALSE(app->fit_view);

    app->fit_view = true;
    pan_view(*app, {-5, 7});
    // Panning adds to the pan already there: 0 − 5 and 50 + 7.
    EXPECT_EQ(app->view_pan, (PointF{-5, 57}));
    EXPECT_FALSE(app->fit_view);
    EXPECT_FALSE(apply_hover_zoom_and_pan(*app, ViewInput{{0, 0}})) << "no input, no change";
}

}  // namespace
}  // namespace bw
