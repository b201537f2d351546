// The properties part of the side panel: which part shows for each tool and selection, and
// the edits of a layer's properties with their undo steps.
#include "app/panels/properties_panel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/panels/object_properties.h"
#include "app/panels/tool_style_options.h"
#include "core/model/undo_history.h"
#include "drawing_fixtures.h"
#include "panel_driver.h"

namespace bw {
namespace {

using testing::id_of;
using testing::state_with_layers;

// Builds a shape layer with the default style. For a circle, a is the centre and b a point on the
// edge, so the radius is the distance between them.
Layer named_shape(LayerId id, const char* name, Tool tool, PointF a, PointF b) {
    ShapeObject s{.tool = tool, .a = a, .b = b};
    Layer l = testing::shape_layer(id, std::move(s));
    l.name = name;
    return l;
}

// Supplies four layers, from bottom to top: the image Fundo, the rectangle Caixa, the circle Roda
// and the stroke layer Tinta. Tests change app_ directly and then let the driver draw the panel.
class PropertiesPanel : public PanelDriver {
protected:
    void SetUp() override {
        PanelDriver::SetUp();
        app_ = state_with_layers(40, 30, {{"Fundo", {255, 255, 255, 255}}});
        Document& doc = app_->doc;
        doc.layers.push_back(named_shape(doc.new_layer_id(), "Caixa", Tool::Rectangle, {4, 4}, {20, 16}));
        // The edge point lies just 0.4 from the centre, so that the radius rounds to 0 and the
        // lower limit can be tested.
        doc.layers.push_back(named_shape(doc.new_layer_id(), "Roda", Tool::Circle, {20, 15}, {20.4f, 15}));
        doc.layers.push_back(testing::filled_layer(doc.new_layer_id(), 40, 30, {0, 0, 0, 255}));
        doc.layers.back().name = "Tinta";
        // An ink object, even with no strokes, makes the panel title this pixel layer Linha
        // instead of Imagem.
        doc.layers.back().pixels()->ink = InkObject(StrokeList{});
        // The inputs are worked out again on each draw, so a tool or selection changed by a test
        // shows in the next frame.
        draw = [this] { properties_panel(*app_, properties_inputs(*app_), 5.0); };
    }
    // Sets just the current layer. A test that wants several layers selected fills selected_layers
    // itself.
    void select(const char* name) { app_->doc.current_layer = id_of(*app_, name); }
    // Looks the layer up by name on each call, so no reference is held across an undo. The name
    // must exist, as the result is dereferenced unchecked.
    Layer& layer(const char* name) { return *app_->doc.find_layer(id_of(*app_, name)); }
};

TEST_F(PropertiesPanel, ShowsOptionsPropertiesOrThePrompt) {
    struct Case {
        Tool tool;
        const char* selected;  // the current layer, or none
        std::vector<const char*> shown, hidden;
    };
    const char* prompt = "Selecione uma camada para ver as propriedades.";
    const Case cases[] = {
        {Tool::Move, nullptr, {prompt}, {"Propriedades", "Nome"}},
        {Tool::Eyedropper, "Fundo", {"Propriedades: Imagem", "Nome", "Opacidade"}, {prompt}},
        {Tool::Move, "Tinta", {"Propriedades: Linha", "Nome"}, {}},
        // The shape tool of the selected object's kind shows the object, any other its preset.
        {Tool::Rectangle, "Caixa", {"Propriedades: Retângulo", "Nome", "Opacidade"}, {}},
        {Tool::Rectangle, "Roda", {"Propriedades: Retângulo"}, {"Nome", "Raio (px)"}},
        {Tool::Circle, "Roda", {"Propriedades: Círculo", "Nome", "Raio (px)"}, {}},
        {Tool::Select, "Fundo", {"Propriedades: Seleção", "Forma", "Raio", "Ao selecionar", "Desfazer Seleção  (Ctrl+D)",
                                 "Camada selecionada", "Nome"}, {}},
        {Tool::Pen, nullptr, {"Propriedades: Linha", "Caneta", "Marcador", "Lápis", "Tamanho",
                              "Espessura varia com a velocidade e a pressão", "Cada traço vai para a camada Linha"},
         {"Camada selecionada"}},
        {Tool::Eraser, "Tinta", {"Propriedades: Borracha", "Apaga só onde passa", "Tamanho", "Opacidade %",
                                 "Camada selecionada"}, {}},
        {Tool::Gradient, nullptr, {"Propriedades: Degradê", "Cor 1", "Cor 2", "Ponto médio", "Direção",
                                   "Arraste o quadro ao lado", "Gerar Camada"}, {}},
        {Tool::Text, "Fundo", {"Propriedades: Texto"}, {"Nome"}},
    };
    for (const Case& c : cases) {
        app_->current_tool = c.tool;
        // Clears the selection of the previous case, since a case without a layer name would
        // otherwise inherit it.
        app_->doc.current_layer.reset();
        if (c.selected) select(c.selected);
        const std::string text = shown();
        for (const char* s : c.shown) EXPECT_NE(text.find(s), std::string::npos) << tool_name(c.tool) << ": " << s;
        // The search covers the whole drawn text, so a hidden word must not occur inside another
        // label either.
        for (const char* s : c.hidden) EXPECT_EQ(text.find(s), std::string::npos) << tool_name(c.tool) << ": " << s;
    }
}

TEST_F(PropertiesPanel, OnlyASingleSelectedLayerHasProperties) {
    select("Caixa");
    // Caixa is current and Fundo is selected besides it, which makes two layers, so the panel
    // shows the prompt and neither layer's properties.
    app_->doc.selected_layers = {id_of(*app_, "Fundo")};
    const PropertiesInputs two = properties_inputs(*app_);
    EXPECT_FALSE(two.layer);
    EXPECT_FALSE(two.object_kind);
    EXPECT_TRUE(shows("Selecione uma camada para ver as propriedades."));

    app_->doc.selected_layers.clear();
    app_->current_tool = Tool::Rectangle;
    EXPECT_EQ(properties_inputs(*app_), (PropertiesInputs{false, Tool::Rectangle, 1, Tool::Rectangle}));
    // An id that matches no layer must give no layer, not a leftover one.
    app_->doc.current_layer = 999;  // gone
    EXPECT_FALSE(properties_inputs(*app_).layer);
}

TEST_F(PropertiesPanel, TheTitleHintsAtTheTool) {
    app_->current_tool = Tool::Circle;
    // The first frame lays the window out, which gives the position the mouse is aimed at; the
    // second draws the title with the mouse over it.
    frame();
    // The title is the first line, right of the 26.4-point icon box. (A hover text ends the
    // text log: it is a window of its own.)
    const ImVec2 start = window()->DC.CursorStartPos;
    mouse_ = ImVec2(start.x + 40, start.y + 6);
    frame();
    // Exact equality works because the hover text ends the log, so the rest of the panel is not in
    // it.
    EXPECT_EQ(shown(), "Propriedades: Círculo\nArraste a partir do CENTRO.\n");
    EXPECT_EQ(tool_hint(Tool::Move), "");
    EXPECT_EQ(tool_hint(Tool::Eyedropper), "");
}

TEST_F(PropertiesPanel, AnOpacityDragIsOneUndoStep) {
    select("Caixa");
    const ImGuiID slider = id({"##layer_opacity"});
    const ImRect r = rect(slider);
    const float y = (r.Min.y + r.Max.y) / 2;
    // Drags from the right end, full opacity, to 40 percent of the width. The slider's grab has a
    // width of its own, so the value is checked within 0.05.
    drag(ImVec2(r.Max.x - 1, y), ImVec2(r.Min.x + (r.Max.x - r.Min.x) * 0.4f, y));
    EXPECT_NEAR(layer("Caixa").opacity, 0.4f, 0.05f);
    EXPECT_EQ(app_->doc.undo.size(), 1u) << "the whole drag is one step";
    // The group stays open after the button is released; an edit made now would join the same
    // step.
    EXPECT_TRUE(app_->doc.edit_merged);
    const uint64_t revision = app_->doc.revision;
    ASSERT_TRUE(apply_undo(app_->doc));
    EXPECT_EQ(layer("Caixa").opacity, 1.0f);
    EXPECT_GT(revision, 0u);

    // After undo the next edit is a step of its own.
    apply_redo(app_->doc);
    // Undo closed the group and redo did not reopen it, so this drag adds a second step to the one
    // that redo brought back. The left end of the slider gives exactly 0.
    drag(ImVec2(r.Min.x + 2, y), ImVec2(r.Min.x + 3, y));
    EXPECT_EQ(app_->doc.undo.size(), 2u);
    EXPECT_EQ(layer("Caixa").opacity, 0.0f);
}

TEST_F(PropertiesPanel, TheNameIsStoredAsTyped) {
    select("Caixa");
    // Reached by position, because a lookup by name would fail once the name changes. After the
    // undo the test reads from the document again instead of through this reference.
    const std::string& name = app_->doc.layers[1].name;
    const ImGuiID field = id({"##layer_name"});
    retype(field, "  Moldura ");
    EXPECT_EQ(name, "  Moldura ") << "no trimming here";
    EXPECT_EQ(app_->doc.undo.size(), 1u);
    retype(field, "");
    EXPECT_EQ(name, "");
    // Both entries share one step that holds the name from before the first, so a single undo
    // returns to Caixa and not to the first typed name.
    EXPECT_EQ(app_->doc.undo.size(), 1u) << "typing joins the step of the same edit";
    apply_undo(app_->doc);
    EXPECT_EQ(app_->doc.layers[1].name, "Caixa");
}

TEST_F(PropertiesPanel, CircleRadiusButtonsAndDrag) {
    select("Roda");
    app_->current_tool = Tool::Circle;
    EXPECT_EQ(circle_radius(*layer("Roda").shape()), 0) << "0.4 rounds to 0";
    EXPECT_TRUE(shows("Raio (px) [  -  ] { 0 } [  +  ]")) << shown();
    click(id({"circle_radius", " - "}));
    // From a shown radius of 0, minus gives 1 and not -1; the edge point lands at 20 + 1.
    EXPECT_EQ(layer("Roda").shape()->b, (PointF{21, 15})) << "never below 1";
    click(id({"circle_radius", " + "}));
    click(id({"circle_radius", " + "}));
    // Two clicks take the radius from 1 to 3, so the edge point stands at 20 + 3.
    EXPECT_EQ(layer("Roda").shape()->b, (PointF{23, 15}));
    EXPECT_EQ(app_->doc.undo.size(), 1u) << "the clicks join one edit";
    const ImRect field = rect(id({"circle_radius", "##radius"}));
    drag(field.GetCenter(), ImVec2(field.GetCenter().x + 20, field.GetCenter().y));
    // Only growth is checked, not the distance, so the test does not depend on the drag speed of
    // the field.
    EXPECT_GT(layer("Roda").shape()->b.x, 23.0f);
    EXPECT_EQ(layer("Roda").shape()->b.y, 15.0f) << "the edge point stays right of the centre";
    apply_undo(app_->doc);
    // The clicks and the drag were one step, so one undo goes back to the unrounded edge point.
    EXPECT_EQ(layer("Roda").shape()->b, (PointF{20.4f, 15}));

    ShapeObject turned;
    turned.a = {0, 0};
    turned.b = {3, 4};
    // A 3-4-5 triangle: the radius is the true distance, not the difference along one axis.
    EXPECT_EQ(circle_radius(turned), 5);
    set_circle_radius(turned, 0);
    // Radius 0 is raised to 1 and the edge point is put directly right of the centre; its old
    // direction is not kept.
    EXPECT_EQ(turned.b, (PointF{1, 0}));
}

TEST_F(PropertiesPanel, AnObjectsStyleBecomesItsKindsPreset) {
    select("Caixa");
    app_->current_tool = Tool::Rectangle;
    // A copy, not a reference, so that the comparison after the click would reveal a change to the
    // circles' preset.
    const Style circles = app_->prefs.styles.ellipse;
    click(id({"style_editor", "Quadrado"}));
    EXPECT_TRUE(layer("Caixa").shape()->style.square);
    EXPECT_EQ(app_->prefs.styles.rect, layer("Caixa").shape()->style) << "the next rectangle is drawn so";
    EXPECT_EQ(app_->prefs.styles.ellipse, circles);
    EXPECT_EQ(app_->doc.undo.size(), 1u);
    ASSERT_TRUE(apply_undo(app_->doc));
    EXPECT_FALSE(layer("Caixa").shape()->style.square);
}

TEST_F(PropertiesPanel, DeselectKeepsTheSelectionInTheHistory) {
    app_->current_tool = Tool::Select;
    const ImGuiID button = id({"Desfazer Seleção  (Ctrl+D)"});
    click(button);
    EXPECT_TRUE(app_->doc.undo.empty()) << "disabled without a selection";

    app_->doc.selection = testing::rect_selection(40, 30, 2, 2, 10, 10);
    const uint64_t revision = app_->doc.revision;
    click(button);
    EXPECT_FALSE(app_->doc.selection);
    // Deselecting moves the selection here, with its bounds intact, and records an undo step
    // without raising the revision.
    ASSERT_TRUE(app_->doc.previous_selection);
    EXPECT_EQ(app_->doc.previous_selection->x1, 10);
    EXPECT_EQ(app_->doc.revision, revision) << "deselecting is no unsaved work";
    ASSERT_TRUE(apply_undo(app_->doc));
    EXPECT_TRUE(app_->doc.selection);
}

TEST(PropertyEdits, TheFirstChangeRecordsTheLayerAsItWas) {
    auto app = state_with_layers(4, 4, {{"A", {1, 2, 3, 255}}, {"B", {4, 5, 6, 255}}});
    Document& doc = app->doc;
    // Fills the history to its limit of 60, so that the next recorded step has to push out the
    // oldest.
    for (int i = 0; i < 60; ++i) push_undo_snapshot(doc);
    doc.redo.emplace_back();
    // The copy has to be taken before the change. The document already holds the new name when the
    // edit is recorded, and the step is made of the document with this old layer put back at its
    // index: B at 1, with A untouched at 0.
    Layer before = clone_layer(doc.layers[1]);
    doc.layers[1].name = "B2";
    const uint64_t revision = doc.revision;
    record_property_edit(doc, 1, std::move(before), doc.edit_merged, true);
    EXPECT_EQ(doc.undo.size(), 60u) << "the oldest step left";
    EXPECT_TRUE(doc.redo.empty());
    EXPECT_EQ(doc.undo.back().layers[1].name, "B");
    EXPECT_EQ(doc.undo.back().layers[0].name, "A");
    EXPECT_EQ(doc.revision, revision + 1);

    doc.layers[1].name = "B3";
    // The flag passed in is now true, so no step is added and the layer given as the earlier state
    // is not used; the revision still rises.
    record_property_edit(doc, 1, clone_layer(doc.layers[1]), doc.edit_merged, true);
    EXPECT_EQ(doc.undo.size(), 60u);
    EXPECT_EQ(doc.undo.back().layers[1].name, "B") << "joined the open step";
    EXPECT_EQ(doc.revision, revision + 2) << "every changed frame counts";

    // The text style's step is not trimmed.
    bool text_merged = false;
    // This call has its own flag, still false, so it opens a new step although the property group
    // is open. The last argument turns trimming off, which lets the history reach 61.
    record_property_edit(doc, 1, clone_layer(doc.layers[1]), text_merged, false);
    EXPECT_EQ(doc.undo.size(), 61u);
    EXPECT_TRUE(text_merged);
    // An ordinary snapshot closes both groups, so a later property edit cannot join a step older
    // than the snapshot.
    push_undo_snapshot(doc);
    EXPECT_FALSE(doc.edit_merged);
    EXPECT_FALSE(doc.text_style_merged);
}

TEST(PropertyEdits, TheTextBeingWrittenGroupsItsStyleEditsApart) {
    auto app = state_with_layers(200, 100, {{"Fundo", {255, 255, 255, 255}}});
    Document& doc = app->doc;
    ShapeObject box{.tool = Tool::Text, .a = {10, 10}, .b = {10, 10}, .text = "Olá"};
    doc.layers.push_back(testing::shape_layer(doc.new_layer_id(), box));
    const LayerId id = doc.layers.back().id;
    doc.current_layer = id;
    // A name edit left its group open; the style of the text being written is a step of its own.
    doc.edit_merged = true;
    // The open text session on this layer sends its style edits to the text group instead of the
    // property group.
    app->text_edit = TextEditSession{.layer = id};
    // The two sizes stand for two frames of one edit. Each passes the object as it was just
    // before, but only the first opens a step, so undo restores the original size and not 30.
    for (float size : {30.0f, 40.0f}) {
        const ShapeObject before = *doc.layers.back().shape();
        doc.layers.back().shape()->style.font_size = size;
        commit_text_style_change(*app, id, before);
    }
    EXPECT_EQ(doc.undo.size(), 1u);
    EXPECT_TRUE(doc.text_style_merged);
    ASSERT_TRUE(apply_undo(doc));
    EXPECT_EQ(doc.layers.back().shape()->style.font_size, box.style.font_size);
    EXPECT_FALSE(doc.text_style_merged) << "undo ends the group";
}

TEST(StylePresets, ByTool) {
    Styles s;
    // Addresses are compared, not values: a caller must get the preset itself to edit, and all
    // presets could hold equal values here.
    EXPECT_EQ(&style_preset(s, Tool::Rectangle), &s.rect);
    EXPECT_EQ(&style_preset(s, Tool::Circle), &s.ellipse);
    EXPECT_EQ(&style_preset(s, Tool::Line), &s.line);
    EXPECT_EQ(&style_preset(s, Tool::Polygon), &s.polygon);
    EXPECT_EQ(&style_preset(s, Tool::Text), &s.text);
    EXPECT_EQ(&style_preset(s, Tool::Arrow), &s.arrow);
    // The pen shares the arrow's preset, so a change made through either tool reaches both.
    EXPECT_EQ(&style_preset(s, Tool::Pen), &s.arrow);
}

}  // namespace
}  // namespace bw
