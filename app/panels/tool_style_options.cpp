#include "app/panels/tool_style_options.h"

#include "app/panels/object_properties.h"
#include "app/widgets/option_widgets.h"
#include "app/panels/style_editor.h"
#include "core/render/text_box.h"

namespace bw {
namespace {

bool has_style_preset(Tool t) {
    return t == Tool::Arrow || t == Tool::Rectangle || t == Tool::Circle || t == Tool::Line || t == Tool::Polygon;
}

}  // namespace

void commit_text_style_change(AppState& app, LayerId id, const ShapeObject& before) {
    Document& doc = app.doc;
    Layer* layer = doc.find_layer(id);
    ShapeObject* box = layer ? layer->shape() : nullptr;
    if (!box) return;
    app.prefs.styles.text = box->style;
    // A centred box keeps its centre, a right-aligned one its right edge.
    const auto [w0, h0] = text_box_size(before);
    const auto [w1, h1] = text_box_size(*box);
    float dx = 0, dy = 0;
    if (box->style.align == TextAlign::Center) dx = (w1 - w0) / 2, dy = (h1 - h0) / 2;
    if (box->style.align == TextAlign::Right) dx = w1 - w0;
    box->a = {box->a.x - dx, box->a.y - dy};
    box->b = {box->b.x - dx, box->b.y - dy};
    // The step holds the text as it was before this edit; later changes join it. While the
    // text is being written on the canvas its style edits are a group of their own.
    Layer previous = clone_layer(*layer);
    previous.content = before;
    bool& merged = app.text_edit ? doc.text_style_merged : doc.edit_merged;
    record_property_edit(doc, *doc.layer_index(id), std::move(previous), merged, false);
}

bool text_style_section(AppState& app) {
    Document& doc = app.doc;
    const std::optional<LayerId> target = app.text_edit ? std::optional(app.text_edit->layer) : doc.current_layer;
    Layer* layer = target ? doc.find_layer(*target) : nullptr;
    ShapeObject* box = layer ? layer->shape() : nullptr;
    if (!box || box->tool != Tool::Text) return style_editor(Tool::Text, app.prefs.styles.text);
    // The editor changes the style alone; the box as it was is put together only on a change.
    const Style style_before = box->style;
    set_radius_limits(*box);
    if (!style_editor(Tool::Text, box->style)) return false;
    ShapeObject before = *box;
    before.style = style_before;
    commit_text_style_change(app, layer->id, before);
    return true;
}

bool tool_style_options(AppState& app) {
    const Tool tool = app.current_tool;
    if (tool == Tool::Text) return text_style_section(app);
    if (!has_style_preset(tool)) return false;
    // The preset record itself, which the shape tools read when a drag starts.
    return style_editor(tool, style_preset(app.prefs.styles, tool));
}

}  // namespace bw
