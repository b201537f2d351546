// Where a colour picked on the screen goes: to the control that asked for it, or to the
// style of the tool the eyedropper came from; and the frame intake's two colour steps.
#include <gtest/gtest.h>

#include "app/capture/capture_app.h"
#include "app/widgets/eyedrop_exchange.h"
#include "app/commands/picked_colour.h"
#include "imgui.h"

namespace bw {
namespace {

// Holds an app state made from the default preferences, so the styles and tools start the same in
// every test. No frame is drawn here: the tests call the colour steps directly.
class PickedColour : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        app_ = make_app_state(default_preferences());
    }
    void TearDown() override { ImGui::DestroyContext(ctx_); }

    ImGuiContext* ctx_ = nullptr;
    std::unique_ptr<AppState> app_;
    FrameContext fx_;
};

TEST_F(PickedColour, ScreenColourGoesToTheControlThatAsked) {
    // A target other than 0 means that a control is waiting for the colour, and it wins over the
    // tool's style. Applying the colour sets the target back to 0.
    app_->eyedrop_target = 77;
    app_->current_tool = Tool::Rectangle;
    // A full copy, so that the comparison below notices a change in any tool's style.
    const Styles styles = app_->prefs.styles;
    // The alpha of 128 is dropped: the control receives the colour with alpha 255. The last
    // argument is the time that the status text is stamped with.
    apply_screen_colour(*app_, Rgba{10, 200, 255, 128}, 4.0);
    EXPECT_EQ(take_control_colour(77), (Rgba{10, 200, 255, 255}));
    EXPECT_FALSE(take_control_colour(77)) << "taken once";
    EXPECT_EQ(app_->eyedrop_target, 0u);
    EXPECT_EQ(app_->status_text, "Cor capturada: RGB(10, 200, 255)  #0AC8FF");
    EXPECT_EQ(app_->status_time, 4.0);
    EXPECT_EQ(app_->prefs.styles, styles) << "no tool's colour changes";
    EXPECT_EQ(app_->current_tool, Tool::Rectangle);
}

TEST_F(PickedColour, WithoutAControlTheToolItCameFromTakesIt) {
    struct Case {
        Tool previous;
        // A pointer to a member lets the table name the style each tool should change, so one loop
        // can check them all.
        Style Styles::*style;
        const char* name;
    };
    // Pen, Move and Eraser share the arrow style, the fallback for tools without one of their own
    // in this table. The name is what the status text shows in brackets.
    const Case cases[] = {
        {Tool::Rectangle, &Styles::rect, "Retângulo"},  {Tool::Circle, &Styles::ellipse, "Círculo"},
        {Tool::Line, &Styles::line, "Reta"},            {Tool::Polygon, &Styles::polygon, "Polígono"},
        {Tool::Text, &Styles::text, "Texto"},           {Tool::Pen, &Styles::arrow, "Linha"},
        {Tool::Move, &Styles::arrow, "Mover"},          {Tool::Eraser, &Styles::arrow, "Borracha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each case, or the stroke colour set by an earlier tool would still be
        // there and break the comparison.
        app_ = make_app_state(default_preferences());
        app_->previous_tool = c.previous;
        app_->current_tool = Tool::Eyedropper;
        // The expected result is the full set of styles with one stroke replaced, which also
        // proves that the others stay as they were.
        Styles want = app_->prefs.styles;
        (want.*c.style).stroke = Rgba{1, 2, 171, 255};
        apply_screen_colour(*app_, Rgba{1, 2, 171, 0}, 1.0);
        EXPECT_EQ(app_->prefs.styles, want) << "only that tool's style, made opaque";
        // The eyedropper is only a visit: once the colour is taken, the tool that was in use
        // before it is current again.
        EXPECT_EQ(app_->current_tool, c.previous);
        EXPECT_EQ(app_->status_text, std::string("Cor capturada: RGB(1, 2, 171)  #0102AB  (") + c.name + ")");
    }
}

TEST_F(PickedColour, IntakeTakesTheColourOnceAndStartsRequestedPicks) {
    {
        // The picked colour is handed over under a mutex, with `fresh` marking it as not yet
        // taken. The inner block ends the lock before the intake is called.
        std::lock_guard lock(app_->picked_colour->mutex);
        app_->picked_colour->fresh = true;
        app_->picked_colour->colour = Rgba{9, 8, 7, 255};
    }
    app_->eyedrop_target = 5;
    take_picked_colour(*app_, fx_);
    EXPECT_EQ(take_control_colour(5), (Rgba{9, 8, 7, 255}));
    EXPECT_FALSE(app_->picked_colour->fresh);
    // Applying a colour writes a status text, so emptying it first makes a second application
    // visible.
    app_->status_text.clear();
    take_picked_colour(*app_, fx_);
    EXPECT_TRUE(app_->status_text.empty()) << "a colour is applied once";

    // A control's request starts the screen pick at once, for that control.
    post_eyedrop_request(31);
    take_eyedropper_request(*app_, fx_);
    EXPECT_EQ(app_->eyedrop_target, 31u);
    EXPECT_EQ(app_->capture.flow.capture_state, CaptureState::Waiting);
    EXPECT_EQ(app_->capture.flow.capture_kind, static_cast<uint32_t>(CaptureKind::ScreenColour));
    EXPECT_EQ(take_eyedrop_request(), 0u) << "a request is seen once";

    // While that pick runs another request is refused and the control is forgotten.
    post_eyedrop_request(32);
    take_eyedropper_request(*app_, fx_);
    // The refused request does not leave 32 as the target, and it clears the earlier 31 as well;
    // the pick already running keeps its kind.
    EXPECT_EQ(app_->eyedrop_target, 0u);
    EXPECT_EQ(app_->capture.flow.capture_kind, static_cast<uint32_t>(CaptureKind::ScreenColour));
}

}  // namespace
}  // namespace bw
