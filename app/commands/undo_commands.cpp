#include "app/commands/undo_commands.h"

#include "app/commands/command_conventions.h"
#include "core/base/tr.h"
#include "core/model/fingerprint.h"
#include "core/model/undo_history.h"

namespace bw {
namespace {

constexpr int kMaxStepsPerUndo = 4;

// What a step of either direction leaves behind: no continuous property edit, no open text
// session (the restored layers hold the right boxes), no shape or layer being dragged.
void end_transient_editing(AppState& app) {
    app.doc.edit_merged = false;
    close_text_editing(app);
    app.gesture.shape.reset();
    app.gesture.layer_move.reset();
    app.gesture.guides.clear();
}

}  // namespace

void undo_step(AppState& app) {
    Document& doc = app.doc;
    const uint64_t layers_before = layers_fingerprint(doc);
    const bool had_selection = doc.selection.has_value();
    int undone = 0;
    while (apply_undo(doc)) {
        ++undone;
        end_transient_editing(app);
        // A step that changed nothing visible (a selection later removed, an unchanged
        // stack) would make Undo seem to do nothing: take the one before it as well.
        if (had_selection || doc.selection || layers_fingerprint(doc) != layers_before || undone >= kMaxStepsPerUndo)
            break;
    }
}

void redo_step(AppState& app) {
    if (apply_redo(app.doc)) end_transient_editing(app);
}

void undo_with_status(AppState& app, double time) {
    // The colour dialog's undo of its last click comes with that dialog.
    const bool had_steps = !app.doc.undo.empty();
    undo_step(app);
    set_status(app, std::string(tr(had_steps ? "Desfeito." : "Nada para desfazer.")), time);
}

}  // namespace bw
