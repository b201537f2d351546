// The options of the selection, pen, eraser and gradient tools driven in the side panel: the
// settings they write, the layer "Gerar Camada" makes, and the preferences file they reach.
#include "app/panels/tool_options.h"

#include <gtest/gtest.h>

#include "app/widgets/eyedrop_exchange.h"
#include "app/shell/frame.h"
#include "app/panels/gradient_options.h"
#include "app/panels/properties_panel.h"
#include "core/model/undo_history.h"
#include "core/render/gradient.h"
#include "drawing_fixtures.h"
#include "formats/test_files.h"
#include "panel_driver.h"

namespace bw {
namespace {

// Draws the real properties panel over a 24 × 16 document with an opaque white "Fundo" under a
// transparent "Topo". Tests click or drag controls found by their widget id, then read the
// settings back from app_.
class ToolOptions : public PanelDriver {
protected:
    void SetUp() override {
        PanelDriver::SetUp();
        app_ = testing::state_with_layers(24, 16, {{"Fundo", {255, 255, 255, 255}}, {"Topo", {0, 0, 0, 0}}});
        // The bottom layer is current, so a layer added above the current one lands between the
        // two and can be told from one put on top of the stack.
        app_->doc.current_layer = app_->doc.layers[0].id;
        // The inputs are gathered again on each draw, so the panel follows changes a test makes to
        // app_ in between. The 7.5 is the time handed to the panel, and it comes back later as
        // status_time.
        draw = [this] { properties_panel(*app_, properties_inputs(*app_), 7.5); };
    }
    // Runs a frame after switching, so the panel is drawn for the new tool before a test looks for
    // its controls. That frame also brings out-of-range stored values back into range.
    void use(Tool tool) {
        app_->current_tool = tool;
        frame();
    }
    // The position at `fraction` of a slider's track.
    ImVec2 along(ImGuiID slider, float fraction) { return at(slider, fraction, 0.5f); }
};

TEST_F(ToolOptions, PenKindsLoadTheirPresets) {
    use(Tool::Pen);
    PenCfg& pen = app_->prefs.pen;
    // The alpha of 200 differs from the marker's 120 and the pencil's 255, so each preset's effect
    // on it shows.
    pen.color = {10, 20, 30, 200};
    click(id({"Marcador"}));
    EXPECT_EQ(pen.kind, PenKind::Marker);
    EXPECT_EQ(pen.size, 28.0f);
    EXPECT_EQ(pen.color, (Rgba{10, 20, 30, 120})) << "the colour stays, the alpha is the marker's";
    EXPECT_FALSE(shows("varia com a velocidade")) << "the marker does not vary";
    EXPECT_TRUE(shows("Larga e translúcida, sempre da mesma largura."));

    // A size the user has set by hand must survive a click on the kind already chosen; loading the
    // preset again would put it back to 28.
    pen.size = 40;
    click(id({"Marcador"}));
    EXPECT_EQ(pen.size, 40.0f) << "the current kind again changes nothing";

    click(id({"Lápis"}));
    EXPECT_EQ(pen.size, 3.0f);
    EXPECT_EQ(pen.color[3], 255);
    EXPECT_TRUE(shows("Intensidade varia com a velocidade e a pressão"));
    // The value is remembered and compared, so the check holds whichever way the pencil's preset
    // sets it.
    const bool vary = pen.vary;
    click(id({"Intensidade varia com a velocidade e a pressão"}));
    EXPECT_NE(pen.vary, vary);

    choose_pen_kind(pen, PenKind::Pen);
    EXPECT_EQ(pen.size, 8.0f);
    // The marker's label is empty, which agrees with the option not being shown for it above.
    EXPECT_EQ(pen_vary_label(PenKind::Marker), "");
}

TEST_F(ToolOptions, PenSizeStaysWithinItsRange) {
    struct Case {
        float stored, shown;
    };
    // Drawing the panel writes the corrected value back to the preferences: below 1 becomes 1,
    // above 500 becomes 500, and 12.5 inside the range is left alone, fraction included.
    for (const Case c : {Case{0, 1}, Case{900, 500}, Case{-3, 1}, Case{12.5f, 12.5f}}) {
        app_->prefs.pen.size = c.stored;
        use(Tool::Pen);
        EXPECT_EQ(app_->prefs.pen.size, c.shown) << c.stored;
    }
    const ImGuiID slider = id({"Tamanho"});
    click(along(slider, 0.98f));
    EXPECT_GT(app_->prefs.pen.size, 300.0f) << "logarithmic: the top of the track is large";
    // The low end tells the scales apart: on a track from 1 to 500, a linear scale would give
    // about 11 at 0.02, a logarithmic one about 1.1.
    click(along(slider, 0.02f));
    EXPECT_LT(app_->prefs.pen.size, 2.0f);

    // Opacity of the pen colour.
    app_->prefs.pen.color = {1, 2, 3, 255};
    // The opacity control's id is built from the address of the colour it edits, so this must be
    // the very object the panel was drawn with, not a copy.
    click(along(id({&app_->prefs.pen.color, "##opacity"}), 0.01f));
    EXPECT_EQ(app_->prefs.pen.color, (Rgba{1, 2, 3, 0}));
}

TEST_F(ToolOptions, ColourRowsEditTheSettingsColours) {
    use(Tool::Pen);
    app_->prefs.pen.color = {1, 2, 3, 77};
    click(id({"Cor", 4, "##swatch"}));
    EXPECT_EQ(app_->prefs.pen.color, (Rgba{30, 120, 230, 77})) << "the swatch's colour, the pen's opacity";

    // The row's on-screen eyedropper asks with the row's identity and takes the colour back.
    click(id({"Cor", "##eyedropper"}));
    // Taking the request yields the identity of the row that asked; zero means that none did.
    const uint64_t row = take_eyedrop_request();
    ASSERT_NE(row, 0u);
    deliver_control_colour(row, {9, 8, 7, 255});
    // The delivered colour waits until the row is drawn again, so a frame is needed before the
    // check. Its alpha of 255 is dropped and the pen keeps 77.
    frame();
    EXPECT_EQ(app_->prefs.pen.color, (Rgba{9, 8, 7, 77}));

    use(Tool::Gradient);
    click(id({"Cor 2", 7, "##swatch"}));
    EXPECT_EQ(app_->prefs.grad_c2, (Rgba{0, 0, 0, 255}));
    click(id({"Cor 1", "##eyedropper"}));
    // If two rows shared an identity, a colour picked for one could end up in the other.
    EXPECT_NE(take_eyedrop_request(), row) << "each row asks for itself";
}

TEST_F(ToolOptions, EraserModeSizeAndOpacity) {
    app_->eraser_size = 0;
    use(Tool::Eraser);
    EXPECT_EQ(app_->eraser_size, 1.0f) << "raised to 1 before it is shown";
    EXPECT_TRUE(shows("Apaga só onde passa"));

    // Reads the text of the very frame that handles the click, so a label chosen before the click
    // was handled would fail here.
    const std::string after_click = click_and_show(id({"##eraser_mode"}));
    EXPECT_TRUE(app_->eraser_objects);
    EXPECT_NE(after_click.find("Apaga o objeto inteiro"), std::string::npos) << "label follows in the same frame";
    click(id({"##eraser_mode"}));
    EXPECT_FALSE(app_->eraser_objects);

    click(along(id({"Tamanho"}), 0.99f));
    EXPECT_GT(app_->eraser_size, 300.0f);
    click(along(id({"Opacidade %"}), 0.01f));
    // The eraser's opacity stops at 1 at the bottom of its track, while the pen colour's goes down
    // to 0.
    EXPECT_EQ(app_->eraser_opacity, 1.0f);
    EXPECT_TRUE(app_->doc.undo.empty()) << "tool options take no undo step";
}

TEST_F(ToolOptions, SelectionShapeModeAndRadius) {
    app_->sel_radius = -4;
    use(Tool::Select);
    EXPECT_EQ(app_->sel_radius, 0.0f);
    EXPECT_TRUE(shows("Raio"));

    // The icon numbers run on across both groups: 0 to 2 are the shapes and 3 to 5 the modes, so
    // icon 4 stands for sel_mode 1.
    click(id({1, "##icon_choice"}));
    EXPECT_EQ(app_->sel_shape, 1);
    EXPECT_FALSE(shows("Raio")) << "round selections have no corners";
    click(id({2, "##icon_choice"}));
    EXPECT_EQ(app_->sel_shape, 2);
    EXPECT_FALSE(shows("Raio"));
    click(id({0, "##icon_choice"}));
    click(along(id({"Raio"}), 0.5f));
    // Half the track gives about 250, so the radius slider is linear, unlike the logarithmic pen
    // size. The tolerance of 30 leaves room for the pixel the click lands on.
    EXPECT_NEAR(app_->sel_radius, 250.0f, 30.0f);

    click(id({4, "##icon_choice"}));
    EXPECT_EQ(app_->sel_mode, 1);
    click(id({5, "##icon_choice"}));
    EXPECT_EQ(app_->sel_mode, 2);
    click(id({3, "##icon_choice"}));
    EXPECT_EQ(app_->sel_mode, 0);
    // Choosing modes must leave the shape alone, although both groups use the same kind of icon.
    EXPECT_EQ(app_->sel_shape, 0);
}

TEST_F(ToolOptions, GradientSettings) {
    use(Tool::Gradient);
    Config& p = app_->prefs;
    const ImGuiID angle = id({"##grad_angle"});
    const ImRect field = rect(angle);
    // Starting 10 short of the limit, a drag that ends 200 pixels past the field's right edge
    // would overshoot if the value were not held.
    p.grad_angle = 350;
    drag(field.GetCenter(), ImVec2(field.Max.x + 200, field.GetCenter().y));
    EXPECT_EQ(p.grad_angle, 360.0f) << "the number stops at 360";

    click(along(id({"##grad_mid"}), 0.99f));
    EXPECT_EQ(p.grad_mid, 100.0f);
    click(along(id({&p.grad_c2, "##opacity"}), 0.01f));
    EXPECT_EQ(p.grad_c2[3], 0);
    // Both gradient colours have an "##opacity" control; the colour's address in the id keeps them
    // apart, so the first keeps its 255.
    EXPECT_EQ(p.grad_c1[3], 255);
}

TEST_F(ToolOptions, GerarCamadaAddsThePageGradientAboveTheCurrentLayer) {
    use(Tool::Gradient);
    Config& p = app_->prefs;
    p.grad_c1 = {0, 0, 0, 255};
    p.grad_c2 = {255, 255, 255, 255};
    p.grad_angle = 0;
    p.grad_mid = 80;
    click(id({"Gerar Camada"}));
    Document& doc = app_->doc;
    ASSERT_EQ(testing::layer_names(*app_), (std::vector<std::string>{"Fundo", "Degradê 1", "Topo"}));
    EXPECT_EQ(doc.current_layer, doc.layers[1].id);
    EXPECT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(app_->status_text, "Degradê gerado em uma camada nova.");
    EXPECT_EQ(app_->status_time, 7.5);
    const PixelBuffer& px = *doc.layers[1].pixels()->pixels;
    // The panel's percentage becomes a fraction here: 80 is passed as 0.8.
    EXPECT_EQ(px.data, render_gradient(24, 16, p.grad_c1, p.grad_c2, 0, 0.8f).data);
    // At 80 % the second colour reaches only 62.5 % at the far edge.
    EXPECT_NEAR(px.pixel(0, 15)[0], 0.625 * 255 * (1 - 0.5 / 16), 1.0);

    // The first generated layer is now current, so the second goes above it, at index 2, and takes
    // the next number.
    click(id({"Gerar Camada"}));
    EXPECT_EQ(doc.layers[2].name, "Degradê 2");
    apply_undo(doc);
    EXPECT_EQ(doc.layers.size(), 3u);

    // A notebook page gives a layer of its current size; without a page nothing happens.
    doc.notebook = true;
    doc.width = 1024;
    doc.height = 512;
    generate_gradient_layer(*app_, 1);
    const PixelBuffer& page = *doc.find_layer(*doc.current_layer)->pixels()->pixels;
    EXPECT_EQ(page.width, 1024u);
    EXPECT_EQ(page.height, 512u);
    // With no page size there is nothing to fill: the layer count and the undo history must both
    // stay as they are.
    doc.width = doc.height = 0;
    const size_t steps = doc.undo.size();
    generate_gradient_layer(*app_, 1);
    EXPECT_EQ(doc.layers.size(), 4u);
    EXPECT_EQ(doc.undo.size(), steps);
}

TEST_F(ToolOptions, SettingsReachThePreferencesFile) {
    TempDir dir;
    app_->prefs_path = dir.path / "brushwright.config.json";
    FrameContext fx;
    use(Tool::Eraser);
    click(id({"##eraser_mode"}));
    use(Tool::Select);
    click(id({2, "##icon_choice"}));
    use(Tool::Pen);
    click(id({"Marcador"}));
    use(Tool::Gradient);
    click(along(id({"##grad_mid"}), 0.01f));
    // The eraser mode and selection shape were changed on the app state, not in prefs, so saving
    // has to gather them as well. The result is true when a file was written.
    ASSERT_TRUE(save_preferences_if_changed(*app_, fx));

    const Config saved = load_preferences_from(app_->prefs_path);
    EXPECT_TRUE(saved.eraser_objects);
    EXPECT_EQ(saved.sel_shape, 2);
    EXPECT_EQ(saved.pen.kind, PenKind::Marker);
    EXPECT_EQ(saved.pen.size, 28.0f);
    EXPECT_EQ(saved.grad_mid, 0.0f);
    EXPECT_FALSE(save_preferences_if_changed(*app_, fx)) << "written once";
}

}  // namespace
}  // namespace bw
