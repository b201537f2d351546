/*
 * Feeds pointer and key events to the region and colour overlays and checks what each call
 * returns. A gesture can span several calls because its state lives in the picker: picker_mode is
 * 1 while an area is dragged, with drag_start as its first corner, and returns to 0 at the end.
 * The panel of 400 × 300 shows an image of 800 × 600, so panel coordinates double in the image.
 */
#include "app/capture/overlay_input.h"

#include <gtest/gtest.h>

#include "capture_fakes.h"

namespace bw {
namespace {

using E = platform::OverlayEvent;
using K = platform::OverlayEvent::Kind;

struct Overlay : ::testing::Test {
    RectF panel{0, 0, 400, 300};
    ScreenPicker picker{test::solid_image(800, 600, 0, 0, 0), 1, 0, {}};
    std::optional<PointF> pointer;
};

TEST_F(Overlay, PressMoveReleaseChoosesTheAreaAcrossFrames) {
    EXPECT_EQ(region_overlay_input(panel, picker, {{K::PointerDown, 10, 20, 1}}, pointer).kind,
              OverlayResult::Kind::None);
    EXPECT_EQ(picker.picker_mode, 1);
    EXPECT_FLOAT_EQ(picker.drag_start.x, 10);
    EXPECT_EQ(region_overlay_input(panel, picker, {{K::PointerMove, 500, 200, 0}}, pointer).kind,
              OverlayResult::Kind::None);
    ASSERT_TRUE(pointer);
    EXPECT_FLOAT_EQ(pointer->x, 500);
    // The release at x = 510 is cut to the panel's 400. From (10, 20) to (400, 210) doubles to
    // (20, 40) to (800, 420), which is 780 × 380.
    const OverlayResult r = region_overlay_input(panel, picker, {{K::PointerUp, 510, 210, 1}}, pointer);
    ASSERT_EQ(r.kind, OverlayResult::Kind::Area);
    EXPECT_EQ(r.area, (AreaRect{20, 40, 780, 380})) << "the drag past the edge is cut to the image";
    EXPECT_EQ(picker.picker_mode, 0);
}

TEST_F(Overlay, SmallDragEscapeAndCloseCancel) {
    // The first drag is 40 points high but only 3 wide, so one short side is enough to cancel.
    const std::vector<std::vector<E>> frames = {
        {{K::PointerDown, 10, 10, 1}, {K::PointerUp, 13, 50, 1}},
        {{K::PointerDown, 10, 10, 1}, {K::PointerMove, 100, 100, 0}, {K::Escape, 0, 0, 0}},
        {{K::CloseRequest, 0, 0, 0}},
    };
    for (const auto& events : frames) {
        picker.picker_mode = 0;
        EXPECT_EQ(region_overlay_input(panel, picker, events, pointer).kind, OverlayResult::Kind::Cancelled);
    }
    picker.picker_mode = 0;
    EXPECT_EQ(region_overlay_input(panel, picker, {{K::PointerUp, 13, 50, 1}, {K::PointerDown, 5, 5, 3}}, pointer).kind,
              OverlayResult::Kind::None)
        << "a release without a drag and a secondary press do nothing";
    EXPECT_EQ(picker.picker_mode, 0);
}

TEST_F(Overlay, ColourPickTakesThePixelUnderTheRelease) {
    picker.picker_mode = 2;
    // The release at (10.6, 20.6) doubles to (21.2, 41.2), and the fraction is dropped.
    uint8_t* p = picker.picker_image.pixel(21, 41);
    p[0] = 10, p[1] = 200, p[2] = 255, p[3] = 255;
    EXPECT_EQ(colour_overlay_input(panel, picker, {{K::PointerDown, 10.6f, 20.6f, 1}}, pointer).kind,
              OverlayResult::Kind::None);
    const OverlayResult r = colour_overlay_input(panel, picker, {{K::PointerUp, 10.6f, 20.6f, 1}}, pointer);
    ASSERT_EQ(r.kind, OverlayResult::Kind::Colour);
    // The colour is packed with red in the lowest byte and alpha in the highest.
    EXPECT_EQ(r.colour, 10u | 200u << 8 | 255u << 16 | 255u << 24);
    // x = 450 lies outside the panel, so the release picks nothing and the overlay stays open.
    EXPECT_EQ(colour_overlay_input(panel, picker, {{K::PointerUp, 450, 20, 1}}, pointer).kind,
              OverlayResult::Kind::None);
    EXPECT_EQ(colour_overlay_input(panel, picker, {{K::Escape, 0, 0, 0}}, pointer).kind,
              OverlayResult::Kind::Cancelled);
}

}  // namespace
}  // namespace bw
