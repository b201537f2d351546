#include "app/commands/undo_commands.h"

#include "app/commands/colour_commands.h"
#include "app/commands/command_conventions.h"
#include "core/base/tr.h"
#include "core/model/fingerprint.h"
#include "core/model/undo_history.h"

namespace bw {
namespace {

constexpr int kMaxStepsPerUndo = 4;

}  // namespace

void end_undo_editing(AppState& app) {
    app.doc.edit_merged = false;
    close_text_editing(app);
    app.gesture.shape.reset();
    app.gesture.layer_move.reset();
    app.gesture.guides.clear();
}

void undo_step(AppState& app) {
    Document& doc = app.doc;
    const uint64_t layers_before = layers_fingerprint(doc);
    const bool had_selection = doc.selection.has_value();
    int undone = 0;
    while (apply_undo(doc)) {
        ++undone;
        end_undo_editing(app);
        // A step that changed nothing visible (a selection later removed, an unchanged
        // stack) would make Undo seem to do nothing: take the one before it as well.
        if (had_selection || doc.selection || layers_fingerprint(doc) != layers_before || undone >= kMaxStepsPerUndo)
            break;
    }
}

void redo_step(AppState& app) {
    if (apply_redo(app.doc)) end_undo_editing(app);
}

void undo_with_status(AppState& app, double time) {
    if (app.colour_dialog && !app.colour_click_history.empty()) {
        undo_last_colour_click(app, time);
        return;
    }
    const bool had_steps = !app.doc.undo.empty();
    undo_step(app);
    set_status(app, std::string(tr(had_steps ? "Desfeito." : "Nada para desfazer.")), time);
}

}  // namespace bw
