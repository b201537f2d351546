// The text and shape style editor in a headless interface frame, its value rules, and what a
// change of a text's style does to the text, its preset and the undo history.
#include "app/panels/style_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/panels/tool_style_options.h"
#include "core/model/undo_history.h"
#include "core/render/text_box.h"
#include "headless_ui.h"

namespace bw {
namespace {

TEST(StyleValues, UnsafeValuesAreRaisedAndTheBackgroundRadiusIsKept) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    Style s;
    s.width = 0;
    // NaN fails every ordered comparison, so a plain "smaller than the minimum" test would let it
    // through. It has to come out as the minimum, 1.
    s.shaft = nan;
    s.hatch_width = 0.1f;
    s.hatch_gap = 0.5f;
    s.radius = -3;
    s.bg_radius = -1;
    make_style_safe(s);
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.shaft, 1);
    EXPECT_EQ(s.hatch_width, 0.5f);
    EXPECT_EQ(s.hatch_gap, 2);
    EXPECT_EQ(s.radius, 0);
    // A negative background radius is not an error but means automatic, unlike the corner radius
    // above, which is raised to 0.
    EXPECT_EQ(s.bg_radius, -1);

    struct Radius {
        float bg_radius, font_size, shown;
    };
    // An automatic radius follows the font: size 40 shows 10, a quarter, while size 8 would give 2
    // and shows 3 instead. Zero is an explicit choice of square corners and is not taken for
    // automatic.
    for (const Radius& c : {Radius{-1, 40, 10}, Radius{-1, 8, 3}, Radius{0, 40, 0}, Radius{7.5f, 40, 7.5f}}) {
        Style t;
        t.bg_radius = c.bg_radius;
        t.font_size = c.font_size;
        EXPECT_EQ(shown_background_radius(t), c.shown) << c.bg_radius << " " << c.font_size;
    }

    struct Opacity {
        float percent;
        uint8_t alpha;
    };
    // Half of 255 is 127.5, which rounds up to 128, and 20 percent is exactly 51. Values outside 0
    // to 100 are clamped and NaN becomes 0, because converting NaN to an integer is undefined in
    // C++.
    for (const Opacity& c : {Opacity{50, 128}, Opacity{0, 0}, Opacity{100, 255}, Opacity{-5, 0}, Opacity{140, 255},
                             Opacity{nan, 0}, Opacity{20, 51}})
        EXPECT_EQ(opacity_percent_to_alpha(c.percent), c.alpha) << c.percent;
}

class StyleEditor : public HeadlessUi {
protected:
    // One frame of a panel holding `body`; returns what it returned and keeps how far down
    // the panel's contents reached.
    template <typename F>
    bool frame(F&& body) {
        ImGui::NewFrame();
        // Position and size are fixed so that the points computed by the click tests stay valid in
        // each frame.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(360, 500));
        // Without decoration there is no title bar, so the contents start at the window padding,
        // which the click positions count on.
        ImGui::Begin("panel", nullptr, ImGuiWindowFlags_NoDecoration);
        const bool changed = body();
        // This has to be read before End, while the panel is still the current window. It holds
        // the lowest point reached by the contents, so comparing it between frames shows whether
        // controls appeared or went.
        bottom_ = ImGui::GetCurrentWindow()->DC.CursorMaxPos.y;
        ImGui::End();
        ImGui::Render();
        return changed;
    }

    // Presses and releases the primary button at a point; true when a frame reported a change.
    template <typename F>
    bool click(ImVec2 at, F&& body) {
        // ImGui needs a frame to see the pointer over the item, one for the press and one for the
        // release, where a normal button fires. The results are joined with |=, which does not
        // short-circuit, so all three frames run whichever one reports the change.
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        bool changed = frame(body);
        io.MouseDown[0] = true;
        changed |= frame(body);
        io.MouseDown[0] = false;
        changed |= frame(body);
        return changed;
    }

    float bottom_ = 0;
};

TEST_F(StyleEditor, ControlsFollowTheKindAndTheChoicesMade) {
    // Every kind draws without touching the style, and with balanced identities.
    for (Tool kind : {Tool::Arrow, Tool::Rectangle, Tool::Circle, Tool::Line, Tool::Polygon, Tool::Text, Tool::Pen}) {
        Style s;
        // The comparison catches a control that writes back a clamped or rounded value merely by
        // being shown, even if it reports no change.
        const Style before = s;
        EXPECT_FALSE(frame([&] { return style_editor(kind, s); })) << int(kind);
        EXPECT_EQ(s, before) << int(kind);
    }
    const auto height = [&](Tool kind, const Style& style) {
        // The style is copied so that measuring a panel cannot alter the caller's style between
        // two heights.
        Style s = style;
        frame([&] { return style_editor(kind, s); });
        return bottom_;
    };
    Style text;
    text.fill = FillKind::Solid;
    const float with_background = height(Tool::Text, text);
    text.fill = FillKind::None;
    // The margin of 40 makes sure that more than a small shift in spacing is measured when the
    // background is turned off.
    EXPECT_LT(height(Tool::Text, text), with_background - 40) << "radius, colour and opacity go with the background";

    Style arrow;
    arrow.arrow_kind = ArrowKind::Solid;
    const float solid = height(Tool::Arrow, arrow);
    arrow.arrow_kind = ArrowKind::Hollow;
    EXPECT_GT(height(Tool::Arrow, arrow), solid) << "a hollow arrow has its body width";

    Style rect;
    const float unfilled = height(Tool::Rectangle, rect);
    rect.fill = FillKind::Solid;
    const float solid_fill = height(Tool::Rectangle, rect);
    rect.fill = FillKind::Hatch;
    EXPECT_GT(solid_fill, unfilled);
    EXPECT_GT(height(Tool::Rectangle, rect), solid_fill) << "hatching has its two sliders";

    // An automatic background radius stays automatic while the slider is only shown.
    Style automatic;
    automatic.fill = FillKind::Solid;
    automatic.bg_radius = -1;
    // The same style is passed to all three frames, without a copy, so a radius written back by
    // any of them would remain and show up in the check below.
    for (int i = 0; i < 3; ++i) frame([&] { return style_editor(Tool::Text, automatic); });
    EXPECT_EQ(automatic.bg_radius, -1);
}

TEST_F(StyleEditor, AlignmentButtonsChangeOnlyToAnotherValue) {
    TextAlign align = TextAlign::Left;
    const auto body = [&] { return alignment_buttons(align); };
    frame(body);
    const ImGuiStyle& st = ImGui::GetStyle();
    const auto button = [&](int i) {
        // The centre of a button: they are 30 wide and one item spacing apart, so button i starts
        // at padding + i * (30 + spacing). With a padding and spacing of 8, button 2 is clicked at
        // x = 8 + 15 + 2 * 38 = 99.
        return ImVec2(st.WindowPadding.x + 15 + static_cast<float>(i) * (30 + st.ItemSpacing.x), st.WindowPadding.y + 12);
    };
    EXPECT_FALSE(click(button(0), body)) << "the current alignment again is no change";
    EXPECT_EQ(align, TextAlign::Left);
    EXPECT_TRUE(click(button(2), body));
    EXPECT_EQ(align, TextAlign::Right);
    EXPECT_TRUE(click(button(3), body));
    EXPECT_EQ(align, TextAlign::Justify);
}

TEST_F(StyleEditor, EmphasisTogglesSwitchTheirFlag) {
    Style s;
    const auto body = [&] { return text_emphasis_toggles(s); };
    frame(body);
    // Six units inside the content corner lands on the first toggle, the one for bold. The second
    // click there must switch it back off.
    const ImVec2 first(ImGui::GetStyle().WindowPadding.x + 6, ImGui::GetStyle().WindowPadding.y + 6);
    EXPECT_TRUE(click(first, body));
    EXPECT_TRUE(s.bold);
    EXPECT_FALSE(s.italic || s.underline);
    EXPECT_TRUE(click(first, body));
    EXPECT_FALSE(s.bold);
}

TEST_F(StyleEditor, ToolOptionsEditThePresetOfTheCurrentTool) {
    // Move is included although it is not among the kinds drawn above: asking for its options must
    // report no change either.
    for (Tool tool : {Tool::Arrow, Tool::Rectangle, Tool::Circle, Tool::Line, Tool::Polygon, Tool::Text, Tool::Move}) {
        app_->current_tool = tool;
        EXPECT_FALSE(frame([&] { return tool_style_options(*app_); })) << int(tool);
    }
}

// A page with one text layer of the text preset at (100, 100), current.
std::unique_ptr<AppState> page_with_text(TextAlign align) {
    auto app = make_app_state(default_preferences());
    Document& doc = app->doc;
    doc.width = 800;
    doc.height = 600;
    Layer l;
    l.id = doc.new_layer_id();
    l.name = "Texto 1";
    ShapeObject box;
    box.tool = Tool::Text;
    // Both corners are the same point because the extent of a text box is computed from its text
    // and style by text_box_size, not from b.
    box.a = box.b = {100, 100};
    box.text = "Centre\nof it";
    box.style = app->prefs.styles.text;
    // The alignment is set after the preset is copied, so for some cases the layer and the preset
    // start out different. The preset check after the commit therefore covers the whole style and
    // not just the font size.
    box.style.align = align;
    l.content = box;
    doc.layers.push_back(std::move(l));
    doc.current_layer = doc.layers.back().id;
    return app;
}

TEST(TextStyleChange, TheBoxKeepsItsAnchorThePresetFollowsAndAnEditIsOneUndoStep) {
    struct Case {
        TextAlign align;
        bool keeps_centre, keeps_right;
    };
    for (const Case& c : {Case{TextAlign::Left, false, false}, Case{TextAlign::Center, true, false},
                          Case{TextAlign::Right, false, true}, Case{TextAlign::Justify, false, false}}) {
        auto app = page_with_text(c.align);
        Layer& layer = app->doc.layers.back();
        // A copy taken before the change: commit_text_style_change runs when the layer already has
        // its new style and needs the old shape for the anchor and for the undo step.
        const ShapeObject before = *layer.shape();
        const auto [w0, h0] = text_box_size(before);
        layer.shape()->style.font_size = 56;
        commit_text_style_change(*app, layer.id, before);
        const ShapeObject& after = *layer.shape();
        const auto [w1, h1] = text_box_size(after);
        ASSERT_GT(w1, w0);
        const int label = static_cast<int>(c.align);
        // Centred text keeps its middle on both axes, right-aligned text its right edge and top,
        // and the others their top left corner. A centred box at x = 100 growing from 200 to 400
        // wide thus moves to 100 + (200 - 400) / 2 = 0.
        if (c.keeps_centre) {
            EXPECT_FLOAT_EQ(after.a.x + w1 / 2, before.a.x + w0 / 2) << label;
            EXPECT_FLOAT_EQ(after.a.y + h1 / 2, before.a.y + h0 / 2) << label;
        } else if (c.keeps_right) {
            EXPECT_FLOAT_EQ(after.a.x + w1, before.a.x + w0) << label;
            EXPECT_EQ(after.a.y, before.a.y) << label;
        } else {
            EXPECT_EQ(after.a, before.a) << label;
        }
        EXPECT_EQ(app->prefs.styles.text, after.style) << label;
    }

    // A slider dragged over several frames: one step, undone to the size before the drag.
    auto app = page_with_text(TextAlign::Left);
    Layer& layer = app->doc.layers.back();
    const uint64_t revision = app->doc.revision;
    for (float size : {30.0f, 34.0f, 40.0f}) {
        // Each frame passes the shape as that frame found it, so the last one hands over size 34.
        // Undo still returns to 28 because only the first change of the group takes a step, while
        // the revision rises each time.
        const ShapeObject before = *layer.shape();
        layer.shape()->style.font_size = size;
        commit_text_style_change(*app, layer.id, before);
    }
    EXPECT_EQ(app->doc.undo.size(), 1u);
    EXPECT_EQ(app->doc.revision, revision + 3);
    ASSERT_TRUE(apply_undo(app->doc));
    EXPECT_EQ(app->doc.layers.back().shape()->style.font_size, 28.0f);
    // Another snapshot ends the group: the next change takes a step of its own.
    push_undo_snapshot(app->doc);
    // The layer is looked up again: undo may replace the layers, so the reference taken before the
    // drag must not be used any more.
    const ShapeObject before = *app->doc.layers.back().shape();
    app->doc.layers.back().shape()->style.bold = true;
    commit_text_style_change(*app, app->doc.layers.back().id, before);
    // The undo above emptied the stack, the explicit snapshot made it 1 and this change makes it
    // 2. A new change also clears what could be redone.
    EXPECT_EQ(app->doc.undo.size(), 2u);
    EXPECT_TRUE(app->doc.redo.empty());
}

}  // namespace
}  // namespace bw
