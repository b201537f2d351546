#include "app/commands/image_commands.h"

#include <cassert>
#include <iterator>
#include <string>
#include <utility>

#include "app/commands/command_conventions.h"
#include "core/base/tr.h"
#include "core/model/undo_history.h"
#include "core/render/layer_transform.h"

namespace bw {
namespace {

struct Turn {
    bool rotate;                   // a quarter turn, else a mirror
    bool clockwise_or_horizontal;  // which way it turns or mirrors
    const char* message;
};

// By turn kind.
constexpr Turn kTurns[] = {
    {true, true, "Imagem girada 90° à direita."},
    {true, false, "Imagem girada 90° à esquerda."},
    {false, true, "Imagem espelhada na horizontal."},
    {false, false, "Imagem espelhada na vertical."},
};

}  // namespace

void turn_image(AppState& app, TurnKind kind, double time) {
    end_text_editing(app);
    app.layer_transform.reset();
    app.transform_request.reset();
    app.gesture.shape.reset();
    Document& doc = app.doc;
    if (doc.width != 0 && doc.height != 0) {
        push_undo_snapshot(doc);
        assert(static_cast<size_t>(kind) < std::size(kTurns));
        const Turn& turn = kTurns[static_cast<size_t>(kind)];
        if (turn.rotate)
            rotate_image_90(doc.layers, doc.width, doc.height, turn.clockwise_or_horizontal);
        else
            mirror_image(doc.layers, doc.width, doc.height, turn.clockwise_or_horizontal);
        // The pixels under the selection moved; Undo brings both back together.
        doc.selection.reset();
        app.colour_click_history.clear();
        if (turn.rotate) doc.size_changed = true;
        app.pending_message = std::string(tr(turn.message));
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
