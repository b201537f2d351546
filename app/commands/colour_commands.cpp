/*
 * Runs the colour dialog's select, remove and take-back clicks on the document's current layer.
 * Each command first ends text editing, then changes the document, and finishes with the
 * after-edit bookkeeping. The click history must stay in step with the undo history, because
 * taking a click back drops one entry and undoes one step. Select therefore checks whether a step
 * was really recorded, and remove rolls its snapshot back when no pixel matched.
 */
#include "app/commands/colour_commands.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/commands/command_conventions.h"
#include "app/commands/undo_commands.h"
#include "core/base/tr.h"
#include "core/model/undo_history.h"
#include "core/render/layer_ops.h"
#include "core/render/selection_ops.h"

namespace bw {
namespace {

void leave_message(AppState& app, std::string text) { app.pending_message = std::move(text); }

// Why Remove colour found nothing: no visible pixel to look at, or the nearest one and by
// how much it misses.
std::string nothing_removed_message(const PixelBuffer& image, int32_t x, int32_t y, const SelectionMask* within,
                                    const ColourMatch& match) {
    const NearestColour nearest = nearest_colour(image, x, y, within, match);
    if (!nearest.found)
        return std::string(tr(within ? "A camada não tem pixels visíveis dentro da seleção."
                                     : "A camada não tem pixels visíveis."));
    // The message quotes the largest tolerance among the compared channels: 10, 20 and 30 with
    // only red and green compared gives 20, and no compared channel gives 0.
    int tolerance = 0;
    for (int k = 0; k < 3; ++k)
        if (match.compare[k]) tolerance = std::max<int>(tolerance, match.tolerance[k]);
    const std::string d = std::to_string(nearest.distance), tol = std::to_string(tolerance);
    if (within)
        return tr_fmt("Nenhum pixel dentro da seleção. O mais próximo da cor difere em {d}; a tolerância é {tol}.",
                      {{"d", d}, {"tol", tol}});
    const Rgba& c = nearest.colour;
    const std::string rgb = std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]);
    return tr_fmt("Nenhum pixel dentro da tolerância. O mais próximo é {rgb} (difere em {d}; a tolerância é "
                  "{tol}). Use o conta-gotas do diálogo na imagem para pegar a cor exata.",
                  {{"rgb", rgb}, {"d", d}, {"tol", tol}});
}

// A whole replaced buffer is uploaded whole, unless a painted rectangle of the same layer is
// still waiting: then that rectangle must cover the whole buffer.
void mark_layer_changed(Document& doc, LayerId id, const PixelBuffer& px) {
    if (doc.dirty && doc.dirty->layer == id) doc.mark_dirty(id, DirtyRect{0, 0, px.width, px.height});
}

}  // namespace

ColourMatch colour_match_of(const ColourDialogState& d) {
    ColourMatch m;
    m.target = d.target_colour;
    m.tolerance = {d.tolerance_r, d.tolerance_g, d.tolerance_b};
    m.compare = {d.compare_r, d.compare_g, d.compare_b};
    return m;
}

void open_colour_dialog(AppState& app, bool select_mode) {
    if (!app.colour_dialog) {
        app.colour_dialog = ColourDialogState{};
        app.colour_dialog->select_mode = select_mode;
    } else if (select_mode) {
        app.colour_dialog->select_mode = true;
    }
}

void select_by_colour(AppState& app, const ColourDialogState& dialog, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    // The state before the click: the revision shows later whether a step was recorded, the entry
    // count allows the click to be dropped again, and the old selection is what
    // record_selection_change receives.
    const uint64_t steps = doc.history_revision;
    const size_t clicks = app.colour_click_history.size();
    std::optional<SelectionMask> before = doc.selection;
    // Limited before the cast, so a stored value such as 7 becomes 2.
    const SelectionMode mode = static_cast<SelectionMode>(std::min<uint8_t>(dialog.combine_mode, 2));
    if (!doc.current_layer) {
        leave_message(app, std::string(tr("Selecione uma camada.")));
    } else if (mode == SelectionMode::Subtract && !doc.selection) {
        leave_message(app, std::string(tr("Não há seleção para subtrair.")));
    } else if (const std::optional<LayerPixels> lp = layer_pixels(doc, *doc.current_layer)) {
        std::vector<uint8_t> found = colour_selection_mask(*lp->pixels, lp->x, lp->y, doc.width, doc.height,
                                                           colour_match_of(dialog));
        const std::vector<uint8_t>* existing = doc.selection ? &doc.selection->mask : nullptr;
        // An empty optional means there is no combined selection to set. Subtract mode then clears
        // the selection and counts as a click, while the other modes leave the selection as it
        // was.
        if (std::optional<std::vector<uint8_t>> combined = combine_selection(existing, std::move(found), mode)) {
            set_selection_from_mask(doc, std::move(*combined), doc.width, doc.height);
            app.colour_click_history.push_back(ColourClick::Select);
            leave_message(app, std::string(tr("Pixels selecionados.")));
        } else {
            if (mode == SelectionMode::Subtract) {
                doc.selection.reset();
                app.colour_click_history.push_back(ColourClick::Select);
            }
            leave_message(app, std::string(tr("Nenhum pixel dessa cor na camada.")));
        }
    }
    // Must run before the revision is compared below, as this is the call that can record the undo
    // step.
    record_selection_change(app, std::move(before));
    // The same selection again is no click to take back.
    if (doc.history_revision == steps) app.colour_click_history.resize(clicks);
    after_edit_bookkeeping(app, time);
}

void remove_by_colour(AppState& app, const ColourDialogState& dialog, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    if (!doc.current_layer) {
        leave_message(app, std::string(tr("Selecione uma camada.")));
        // The early return skips the end of the function, so the bookkeeping is run here.
        after_edit_bookkeeping(app, time);
        return;
    }
    const LayerId id = *doc.current_layer;
    const ColourMatch match = colour_match_of(dialog);
    // Taken before push_undo_snapshot, so that the path without a match can put the redo steps
    // back as they stood before the click.
    std::vector<UndoStep> redo = doc.redo;  // the steps share their pixels: a cheap copy
    // Comes before the layer is rasterised, so that undoing brings back the original shape,
    // strokes or image and not just its pixels.
    push_undo_snapshot(doc);
    // Removed pixels no longer match a shape, strokes or an image's source: plain pixels.
    rasterize_layer(doc, id);
    const SelectionMask* within = doc.selection ? &*doc.selection : nullptr;
    // Looked up after rasterize_layer, so the pointer and its content are those of the layer as it
    // is now.
    Layer* layer = doc.find_layer(id);
    uint64_t removed = 0;
    std::string message;
    if (!layer || !layer->pixels()) {
        message = std::string(tr("Nenhum pixel dessa cor na camada."));
    } else {
        PixelContent& content = *layer->pixels();
        PixelBuffer& px = layer_pixels_mut(content);
        // The count decides everything below: above zero the click is kept, at zero the snapshot
        // is rolled back.
        removed = remove_matching_colour(px, content.x, content.y, within, match);
        if (removed != 0)
            mark_layer_changed(doc, id, px);
        else
            message = nothing_removed_message(px, content.x, content.y, within, match);
    }
    // Goes up in both outcomes; the roll-back below takes back the other two counters but not this
    // one.
    ++doc.paint_revision;
    if (removed != 0) {
        app.colour_click_history.push_back(ColourClick::Remove);
        message = tr_fmt("{removed} pixels ficaram transparentes.", {{"removed", std::to_string(removed)}});
    } else {
        // Nothing happened: the layer (a shape stays a shape), the undo and the redo history
        // and the counters go back to how they were before the click.
        UndoStep step = std::move(doc.undo.back());
        // The step was moved out first, since popping destroys the element. It then restores the
        // layer stack from before the rasterising, and leaves no undo entry behind.
        doc.undo.pop_back();
        swap_layer_stack(doc, std::move(step));
        doc.redo = std::move(redo);
        // Takes back a single count, and the guard keeps an unsigned counter at 0 from wrapping.
        if (doc.history_revision > 0) --doc.history_revision;
        if (doc.revision > 0) --doc.revision;
    }
    leave_message(app, std::move(message));
    after_edit_bookkeeping(app, time);
}

void undo_last_colour_click(AppState& app, double time) {
    end_text_editing(app);
    if (!app.colour_click_history.empty()) {
        // The entry goes whatever its kind, select or remove, since both are undone by the same
        // general step. The message appears only when apply_undo reports that it undid something.
        app.colour_click_history.pop_back();
        if (apply_undo(app.doc)) leave_message(app, std::string(tr("Último clique desfeito.")));
    }
    end_undo_editing(app);
    after_edit_bookkeeping(app, time);
}

}  // namespace bw
