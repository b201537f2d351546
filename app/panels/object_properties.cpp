/*
 * Edits one layer in place and records how it was before. `object_properties` clones the layer,
 * lets each row write straight into the live one, and hands the clone to `record_property_edit` if
 * a row reports a change. `doc.edit_merged` is shared by the name, opacity, style and radius rows,
 * so changes to different rows join one undo step while it stays set.
 */
#include "app/panels/object_properties.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/option_widgets.h"
#include "app/panels/strong_label.h"
#include "app/panels/style_editor.h"
#include "app/settings/ui_text.h"
#include "core/base/numeric.h"
#include "core/model/undo_history.h"
#include "imgui.h"
#include "imgui_stdlib.h"

namespace bw {
namespace {

// Property edits share pixels with their steps, so sixty of them cost little memory.
constexpr size_t kPropertyUndoSteps = 60;

bool layer_name_row(std::string& name) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Nome"));
    ImGui::SameLine();
    // Stored as typed: an empty name is a name too.
    return ImGui::InputText("##layer_name", &name);
}

bool layer_opacity_row(float& opacity) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Opacidade"));
    ImGui::SameLine();
    float percent = opacity * 100.0f;
    // Returns before writing when the slider did not move, so drawing alone never passes the
    // stored opacity through percent and back. A typed 150 becomes 1.0 through the clamp.
    if (!ImGui::SliderFloat("##layer_opacity", &percent, 0.0f, 100.0f, "%.0f%%")) return false;
    opacity = std::clamp(percent / 100.0f, 0.0f, 1.0f);
    return true;
}

bool circle_radius_row(ShapeObject& circle) {
    int32_t r = circle_radius(circle);
    bool changed = false;
    ImGui::PushID("circle_radius");
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Raio (px)"));
    ImGui::SameLine();
    if (ImGui::Button(" - ")) {
        r = std::max(1, r - 1);
        changed = true;
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(80.0f);
    changed |= ImGui::DragInt("##radius", &r, 1.0f, 1, 10000, "%d", ImGuiSliderFlags_AlwaysClamp);
    ImGui::SameLine();
    if (ImGui::Button(" + ")) {
        r = r + 1;
        changed = true;
    }
    ImGui::PopID();
    // Written only on a change: `set_circle_radius` moves `b` to the right of `a` and makes the
    // distance whole, which drawing must not do. With a (10, 10) and b (13, 14) the radius is 5; "
    // + " gives 6 and b becomes (16, 10).
    if (changed) set_circle_radius(circle, r);
    return changed;
}

}  // namespace

std::string layer_kind_name(const Layer& layer) {
    if (const ShapeObject* shape = layer.shape()) return std::string(tool_name(shape->tool));
    // Relies on a layer without a shape having pixels; the pointer is not tested.
    if (layer.pixels()->ink) return std::string(tool_name(Tool::Pen));
    return "Imagem";
}

void record_property_edit(Document& doc, size_t index, Layer before, bool& merged, bool trim) {
    ++doc.revision;
    // Later changes of a group only raise `revision`; their `before` is dropped, since the first
    // step already holds the older state.
    if (merged) return;
    std::vector<Layer> layers = clone_layers(doc.layers);
    layers[index] = std::move(before);
    ++doc.history_revision;
    doc.undo.push_back(make_undo_step(doc, std::move(layers), doc.width, doc.height));
    if (trim && doc.undo.size() > kPropertyUndoSteps)
        doc.undo.erase(doc.undo.begin(), doc.undo.end() - static_cast<ptrdiff_t>(kPropertyUndoSteps));
    doc.redo.clear();
    merged = true;
}

int32_t circle_radius(const ShapeObject& circle) {
    return round_sat<int32_t>(std::hypot(circle.b.x - circle.a.x, circle.b.y - circle.a.y));
}

void set_circle_radius(ShapeObject& circle, int32_t r) {
    circle.b = PointF{circle.a.x + static_cast<float>(std::max(1, r)), circle.a.y};
}

bool object_properties(AppState& app, size_t index, bool show_style, bool show_title) {
    Document& doc = app.doc;
    Layer& layer = doc.layers[index];
    if (show_title) strong_label(tr_fmt("Propriedades: {kind}", {{"kind", layer_kind_name(layer)}}));
    Layer before = clone_layer(layer);
    bool changed = layer_name_row(layer.name);
    // `|=` calls the row even when `changed` is already true; a short-circuiting `||` would leave
    // rows undrawn in the frame of an edit.
    changed |= layer_opacity_row(layer.opacity);
    reset_radius_limits();
    if (ShapeObject* shape = layer.shape(); shape && show_style) {
        set_radius_limits(*shape);
        if (style_editor(shape->tool, shape->style)) {
            style_preset(app.prefs.styles, shape->tool) = shape->style;
            changed = true;
        }
        if (shape->tool == Tool::Circle) changed |= circle_radius_row(*shape);
    }
    if (changed) record_property_edit(doc, index, std::move(before), doc.edit_merged, true);
    return changed;
}

}  // namespace bw
