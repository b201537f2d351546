#include "app/commands/selection_commands.h"

#include <algorithm>
#include <string>

#include "app/commands/command_conventions.h"
#include "core/base/tr.h"
#include "core/model/undo_history.h"
#include "core/render/layer_ops.h"

namespace bw {
namespace {

void leave_message(AppState& app, std::string text) { app.pending_message = std::move(text); }

}  // namespace

std::vector<uint8_t> invert_selection_mask(const SelectionMask& selection) {
    std::vector<uint8_t> out(selection.mask.size());
    std::transform(selection.mask.begin(), selection.mask.end(), out.begin(),
                   [](uint8_t b) { return b == 0 ? uint8_t{255} : uint8_t{0}; });
    return out;
}

void select_all(AppState& app, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    if (doc.width == 0 || doc.height == 0) return;
    std::optional<SelectionMask> before = doc.selection;
    set_selection_from_mask(doc, std::vector<uint8_t>(size_t{doc.width} * doc.height, 255), doc.width, doc.height);
    leave_message(app, std::string(tr("Imagem inteira selecionada.")));
    record_selection_change(app, std::move(before));
    after_edit_bookkeeping(app, time);
}

void invert_selection(AppState& app, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    if (!doc.selection) {
        leave_message(app, std::string(tr("Não há seleção para inverter.")));
    } else {
        std::optional<SelectionMask> before = doc.selection;
        set_selection_from_mask(doc, invert_selection_mask(*doc.selection), doc.width, doc.height);
        leave_message(app, std::string(tr(doc.selection ? "Seleção invertida."
                                                        : "A seleção era a imagem inteira: invertida, não sobra nada.")));
        record_selection_change(app, std::move(before));
    }
    after_edit_bookkeeping(app, time);
}

void restore_previous_selection(AppState& app, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    const std::optional<SelectionMask>& previous = doc.previous_selection;
    if (!previous || previous->width != doc.width || previous->height != doc.height) {
        // One of another page size could never fit again.
        doc.previous_selection.reset();
        leave_message(app, std::string(tr("Não há seleção anterior.")));
    } else {
        // The deselected selection stays in its slot, to be brought back again, until the
        // next deselect replaces it; the selection it replaces here is only in the undo step.
        std::optional<SelectionMask> before = std::move(doc.selection);
        doc.selection = previous;
        leave_message(app, std::string(tr("Seleção anterior de volta.")));
        record_selection_change(app, std::move(before));
    }
    after_edit_bookkeeping(app, time);
}

void crop_to_selection(AppState& app, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    if (!doc.selection) return;
    const SelectionMask& s = *doc.selection;
    const int32_t left = s.x0, top = s.y0;
    const uint32_t w = static_cast<uint32_t>(s.x1 - s.x0), h = static_cast<uint32_t>(s.y1 - s.y0);
    push_undo_snapshot(doc);
    for (Layer& layer : doc.layers) {
        // The pixels stay whole: what falls outside the new page comes back if it grows.
        if (PixelContent* px = layer.pixels()) {
            px->x -= left;
            px->y -= top;
        } else if (ShapeObject* shape = layer.shape()) {
            shape->a = {shape->a.x - static_cast<float>(left), shape->a.y - static_cast<float>(top)};
            shape->b = {shape->b.x - static_cast<float>(left), shape->b.y - static_cast<float>(top)};
        }
    }
    doc.width = w;
    doc.height = h;
    doc.selection.reset();
    doc.size_changed = true;
    leave_message(app, tr_fmt("Imagem cortada na seleção: {w} × {h}.", {{"w", std::to_string(w)}, {"h", std::to_string(h)}}));
    after_edit_bookkeeping(app, time);
}

void select_layer_content(AppState& app, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    std::optional<SelectionMask> before = doc.selection;
    if (!doc.current_layer) {
        leave_message(app, std::string(tr("Selecione uma camada.")));
        after_edit_bookkeeping(app, time);
        return;
    }
    if (std::optional<LayerPixels> lp = layer_pixels(doc, *doc.current_layer)) {
        const PixelBuffer& px = *lp->pixels;
        std::vector<uint8_t> mask(size_t{doc.width} * doc.height, 0);
        // Only the part of the layer inside the page can be selected.
        const int64_t x0 = std::max<int64_t>(0, lp->x), y0 = std::max<int64_t>(0, lp->y);
        const int64_t x1 = std::min<int64_t>(doc.width, int64_t{lp->x} + px.width);
        const int64_t y1 = std::min<int64_t>(doc.height, int64_t{lp->y} + px.height);
        for (int64_t y = y0; y < y1; ++y) {
            const uint8_t* row = px.pixel(0, static_cast<uint32_t>(y - lp->y));
            uint8_t* out = mask.data() + static_cast<size_t>(y) * doc.width;
            for (int64_t x = x0; x < x1; ++x)
                if (row[static_cast<size_t>(x - lp->x) * 4 + 3] != 0) out[x] = 255;
        }
        set_selection_from_mask(doc, std::move(mask), doc.width, doc.height);
        leave_message(app, std::string(tr(doc.selection ? "Conteúdo da camada selecionado." : "A camada não tem pixels visíveis.")));
    }
    record_selection_change(app, std::move(before));
    after_edit_bookkeeping(app, time);
}

void erase_selection_content(AppState& app, double time) {
    Document& doc = app.doc;
    if (!doc.selection || !doc.current_layer) return;
    end_text_editing(app);
    if (!doc.selection || !doc.current_layer) return;
    const SelectionMask mask = *doc.selection;
    const LayerId id = *doc.current_layer;
    push_undo_snapshot(doc);
    // Erased pixels no longer match a shape, strokes or an image's source: plain pixels.
    rasterize_layer(doc, id);
    Layer* layer = doc.find_layer(id);
    if (layer && layer->pixels() && mask.width == doc.width && mask.height == doc.height) {
        PixelContent& content = *layer->pixels();
        const PixelBuffer& view = *content.pixels;
        // The part of the layer over the selection's bounds (page coordinates).
        const int64_t x0 = std::max<int64_t>(mask.x0, content.x), y0 = std::max<int64_t>(mask.y0, content.y);
        const int64_t x1 = std::min<int64_t>(mask.x1, int64_t{content.x} + view.width);
        const int64_t y1 = std::min<int64_t>(mask.y1, int64_t{content.y} + view.height);
        if (x0 < x1 && y0 < y1) {
            PixelBuffer& px = layer_pixels_mut(content);
            for (int64_t y = y0; y < y1; ++y) {
                uint8_t* row = px.pixel(0, static_cast<uint32_t>(y - content.y));
                const uint8_t* m = mask.mask.data() + static_cast<size_t>(y) * mask.width;
                // Partly selected pixels are cleared completely; their colour stays.
                for (int64_t x = x0; x < x1; ++x)
                    if (m[x] != 0) row[static_cast<size_t>(x - content.x) * 4 + 3] = 0;
            }
            // The buffer is a fresh copy (the undo step shares the old one), so the canvas
            // uploads it whole, unless a stroke's rectangle on this layer is still pending:
            // then that rectangle must grow to hold the erased part.
            if (doc.dirty && doc.dirty->layer == id)
                doc.mark_dirty(id, DirtyRect{static_cast<uint32_t>(x0 - content.x), static_cast<uint32_t>(y0 - content.y),
                                             static_cast<uint32_t>(x1 - content.x), static_cast<uint32_t>(y1 - content.y)});
        }
    }
    leave_message(app, std::string(tr("Conteúdo da seleção apagado.")));
    after_edit_bookkeeping(app, time);
}

}  // namespace bw
