#include "app/state/app_state.h"

#include <algorithm>
#include <cmath>

#include "core/model/undo_history.h"

namespace bw {

std::unique_ptr<AppState> make_app_state(const Config& prefs) {
    auto app = std::make_unique<AppState>();
    app->prefs = prefs;
    app->saved_prefs = prefs;
    app->docs.emplace_back();  // the slot taken by the working copy
    app->current_doc = 0;
    // The tool options keep only values they can use: a stored size below 1 would make an
    // eraser that erases nothing, an unknown shape or mode falls back to the first one.
    app->eraser_size = std::isfinite(prefs.eraser_size) ? std::max(prefs.eraser_size, 1.0f) : 30.0f;
    app->eraser_opacity = std::isfinite(prefs.eraser_opacity) ? std::clamp(prefs.eraser_opacity, 1.0f, 100.0f) : 100.0f;
    app->eraser_objects = prefs.eraser_objects;
    app->sel_shape = prefs.sel_shape == 1 || prefs.sel_shape == 2 ? prefs.sel_shape : 0;
    app->sel_mode = prefs.sel_mode == 1 || prefs.sel_mode == 2 ? prefs.sel_mode : 0;
    app->sel_radius = prefs.sel_radius;
    return app;
}

double frame_time_now(const AppState& app) {
    const auto elapsed = std::chrono::steady_clock::now() - app.start_instant;
    const double s = std::chrono::duration<double>(elapsed).count();
    return s > 0 ? s : 0.0;
}

void set_status(AppState& app, std::string text, double time) {
    app.status_text = std::move(text);
    app.status_time = time;
}

void flush_pending_status(AppState& app, double time) {
    if (app.doc.message) {
        set_status(app, std::move(*app.doc.message), time);
        app.doc.message.reset();
    }
    if (app.pending_message) {
        set_status(app, std::move(*app.pending_message), time);
        app.pending_message.reset();
    }
}

void deselect_with_undo(AppState& app) {
    Document& doc = app.doc;
    if (!doc.selection) return;
    // A selection change alone is an undo step but not unsaved work.
    const uint64_t revision = doc.revision;
    push_undo_snapshot(doc);
    doc.revision = revision;
    doc.previous_selection = std::move(doc.selection);
    doc.selection.reset();
}

void copy_tool_settings_to_prefs(AppState& app) {
    Config& p = app.prefs;
    p.eraser_size = app.eraser_size;
    p.eraser_opacity = app.eraser_opacity;
    p.eraser_objects = app.eraser_objects;
    p.sel_shape = app.sel_shape;
    p.sel_mode = app.sel_mode;
    p.sel_radius = app.sel_radius;
}

bool status_visible(const AppState& app, double time) {
    return !app.status_text.empty() && time - app.status_time < kStatusSeconds;
}

}  // namespace bw
