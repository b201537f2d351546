/*
 * Prepares the temporary text and font shown on the canvas and lays them over a shape when it is
 * asked for. take_text_preview rebuilds both from the session and the hovered font;
 * previewed_shape matches them by layer id and leaves the stored shape untouched.
 */
#include "app/canvas/text_preview.h"

#include "app/canvas/text_session.h"
#include "app/widgets/font_picker.h"
#include "core/base/utf8.h"

namespace bw {

void take_text_preview(AppState& app) {
    // Cleared first, so a preview whose cause has gone disappears.
    app.text_preview.reset();
    app.font_preview.reset();
    if (const ShapeObject* box = edited_text(app); box && !app.text_edit->composition.empty()) {
        const auto [start, end] = text_selection(*app.text_edit, utf8_length(box->text));
        std::string text = box->text;
        // Both offsets are taken before the replacement shifts the bytes.
        const size_t b0 = utf8_offset(text, start), b1 = utf8_offset(text, end);
        text.replace(b0, b1 - b0, app.text_edit->composition);
        app.text_preview.emplace(app.text_edit->layer, std::move(text));
    }
    std::optional<std::string> hovered = take_hovered_font();
    if (!hovered || !app.doc.current_layer) return;
    const Layer* layer = app.doc.find_layer(*app.doc.current_layer);
    const ShapeObject* selected = layer ? layer->shape() : nullptr;
    if (selected && selected->tool == Tool::Text) app.font_preview.emplace(layer->id, std::move(*hovered));
}

// The result may refer to `scratch`, which must therefore outlive its use.
const ShapeObject& previewed_shape(const AppState& app, LayerId layer, const ShapeObject& box, ShapeObject& scratch) {
    if (box.tool != Tool::Text) return box;
    const bool text = app.text_preview && app.text_preview->first == layer;
    const bool font = app.font_preview && app.font_preview->first == layer;
    if (!text && !font) return box;
    scratch = box;
    if (text) scratch.text = app.text_preview->second;
    if (font) scratch.style.font = app.font_preview->second;
    return scratch;
}

}  // namespace bw
