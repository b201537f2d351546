#include "app/commands/image_commands.h"

#include <cassert>
#include <string>
#include <utility>

#include "app/commands/command_conventions.h"
#include "core/base/tr.h"
#include "core/model/undo_history.h"
#include "core/render/layer_transform.h"

namespace bw {

void turn_image(AppState& app, TurnKind kind, double time) {
    end_text_editing(app);
    app.layer_transform.reset();
    app.transform_request.reset();
    app.gesture.shape.reset();
    Document& doc = app.doc;
    if (doc.width != 0 && doc.height != 0) {
        push_undo_snapshot(doc);
        const char* message = "";
        switch (kind) {
            case TurnKind::RotateRight:
                rotate_image_90(doc.layers, doc.width, doc.height, true);
                message = "Imagem girada 90° à direita.";
                break;
            case TurnKind::RotateLeft:
                rotate_image_90(doc.layers, doc.width, doc.height, false);
                message = "Imagem girada 90° à esquerda.";
                break;
            case TurnKind::MirrorHorizontal:
                mirror_image(doc.layers, doc.width, doc.height, true);
                message = "Imagem espelhada na horizontal.";
                break;
            case TurnKind::MirrorVertical:
                mirror_image(doc.layers, doc.width, doc.height, false);
                message = "Imagem espelhada na vertical.";
                break;
        }
        // The pixels under the selection moved; Undo brings both back together.
        doc.selection.reset();
        app.colour_click_history.clear();
        if (kind == TurnKind::RotateRight || kind == TurnKind::RotateLeft) doc.size_changed = true;
        app.pending_message = std::string(tr(message));
    }
    after_edit_bookkeeping(app, time);
}

void apply_image_resize(AppState& app, uint32_t width, uint32_t height, ResizeFilter filter, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    // Checked before the undo step is taken, so that a refused resize leaves the histories
    // (redo steps included) and the unsaved-work state as they were.
    if (const Status allowed = check_image_resize(doc, width, height); !allowed) {
        set_status(app, allowed.error(), time);
        return;
    }
    push_undo_snapshot(doc);
    const Status done = resize_image(doc, width, height, filter);
    assert(done.ok());
    (void)done;
    doc.selection.reset();
    doc.size_changed = true;
    app.pending_message = tr_fmt("Imagem redimensionada para {w} × {h}.",
                                 {{"w", std::to_string(width)}, {"h", std::to_string(height)}});
    after_edit_bookkeeping(app, time);
}

}  // namespace bw
