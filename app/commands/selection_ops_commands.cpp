/*
 * Runs the selection dialog's operations. Modify, fill and stroke start from `page_selection` and
 * stop short when it gives null. Modify replaces the selection and lists its clicks beside the
 * document's undo history, while fill and stroke hand a mask to a helper that paints it on a new
 * layer. Taking a Modify back pops one list entry and asks the document for one undo.
 */
#include "app/commands/selection_ops_commands.h"

#include <string>
#include <utility>

#include "app/commands/command_conventions.h"
#include "app/commands/layer_commands.h"
#include "core/base/tr.h"
#include "core/model/undo_history.h"
#include "core/render/layer_ops.h"

namespace bw {

void open_selection_ops_dialog(AppState& app, SelectionOpsKind kind) {
    app.selection_ops_dialog = SelectionOpsDialogState{};
    app.selection_ops_dialog->kind = kind;
    // The list then holds only the clicks made since this opening, which bounds what the dialog
    // can take back.
    if (kind == SelectionOpsKind::Modify) app.selection_ops_history.clear();
}

void modify_selection(AppState& app, SelectionModify op, float amount, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    // Read after the text editing has ended, so a step recorded by that is not counted as this
    // click's. If the revision is 7 here and still 7 after `record_selection_change`, the entry
    // pushed below is popped again.
    const uint64_t steps = doc.history_revision;
    std::optional<SelectionMask> before = doc.selection;
    if (const SelectionMask* s = page_selection(doc)) {
        std::vector<uint8_t> mask = modify_selection_mask(s->mask, s->width, s->height, op, amount);
        app.selection_ops_history.push_back(op);
        // `s` is not read past this point, because the selection it came from is replaced here.
        set_selection_from_mask(doc, std::move(mask), doc.width, doc.height);
        app.pending_message = std::string(tr(doc.selection ? "Seleção modificada." : "A seleção ficou vazia."));
        record_selection_change(app, std::move(before));
        // An Apply that left the selection as it was is nothing to take back.
        if (doc.history_revision == steps) app.selection_ops_history.pop_back();
    } else {
        app.pending_message = std::string(tr("Não há seleção para modificar."));
    }
    after_edit_bookkeeping(app, time);
}

void fill_selection(AppState& app, Rgba colour, double time) {
    const SelectionMask* s = page_selection(app.doc);
    if (!s) return;
    paint_mask_into_new_layer(app, s->mask, app.doc.width, app.doc.height, colour, "Preenchimento", time);
}

void stroke_selection(AppState& app, Rgba colour, float thickness, BorderPlacement placement, double time) {
    const SelectionMask* s = page_selection(app.doc);
    if (!s) return;
    const std::vector<uint8_t> band = border_selection(s->mask, s->width, s->height, thickness, placement);
    paint_mask_into_new_layer(app, band, app.doc.width, app.doc.height, colour, "Contorno", time);
}

void undo_last_selection_modify(AppState& app, double time) {
    if (app.selection_ops_history.empty()) return;
    app.selection_ops_history.pop_back();
    if (apply_undo(app.doc)) {
        app.layer_transform.reset();
        app.transform_request.reset();
        close_text_editing(app);
    }
    set_status(app, std::string(tr("Último clique desfeito.")), time);
}

}  // namespace bw
