/*
 * Turns a canvas click into a colour by two separate routes. The tool reads the flattened page and
 * passes the result to apply_picked_colour; the dialog's picker reads one layer and writes into
 * the dialog state. In a frame, canvas_ui handles the keys before it asks whether the picker is
 * armed, so Escape takes effect before that frame's clicks are planned.
 */
#include "app/canvas/eyedropper_tool.h"

#include "app/commands/picked_colour.h"
#include "core/base/numeric.h"
#include "core/base/tr.h"
#include "core/render/flatten.h"
#include "core/render/layer_ops.h"

namespace bw {

void make_tool_current(AppState& app, Tool tool) {
    // Without the second test, choosing the Eyedropper twice would store it as its own previous
    // tool.
    if (tool == Tool::Eyedropper && app.current_tool != Tool::Eyedropper) app.previous_tool = app.current_tool;
    app.current_tool = tool;
}

void sample_canvas_colour(AppState& app, PointF image, double time) {
    const Document& doc = app.doc;
    // Floor rather than truncation: -0.5 becomes -1 and is rejected below, where truncation would
    // sample column 0.
    const int64_t x = floor_sat<int64_t>(image.x), y = floor_sat<int64_t>(image.y);
    if (x < 0 || y < 0 || x >= doc.width || y >= doc.height) return;
    const std::optional<Rgba> c =
        flatten_pixel(doc.layers, doc.width, doc.height, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    if (c) apply_picked_colour(app, *c, time);
}

void eyedropper_click(AppState& app, const ToolPointer& p) { sample_canvas_colour(app, p.image, p.time); }

bool colour_pick_armed(const AppState& app) { return app.colour_dialog && app.colour_dialog->eyedropper_armed; }

void colour_pick_click(AppState& app, const ToolPointer& p) {
    // Guards the dereferences of colour_dialog further down, as being armed implies that the
    // dialog exists.
    if (!colour_pick_armed(app)) return;
    const Document& doc = app.doc;
    if (!doc.current_layer) {
        set_status(app, std::string(tr("Selecione uma camada.")), p.time);
        return;
    }
    // The layer's own pixels (a shape rendered at the page size), not what the page shows.
    if (const std::optional<LayerPixels> px = layer_pixels(doc, *doc.current_layer)) {
        const PixelBuffer& buf = *px->pixels;
        // Relative to the layer's corner: a click at 12.7 on a layer placed at 10 reads column 2.
        const int64_t x = floor_sat<int64_t>(p.image.x) - px->x, y = floor_sat<int64_t>(p.image.y) - px->y;
        if (buf.valid() && x >= 0 && y >= 0 && x < buf.width && y < buf.height) {
            const uint8_t* c = buf.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            // A fully transparent pixel falls through to the message below, as does a point
            // outside the layer, and the picker stays armed for another click.
            if (c[3] != 0) {
                ColourDialogState& dialog = *app.colour_dialog;
                // The colour is stored opaque, so a half-transparent pixel gives its own red,
                // green and blue without any blending.
                dialog.target_colour = Rgba{c[0], c[1], c[2], 255};
                dialog.eyedropper_armed = false;
                set_status(app, picked_colour_status(dialog.target_colour), p.time);
                return;
            }
        }
    }
    set_status(app, std::string(tr("Esse ponto é transparente na camada.")), p.time);
}

void colour_pick_keys(AppState& app, const std::vector<InputEvent>& events) {
    if (!colour_pick_armed(app)) return;
    for (const InputEvent& e : events)
        if (e.kind == InputEvent::Kind::KeyDown && e.key == Key::Escape) app.colour_dialog->eyedropper_armed = false;
}

}  // namespace bw
