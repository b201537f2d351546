/*
 * Exercises the layer list and the tool choice by calling their action functions directly and
 * comparing the state left in an AppState; only the heading test draws ImGui frames. The tests
 * start from the document built by four(), so they share nothing. The current layer is held apart
 * from selected_layers, and the two together form the selection, which is why both are set up and
 * checked. Layers are addressed by name through id_of but inspected by index, so the order A, B,
 * C, D matters.
 */
#include "app/panels/layers_panel.h"

#include <gtest/gtest.h>

#include "app/panels/toolbar.h"
#include "app/settings/fonts.h"
#include "headless_context.h"
#include "drawing_fixtures.h"

namespace bw {
namespace {

using testing::id_of;
using testing::rect_selection;
using testing::state_with_layers;

constexpr Rgba kGrey{128, 128, 128, 255};

std::unique_ptr<AppState> four() {
    return state_with_layers(4, 4, {{"A", kGrey}, {"B", kGrey}, {"C", kGrey}, {"D", kGrey}});
}

std::vector<bool> visibility(const AppState& app) {
    std::vector<bool> out;
    for (const Layer& l : app.doc.layers) out.push_back(l.visible);
    return out;
}

TEST(LayersPanel, HeadingInTheHeadingStyle) {
    test::HeadlessContext ui;
    auto app = four();
    FrameContext fx;
    // ImGui keeps window state from frame to frame, so the second pass lays the panel out with
    // sizes measured in the first; the glyph check sees what the last frame left.
    for (int i = 0; i < 2; ++i) {
        ImGui::NewFrame();
        ImGui::Begin("panel");
        layers_panel(*app, fx);
        ImGui::End();
        ImGui::Render();
    }
    const ImFont* heading = styled_font(*ImGui::GetIO().Fonts, true, false, false);
    ASSERT_TRUE(heading);
    EXPECT_TRUE(test::drew_glyph("panel", heading, 'C')) << "the heading's first letter in the heading face";
}

TEST(LayerEye, AClickSetsTheSelectionToTheOppositeOfTheClickedLayer) {
    auto app = four();
    // B is hidden while A and C are shown, so the click on B must set all three to visible.
    // Flipping each layer by itself would hide A and C instead.
    app->doc.layers[1].visible = false;
    app->doc.current_layer = id_of(*app, "A");
    app->doc.selected_layers = {id_of(*app, "B"), id_of(*app, "C")};
    const uint64_t revision = app->doc.revision;
    click_layer_eye(*app, id_of(*app, "B"), false);
    EXPECT_EQ(visibility(*app), (std::vector<bool>{true, true, true, true}));
    click_layer_eye(*app, id_of(*app, "D"), false);
    EXPECT_EQ(visibility(*app), (std::vector<bool>{true, true, true, false})) << "outside the selection: alone";
    // Each click raises the revision by one but adds no undo step.
    EXPECT_EQ(app->doc.revision, revision + 2);
    EXPECT_TRUE(app->doc.undo.empty());
}

TEST(LayerEye, AltShowsOneLayerAloneAndTheSecondAltClickOnItRestores) {
    auto app = four();
    app->doc.layers[3].visible = false;
    const std::vector<bool> before = visibility(*app);
    click_layer_eye(*app, id_of(*app, "A"), true);
    EXPECT_EQ(visibility(*app), (std::vector<bool>{true, false, false, false}));
    // Moving from A to B must keep the visibility saved at the first alt click. Saving again here
    // would make the last click restore only A instead of A, B and C.
    click_layer_eye(*app, id_of(*app, "B"), true);
    EXPECT_EQ(visibility(*app), (std::vector<bool>{false, true, false, false}));
    click_layer_eye(*app, id_of(*app, "B"), true);
    EXPECT_EQ(visibility(*app), before);
    EXPECT_FALSE(app->doc.saved_visibility);
}

TEST(LayerName, ClicksSelectExtendAndClear) {
    // A null current or current_after means no current layer; extra holds the selected layers
    // besides the current one.
    struct Case {
        const char* what;
        const char* current;  // before the click, or none
        std::vector<const char*> extra;
        const char* clicked;
        Mods mods;
        const char* current_after;
        std::vector<const char*> extra_after;
    };
    // In the shift row, D stays current and the range down to B adds B and C. In the last row,
    // ctrl takes the current A out and C moves up to replace it, leaving no extras.
    const Case cases[] = {
        {"plain click", "A", {"B"}, "C", {}, "C", {}},
        {"the only selected layer is deselected", "C", {}, "C", {}, nullptr, {}},
        {"a selected layer of several is selected alone", "A", {"B"}, "B", {}, "B", {}},
        {"shift: the range from the current layer", "D", {}, "B", {.shift = true}, "D", {"B", "C"}},
        {"shift without a current layer is a plain click", nullptr, {}, "B", {.shift = true}, "B", {}},
        {"shift and ctrl without a current layer add", nullptr, {"A"}, "B", {.ctrl = true, .shift = true}, "B", {"A"}},
        {"ctrl adds, the clicked one becomes current", "A", {}, "C", {.ctrl = true}, "C", {"A"}},
        {"ctrl removes", "A", {"C"}, "A", {.ctrl = true}, "C", {}},
    };
    for (const Case& c : cases) {
        auto app = four();
        if (c.current) app->doc.current_layer = id_of(*app, c.current);
        for (const char* e : c.extra) app->doc.selected_layers.push_back(id_of(*app, e));
        click_layer_name(*app, id_of(*app, c.clicked), c.mods);
        if (c.current_after)
            EXPECT_EQ(app->doc.current_layer, id_of(*app, c.current_after)) << c.what;
        else
            EXPECT_FALSE(app->doc.current_layer) << c.what;
        std::vector<LayerId> extra;
        for (const char* e : c.extra_after) extra.push_back(id_of(*app, e));
        // This compares vectors, so the order of the extra layers counts as well as their
        // membership.
        EXPECT_EQ(app->doc.selected_layers, extra) << c.what;
    }
}

TEST(LayerName, ASingleObjectLayerPicksItsTool) {
    auto app = four();
    ShapeObject text;
    text.tool = Tool::Text;
    Layer t = testing::shape_layer(app->doc.new_layer_id(), text);
    app->doc.layers.push_back(t);
    click_layer_name(*app, t.id, {});
    EXPECT_EQ(app->current_tool, Tool::Text);
    EXPECT_EQ(app->last_shape_tool, Tool::Text);

    // The ink layer picks the pen, yet last_shape_tool keeps Text from the click before, since the
    // pen does not count as a shape tool.
    app->doc.ink_layer = id_of(*app, "B");
    click_layer_name(*app, id_of(*app, "B"), {});
    EXPECT_EQ(app->current_tool, Tool::Pen);
    EXPECT_EQ(app->last_shape_tool, Tool::Text);
    // Leaving Pen in place would not tell an untouched tool from one picked again, so another tool
    // is set first.
    app->current_tool = Tool::Move;
    click_layer_name(*app, id_of(*app, "C"), {});
    EXPECT_EQ(app->current_tool, Tool::Move) << "a plain layer leaves the tool";
}

TEST(LayerRename, TrimsTheTypedNameAndIgnoresEmptyOrUnchangedNames) {
    struct Case {
        const char* typed;
        bool escape;
        const char* name_after;
        size_t steps;
    };
    // Three spaces trim to nothing and keep B without an undo step; Escape drops a valid new name
    // the same way.
    const Case cases[] = {
        {"  Céu  ", false, "Céu", 1}, {"   ", false, "B", 0}, {"B", false, "B", 0}, {"Novo", true, "B", 0},
    };
    for (const Case& c : cases) {
        auto app = four();
        // A is selected beforehand so that the check for an empty list proves that starting a
        // rename clears the extra selection.
        app->doc.selected_layers = {id_of(*app, "A")};
        start_layer_rename(*app, id_of(*app, "B"));
        EXPECT_EQ(app->doc.current_layer, id_of(*app, "B"));
        EXPECT_TRUE(app->doc.selected_layers.empty());
        // The buffer starts with the present name. The assertion must stop the test here, because
        // the next line dereferences the optional.
        ASSERT_EQ(app->rename_buffer, std::optional<std::string>("B"));
        *app->rename_buffer = c.typed;
        finish_layer_rename(*app, c.escape);
        EXPECT_FALSE(app->rename_buffer);
        EXPECT_EQ(app->doc.layers[1].name, c.name_after) << c.typed;
        EXPECT_EQ(app->doc.undo.size(), c.steps) << c.typed;
    }
}

TEST(Toolbar, ChoosingToolsAndCancellingTheSelection) {
    auto app = four();
    choose_tool(*app, Tool::Line);
    EXPECT_EQ(app->current_tool, Tool::Line);
    EXPECT_EQ(app->last_shape_tool, Tool::Line);
    // Neither the eraser nor the move tool replaces the remembered shape tool, so Line survives
    // both.
    choose_tool(*app, Tool::Eraser);
    choose_tool(*app, Tool::Move);
    EXPECT_EQ(app->last_shape_tool, Tool::Line);

    choose_tool(*app, Tool::Select);
    EXPECT_TRUE(app->doc.undo.empty());
    // Choosing Select while it is already active is what cancels a selection; the first choice
    // merely switched tools.
    choose_tool(*app, Tool::Select);
    EXPECT_TRUE(app->doc.undo.empty()) << "nothing selected: nothing changes";
    app->doc.selection = rect_selection(4, 4, 0, 0, 2, 2);
    const uint64_t revision = app->doc.revision;
    choose_tool(*app, Tool::Select);
    EXPECT_FALSE(app->doc.selection);
    // The cancelled selection is kept as the previous one, and the step can be undone although the
    // revision stays the same.
    EXPECT_TRUE(app->doc.previous_selection);
    EXPECT_EQ(app->doc.undo.size(), 1u);
    EXPECT_EQ(app->doc.revision, revision) << "no unsaved work";
    EXPECT_EQ(app->current_tool, Tool::Select);

    uint8_t mode = 0;
    const uint8_t expected[] = {1, 2, 0};
    // The mode is assigned inside the expectation, so each pass feeds the next: 0 gives 1, 1 gives
    // 2, and 2 wraps to 0.
    for (uint8_t e : expected) EXPECT_EQ(mode = next_grid_mode(mode), e);
    EXPECT_EQ(kToolRows.size(), 11u);
    for (const ToolRow& r : kToolRows) EXPECT_NE(r.tool, Tool::Eyedropper);
}

}  // namespace
}  // namespace bw
