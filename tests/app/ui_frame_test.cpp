// The interface frame run headless: Dear ImGui without a window or renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/shell/frame.h"
#include "app/panels/panel_frame.h"
#include "app/panels/status_line.h"
#include "app/settings/theme.h"
#include "canvas_fakes.h"
#include "headless_ui.h"
#include "imgui.h"
#include "render/test_layers.h"

namespace bw {
namespace {

class UiFrame : public HeadlessUi {
protected:
    void frame() {
        ImGui::NewFrame();
        frame_ui(*app_, fx_);
        frame_after_ui(*app_, fx_);
        ImGui::Render();
    }
    FrameContext fx_;
};

TEST_F(UiFrame, PanelsFollowTheState) {
    frame();
    for (const char* p : {"##top_panel", "##tool_panel", "##status_panel", "##side_panel", "##central_panel"})
        EXPECT_TRUE(shown(p)) << p;
    EXPECT_FALSE(shown("##tabs_panel")) << "one document: no tabs strip";
    // The canvas gets what the panels leave: right of the tool column, left of the 360-point
    // side panel.
    EXPECT_FLOAT_EQ(app_->canvas_rect.min.x, tool_panel_width());
    EXPECT_FLOAT_EQ(app_->canvas_rect.max.x, 1100.0f - 360.0f);

    app_->docs.emplace_back(DocumentRecord{});
    app_->side_panel_visible = false;
    frame();
    EXPECT_TRUE(shown("##tabs_panel")) << "a second document shows the tabs strip in the same frame";
    EXPECT_FALSE(shown("##side_panel"));
    EXPECT_TRUE(shown("##show_panel"));

    app_->full_screen = true;
    frame();
    for (const char* p : {"##top_panel", "##tool_panel", "##status_panel", "##side_panel", "##show_panel"})
        EXPECT_FALSE(shown(p)) << p;
    EXPECT_TRUE(shown("##tabs_panel"));
    EXPECT_TRUE(shown("##central_panel"));
}

TEST_F(UiFrame, TransformKeepsTheSidePanel) {
    app_->side_panel_visible = false;
    app_->layer_transform = LayerTransform{};
    frame();
    EXPECT_TRUE(shown("##side_panel"));
}

TEST_F(UiFrame, AnOpenTransformTakesOnlyEnterAndEsc) {
    // Del would delete the layer under the frame and an arrow would nudge it: neither runs.
    app_->doc.width = 200;
    app_->doc.height = 100;
    app_->doc.layers.push_back(testing::filled_layer(7, 40, 30, {0, 0, 255, 255}, 10, 20));
    app_->doc.current_layer = 7;
    LayerTransform t;
    t.layer = 7;
    t.initial = t.rect = RectF{10, 20, 50, 50};
    app_->layer_transform = t;
    fx_.events = {test::key(Key::Delete), test::key(Key::Right)};
    frame_before_ui(*app_, fx_);
    ASSERT_EQ(app_->doc.layers.size(), 1u);
    EXPECT_EQ(app_->doc.layers[0].pixels()->x, 10);
    EXPECT_TRUE(app_->layer_transform);

    fx_.events = {test::key(Key::Escape)};
    frame_before_ui(*app_, fx_);
    EXPECT_FALSE(app_->layer_transform);
}

TEST(Theme, PalettesAreReplacedWhole) {
    ImGuiStyle fresh_night, style;
    apply_ui_theme(fresh_night, true);
    apply_ui_theme(style, false);
    EXPECT_NE(std::memcmp(style.Colors, fresh_night.Colors, sizeof(style.Colors)), 0);
    apply_ui_theme(style, true);
    EXPECT_EQ(std::memcmp(style.Colors, fresh_night.Colors, sizeof(style.Colors)), 0)
        << "switching back leaves no trace of the classic palette";
    const ImVec4 bg = style.Colors[ImGuiCol_WindowBg];
    EXPECT_FLOAT_EQ(bg.x * 255, 18);
    EXPECT_FLOAT_EQ(bg.y * 255, 24);
    EXPECT_FLOAT_EQ(bg.z * 255, 38);
    EXPECT_EQ(palette(false).base_fill, (ThemeColour{38, 38, 38}));
    EXPECT_EQ(style.WindowRounding, 6.0f);
}

// The contrast ratio of two opaque colours by their relative luminance (1 = the same, 21 =
// black on white); 4.5 is the usual floor for reading body text.
double contrast(const ImVec4& a, const ImVec4& b) {
    const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const auto luminance = [&](const ImVec4& c) {
        return 0.2126 * linear(c.x) + 0.7152 * linear(c.y) + 0.0722 * linear(c.z);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Theme, SliderValuesStayReadableOverTheGrab) {
    // A slider draws its value centred over the frame, across the grab: at rest, hovered
    // and while dragged.
    struct Case {
        ImGuiCol grab, frame;
    };
    for (const bool night : {true, false}) {
        ImGuiStyle style;
        apply_ui_theme(style, night);
        const ImVec4* c = style.Colors;
        for (const Case k : {Case{ImGuiCol_SliderGrab, ImGuiCol_FrameBg}, Case{ImGuiCol_SliderGrab, ImGuiCol_FrameBgHovered},
                             Case{ImGuiCol_SliderGrabActive, ImGuiCol_FrameBgActive}}) {
            EXPECT_GE(contrast(c[ImGuiCol_Text], c[k.grab]), 4.5) << "night " << night << ", grab " << k.grab;
            // The grab itself still stands out from the frame it moves on.
            const ImVec4 g = c[k.grab], f = c[k.frame];
            const float apart = std::sqrt((g.x - f.x) * (g.x - f.x) + (g.y - f.y) * (g.y - f.y) + (g.z - f.z) * (g.z - f.z));
            EXPECT_GE(apart * 255, 40) << "night " << night << ", grab " << k.grab << " on frame " << k.frame;
        }
    }
}

TEST(TextSize, ShrinksLargerTextsByTwo) {
    struct Case {
        float in, out;
    };
    for (const Case c : {Case{13, 11}, Case{12, 10}, Case{11, 10}, Case{10, 10}, Case{9, 9}})
        EXPECT_EQ(shrunk_text_size(c.in), c.out) << c.in;
}

TEST(SizeReadout, Text) {
    EXPECT_EQ(size_zoom_text(1920, 1080, 1.0f), "1920 × 1080   100%");
    EXPECT_EQ(size_zoom_text(640, 480, 0.5f), "640 × 480   50%");
    EXPECT_EQ(size_zoom_text(640, 480, 0.3333f), "640 × 480   33%");
    EXPECT_EQ(size_zoom_text(0, 480, 1.0f), "");
    EXPECT_EQ(idle_hint(),
              "Ctrl+V colar · Ctrl+C copiar · Ctrl+L copiar camada · Ctrl+S salvar · Ctrl+Z desfazer · Alt+roda zoom · "
              "Ajuda > Atalhos");
}

TEST(Zoom, KeepsTheCentreAndItsLimits) {
    auto app = make_app_state(default_preferences());
    app->fit_view = true;
    set_zoom_keep_centre(*app, 0.01f);
    EXPECT_EQ(app->view_zoom, 0.02f);
    EXPECT_FALSE(app->fit_view);
    EXPECT_EQ(app->view_pan.x, 0.0f) << "no canvas area yet: the pan stays";
    set_zoom_keep_centre(*app, 50.0f);
    EXPECT_EQ(app->view_zoom, 32.0f);

    app->canvas_rect = {{100, 50}, {500, 350}};  // centre (200, 150) in canvas coordinates
    app->view_zoom = 1.0f;
    app->view_pan = {10, 20};
    set_zoom_keep_centre(*app, 2.0f);
    // The page point under the centre, (190, 130), is still there: pan + 2 × 190 = 200.
    EXPECT_FLOAT_EQ(app->view_pan.x, 200.0f - 2.0f * 190.0f);
    EXPECT_FLOAT_EQ(app->view_pan.y, 150.0f - 2.0f * 130.0f);

    // Actual size from half size on an 800 × 600 canvas with the page origin at (100, 50).
    app->canvas_rect = {{0, 0}, {800, 600}};
    app->view_zoom = 0.5f;
    app->view_pan = {100, 50};
    set_zoom_keep_centre(*app, 1.0f);
    EXPECT_FLOAT_EQ(app->view_pan.x, -200.0f);
    EXPECT_FLOAT_EQ(app->view_pan.y, -200.0f);
}

}  // namespace
}  // namespace bw
