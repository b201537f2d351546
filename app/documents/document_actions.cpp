/*
 * Decides whether a file action may run now or must wait in `pending_action`, and carries it out.
 * Requests enter at `request_document_action`; an action that is free to go, or whose question has
 * been answered, passes through `run_pending_action`, which does no risk check of its own.
 * Quitting is a loop spread over several calls: `continue_quit` settles the current document,
 * brings up the next one at risk and stores a new quit action, until none remains.
 */
#include "app/documents/document_actions.h"

#include <string>
#include <utility>

#include "app/documents/clipboard_commands.h"
#include "app/commands/command_conventions.h"
#include "app/documents/autosave.h"
#include "app/documents/document_tabs.h"
#include "app/documents/file_dialogs.h"
#include "app/documents/image_layer.h"
#include "app/documents/new_document.h"
#include "app/documents/open_file.h"
#include "app/state/unsaved_work.h"
#include "core/base/tr.h"
#include "core/model/replace_layers.h"
#include "core/render/layer_ops.h"

namespace bw {

bool current_at_risk(const AppState& app) { return current_has_unsaved_work(app); }

void request_document_action(AppState& app, DocumentAction action, FrameContext& fx) {
    using K = DocumentAction::Kind;
    // Closing and quitting are the two kinds that can lose work, so the others skip the checks
    // below.
    if (action.kind != K::CloseImage && action.kind != K::Quit) {
        // Opening and making images never discard the current document.
        run_pending_action(app, std::move(action), fx);
        return;
    }
    if (current_at_risk(app)) {
        app.pending_action = std::move(action);
        return;
    }
    if (action.kind == K::Quit) {
        // The current document is clean here, but a parked one may not be. It is made current
        // first, so the question concerns the document on screen. With tabs 0 to 2, tab 0 current
        // and clean and tab 2 at risk, tab 2 comes forward and the quit waits.
        for (size_t i = 0; i < app.docs.size(); ++i) {
            if (i == app.current_doc || !app.docs[i] || !record_has_unsaved_work(*app.docs[i])) continue;
            switch_document_tab(app, i);
            app.pending_action = std::move(action);
            return;
        }
    }
    run_pending_action(app, std::move(action), fx);
}

void run_pending_action(AppState& app, DocumentAction action, FrameContext& fx) {
    using K = DocumentAction::Kind;
    switch (action.kind) {
        case K::OpenDialog: show_open_dialog(app, false, fx.time); return;
        case K::OpenPath: open_file(app, action.path, false, fx.time); return;
        case K::NewImage: open_new_image_dialog(app); return;
        case K::NewFromClipboard: new_image_from_clipboard(app, fx.time); return;
        case K::CloseImage: close_current_image(app); return;
        case K::Quit: continue_quit(app, fx); return;
    }
}

void close_current_image(AppState& app) {
    end_text_editing(app);
    // Must come before the tab is removed: `remove_current_tab` replaces `app.autosave` with the
    // neighbour's, and the wrong copy would then be forgotten.
    if (has_autosave_copy(app.autosave)) forget_autosave_copy(app, app.autosave);
    if (app.docs.size() > 1) {
        remove_current_tab(app);
    } else {
        replace_layers(app.doc, {}, 0, 0);
        app.doc_path.reset();
        app.layered_save_fingerprint.reset();
        set_layer_selection(app.doc, {});
        app.text_edit.reset();
        app.gesture = CanvasGesture{};
        // Taken after the layers and selection are emptied, so that the baselines describe the
        // empty document.
        app.baseline_layers_hash = layer_stack_hash(app.doc);
        app.baseline_revision = app.doc.revision;
    }
    write_session(app);
    set_status(app, std::string(tr("Imagem fechada.")), frame_time_now(app));
}

void new_image_from_clipboard(AppState& app, double t) {
    std::optional<PixelBuffer> image = read_clipboard_image(app);
    if (!image) {
        set_status(app, std::string(tr("Não há imagem na área de transferência.")), t);
        return;
    }
    // The picture is already in hand, so a clipboard without one adds no tab.
    new_document_tab(app);
    add_image_layer(app, std::move(*image), tr("Colagem"), t);
    app.current_tool = Tool::Move;
    set_status(app, std::string(tr("Nova imagem criada pela área de transferência.")), t);
}

void continue_quit(AppState& app, FrameContext& fx) {
    if (has_autosave_copy(app.autosave)) {
        forget_autosave_copy(app, app.autosave);
        write_session(app);
    }
    // Parking moves this mark into the document's record, which is how the loop below skips it on
    // later calls. With tabs 0 and 2 at risk and 0 current, the first call marks 0 and switches to
    // 2; the second marks 2, passes over 0 and closes the window.
    app.changes_dismissed = true;
    for (size_t i = 0; i < app.docs.size(); ++i) {
        if (i == app.current_doc || !app.docs[i] || app.docs[i]->changes_dismissed) continue;
        if (!record_has_unsaved_work(*app.docs[i])) continue;
        switch_document_tab(app, i);
        app.pending_action = DocumentAction::quit();
        return;
    }
    app.close_confirmed = true;
    fx.requests.close = true;
}

}  // namespace bw
