// The canvas's eyedroppers run through the program's tool table: the Eyedropper tool takes
// the composed page's colour for the tool it came from; the colour dialog's armed eyedropper
// takes the current layer's own pixel as its target colour, and Escape disarms it.
#include "app/canvas/eyedropper_tool.h"

#include <gtest/gtest.h>

#include "app/widgets/picker_colour.h"
#include "canvas_fakes.h"
#include "core/render/flatten.h"

namespace bw {
namespace {

using namespace test;

// A 100 × 80 page: an opaque bottom layer (10, 20, 30), over it at (40, 30) a 20 × 20 layer
// of half-transparent orange, current.
std::unique_ptr<AppState> two_layers() {
    auto app = page_state(100, 80);
    Document& d = app->doc;
    PixelContent& bottom = *d.layers[0].pixels();
    for (size_t i = 0; i < bottom.pixels->pixel_count(); ++i) {
        uint8_t* p = bottom.pixels.make_unique().data.data() + i * 4;
        p[0] = 10, p[1] = 20, p[2] = 30;
    }
    Layer top;
    top.id = d.new_layer_id();
    top.name = "Cima";
    PixelBuffer px(20, 20);
    for (size_t i = 0; i < px.pixel_count(); ++i) {
        uint8_t* p = px.data.data() + i * 4;
        p[0] = 255, p[1] = 140, p[2] = 0, p[3] = 128;
    }
    px.pixel(0, 0)[3] = 0;  // one transparent corner
    top.content = PixelContent{SharedPixels(std::move(px)), std::nullopt, std::nullopt, 40, 30};
    d.layers.push_back(std::move(top));
    d.current_layer = d.layers.back().id;
    return app;
}

void click_at(AppState& app, PointF screen, double time = 3.0) {
    const CanvasAction a{CanvasStep::Click, app.current_tool, screen, {}};
    run_canvas_action(app, canvas_tools(), a, time, std::nullopt);
}

void colour_pick_at(AppState& app, PointF screen) {
    run_canvas_action(app, canvas_tools(), CanvasAction{CanvasStep::ColourPick, app.current_tool, screen, {}}, 5.0,
                      std::nullopt);
}

TEST(EyedropperTool, ChoosingItRemembersTheToolBefore) {
    auto app = page_state(10, 10);
    make_tool_current(*app, Tool::Line);
    make_tool_current(*app, Tool::Eyedropper);
    EXPECT_EQ(app->previous_tool, Tool::Line);
    make_tool_current(*app, Tool::Eyedropper);
    EXPECT_EQ(app->previous_tool, Tool::Line) << "choosing it again keeps the tool it came from";
    make_tool_current(*app, Tool::Rectangle);
    EXPECT_EQ(app->previous_tool, Tool::Line) << "other tools leave it alone";
    EXPECT_EQ(app->current_tool, Tool::Rectangle);
}

TEST(EyedropperTool, ClickGivesThePageColourToTheToolBefore) {
    auto app = two_layers();
    make_tool_current(*app, Tool::Line);
    make_tool_current(*app, Tool::Eyedropper);
    const Styles before = app->prefs.styles;
    click_at(*app, {45.7f, 35.2f});  // zoom 1, page at the canvas corner: screen = page
    const auto page = flatten_layers(app->doc.layers, 100, 80);
    const uint8_t* want = page->pixel(45, 35);
    ASSERT_EQ(want[3], 255) << "orange at half strength over the opaque bottom";
    Styles expected = before;
    expected.line.stroke = Rgba{want[0], want[1], want[2], 255};
    EXPECT_EQ(app->prefs.styles, expected) << "the straight line's style, nothing else";
    EXPECT_EQ(app->current_tool, Tool::Line);
    EXPECT_EQ(app->status_text, "Cor capturada: " + std::string("RGB(") + std::to_string(want[0]) + ", " +
                                    std::to_string(want[1]) + ", " + std::to_string(want[2]) + ")  " +
                                    colour_code({want[0], want[1], want[2]}) + "  (Reta)");
    EXPECT_EQ(app->status_time, 3.0);

    // A translucent pixel of the page (the top layer over nothing) is stored opaque; the
    // freehand Line shares the arrow's style.
    app->doc.layers[0].visible = false;
    make_tool_current(*app, Tool::Pen);
    make_tool_current(*app, Tool::Eyedropper);
    click_at(*app, {50, 45});
    const auto alone = flatten_layers(app->doc.layers, 100, 80);
    const uint8_t* q = alone->pixel(50, 45);
    ASSERT_EQ(q[3], 128);
    EXPECT_EQ(app->prefs.styles.arrow.stroke, (Rgba{q[0], q[1], q[2], 255}));
    EXPECT_EQ(app->current_tool, Tool::Pen);
}

TEST(EyedropperTool, ClickOutsideThePageDoesNothing) {
    auto app = two_layers();
    make_tool_current(*app, Tool::Eyedropper);
    const Styles before = app->prefs.styles;
    for (PointF p : {PointF{100, 10}, PointF{-0.5f, 10}, PointF{10, 80.2f}, PointF{500, 500}}) {
        click_at(*app, p);
        EXPECT_EQ(app->current_tool, Tool::Eyedropper) << p.x << "," << p.y;
    }
    EXPECT_EQ(app->prefs.styles, before);
    EXPECT_TRUE(app->status_text.empty());
}

TEST(ColourDialogEyedropper, TakesTheCurrentLayersOwnPixel) {
    auto app = two_layers();
    app->colour_dialog = ColourDialogState{.eyedropper_armed = true};
    const ToolEntryPoints& tools = canvas_tools();
    ASSERT_TRUE(tools.colour_pick_armed(*app));
    struct Case {
        PointF at;
        const char* status;
    };
    // The top layer is current: its transparent corner, a point off it (where the page
    // shows only the bottom layer), then its half-transparent orange, taken as it is.
    for (const Case c : {Case{{40.5f, 30.5f}, "Esse ponto é transparente na camada."},
                         Case{{20, 20}, "Esse ponto é transparente na camada."}}) {
        colour_pick_at(*app, c.at);
        EXPECT_EQ(app->status_text, c.status);
        EXPECT_TRUE(app->colour_dialog->eyedropper_armed) << "stays armed";
        EXPECT_EQ(app->colour_dialog->target_colour, (Rgba{255, 255, 255, 255}));
    }
    colour_pick_at(*app, {59.9f, 49.9f});
    EXPECT_EQ(app->colour_dialog->target_colour, (Rgba{255, 140, 0, 255}));
    EXPECT_FALSE(app->colour_dialog->eyedropper_armed);
    EXPECT_EQ(app->status_text, "Cor capturada: RGB(255, 140, 0)  #FF8C00");

    // Without a current layer it asks for one and waits.
    app->colour_dialog->eyedropper_armed = true;
    app->doc.current_layer.reset();
    colour_pick_at(*app, {50, 50});
    EXPECT_EQ(app->status_text, "Selecione uma camada.");
    EXPECT_TRUE(app->colour_dialog->eyedropper_armed);
}

TEST(ColourDialogEyedropper, ShapeLayersAreRenderedFirst) {
    auto app = page_state(60, 60);
    ShapeObject rect;
    rect.tool = Tool::Rectangle;
    rect.a = {10, 10};
    rect.b = {40, 40};
    rect.style.fill = FillKind::Solid;
    rect.style.fill_color = {0, 200, 100, 255};
    rect.style.width = 0;
    Layer l;
    l.id = app->doc.new_layer_id();
    l.content = rect;
    app->doc.layers.push_back(std::move(l));
    app->doc.current_layer = app->doc.layers.back().id;
    app->colour_dialog = ColourDialogState{.eyedropper_armed = true};
    colour_pick_at(*app, {5, 5});
    EXPECT_EQ(app->status_text, "Esse ponto é transparente na camada.") << "outside the shape";
    colour_pick_at(*app, {25, 25});
    EXPECT_EQ(app->colour_dialog->target_colour, (Rgba{0, 200, 100, 255}));
}

TEST(ColourDialogEyedropper, EscapeDisarms) {
    auto app = page_state(10, 10);
    const ToolEntryPoints& tools = canvas_tools();
    tools.colour_pick_keys(*app, {key(Key::Escape)});  // no dialog: nothing to do
    app->colour_dialog = ColourDialogState{.eyedropper_armed = true};
    tools.colour_pick_keys(*app, {key(Key::Enter), key(Key::Left)});
    EXPECT_TRUE(tools.colour_pick_armed(*app));
    InputEvent esc = key(Key::Escape);
    esc.consumed = true;  // a shortcut took it too
    tools.colour_pick_keys(*app, {key(Key::Enter), esc});
    EXPECT_FALSE(tools.colour_pick_armed(*app));
}

}  // namespace
}  // namespace bw
