// The transform panel's arithmetic: sizes typed in pixels or percent, the proportions kept
// or not, the rectangle kept about its centre, and the quarter turns.
#include "app/panels/transform_dialog.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(TransformDialog, SizeRequestsKeepTheCentre) {
    struct Case {
        const char* name;
        bool keep_ratio;
        TransformSizeRequest request;
        RectF rect;
    };
    const RectF r{100, 100, 300, 200};  // 200 × 100 about (200, 150)
    const Case cases[] = {
        {"200 % of the width with the proportions doubles both sides", true, {transform_percent_to_px(200, 200), {}},
         {0, 50, 400, 250}},
        {"a width alone", false, {300.0f, {}}, {50, 100, 350, 200}},
        {"a height with the proportions", true, {{}, 50.0f}, {150, 125, 250, 175}},
        {"the width wins when both change in one frame", false, {250.0f, 10.0f}, {75, 100, 325, 200}},
        {"never thinner than a pixel", false, {{}, 0.2f}, {100, 149.5f, 300, 150.5f}},
        {"no request leaves the rectangle", true, {}, r},
    };
    for (const Case& c : cases) EXPECT_EQ(resize_transform_rect(r, c.keep_ratio, c.request), c.rect) << c.name;
}

TEST(TransformDialog, PercentagesOfTheStartingSize) {
    LayerTransform t;
    t.initial = RectF{10, 10, 10.5f, 30};  // half a pixel wide counts as one
    EXPECT_EQ(transform_start_size(t), (PointF{1, 20}));
    EXPECT_FLOAT_EQ(transform_percent_to_px(20, 150), 30);
}

TEST(TransformDialog, QuarterTurnsStayWithinATurn) {
    struct Case {
        float angle;
        bool clockwise;
        float result;
    };
    const Case cases[] = {{270, true, 0}, {0, false, 270}, {45, true, 135}, {90, false, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(quarter_turn(c.angle, c.clockwise), c.result) << c.angle;
}

}  // namespace
}  // namespace bw
