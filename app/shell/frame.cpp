#include "app/shell/frame.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/documents/file_dialogs.h"
#include "app/canvas/canvas_ui.h"
#include "app/canvas/pen_tool.h"
#include "app/canvas/text_edit_keys.h"
#include "app/canvas/text_preview.h"
#include "app/capture/capture_app.h"
#include "app/canvas/transform_commands.h"
#include "app/shell/dialog_windows.h"
#include "app/documents/autosave.h"
#include "app/documents/document_actions.h"
#include "app/documents/frame_intake.h"
#include "app/documents/save_prompt.h"
#include "app/panels/panel_toggle_button.h"
#include "app/panels/side_panel.h"
#include "app/panels/toolbar.h"
#include "app/shell/shortcuts.h"
#include "app/menus/menus.h"
#include "app/panels/panel_frame.h"
#include "app/panels/status_line.h"
#include "app/panels/tabs_bar.h"
#include "app/state/unsaved_work.h"
#include "core/formats/file_names.h"
#include "imgui.h"

namespace bw {

void frame_timer_entry(AppState& app, FrameContext& fx) {
    fx.time = frame_time_now(app);
    capture_frame(app, fx);
}

std::optional<InputEvent> inject_queued_input(AppState& app) {
    if (app.input_queue.empty()) return std::nullopt;
    InputEvent e = std::move(app.input_queue.front());
    app.input_queue.pop_front();
    return e;
}

bool intercept_close(AppState& app, FrameContext& fx) {
    if (!fx.close_requested() || app.close_confirmed) return false;
    // Every open document counts, not only the current one: closing the window would lose
    // the parked tabs as surely as the one on screen.
    if (!any_unsaved_work(app)) return false;
    fx.requests.cancel_close = true;
    for (InputEvent& e : fx.events)
        if (e.kind == InputEvent::Kind::CloseRequest) e.consumed = true;
    if (!app.pending_action) request_document_action(app, DocumentAction::quit(), fx);
    return true;
}

void drop_stale_selection(AppState& app) {
    Document& doc = app.doc;
    if (doc.selection && (doc.selection->width != doc.width || doc.selection->height != doc.height))
        doc.selection.reset();
}

void frame_before_ui(AppState& app, FrameContext& fx) {
    // 1. The frame time was taken by the pre-frame step; every step below uses it.
    autosave_current(app);   // 2
    autosave_step(app, fx);  // 3
    intercept_close(app, fx);  // 4
    drop_stale_selection(app);  // 5
    frame_intake(app, fx);      // 6
    // 7. Keyboard, unless a capture or the save-changes prompt has the user's attention.
    // A file dialog or its replace question is modal in the same way.
    // An open transform takes only Enter and Esc: a shortcut that deleted, merged, nudged or
    // undid the layer under it would leave the frame on a layer that is gone or elsewhere.
    if (!capture_in_progress(app) && !app.pending_action && !file_flow_waiting(app)) {
        dialog_keys(app, fx);
        if (app.layer_transform) {
            layer_transform_keys(app, fx);
        } else {
            if (app.text_edit) text_edit_keys(app, fx);
            handle_shortcuts(app, fx);
        }
    }
}

namespace {

void panels(AppState& app, FrameContext& fx, PanelLayout& layout) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float row = ImGui::GetFrameHeight();

    const ScreenRect top = take_strip(layout, PanelEdge::Top, std::max(row, kMinBarHeight));
    begin_panel("##top_panel", top, PanelEdge::Top, style.WindowPadding.x, 0.0f, true);
    if (ImGui::BeginMenuBar()) {
        menu_bar(app, fx);
        ImGui::EndMenuBar();
    }
    end_panel();

    const ScreenRect tools = take_strip(layout, PanelEdge::Left, tool_panel_width());
    begin_panel("##tool_panel", tools, PanelEdge::Left, 8.0f, 8.0f);
    toolbar(app, fx);
    end_panel();

    const float status_pad = 2.0f;
    const ScreenRect status = take_strip(layout, PanelEdge::Bottom, std::max(row + 2 * status_pad, kMinBarHeight));
    begin_panel("##status_panel", status, PanelEdge::Bottom, 8.0f, status_pad);
    status_bar(app, fx);
    end_panel();

    if (app.side_panel_visible || app.layer_transform) {
        const ScreenRect side = take_strip(layout, PanelEdge::Right, kSidePanelWidth);
        begin_panel("##side_panel", side, PanelEdge::Right, 8.0f, 8.0f);
        side_panel(app, fx);
        end_panel();
    } else {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x - 10.0f, vp->WorkPos.y + 40.0f),
                                ImGuiCond_Always, ImVec2(1.0f, 0.0f));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("##show_panel", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoBackground |
                         ImGuiWindowFlags_NoFocusOnAppearing);
        ImGui::PopStyleVar();
        if (panel_toggle_button(false)) app.side_panel_visible = true;
        ImGui::End();
    }
}

}  // namespace

void frame_ui(AppState& app, FrameContext& fx) {
    PanelLayout layout = start_panel_layout();
    if (!app.full_screen) panels(app, fx, layout);  // 8
    take_text_preview(app);                          // 9
    if (app.docs.size() > 1) {                       // 10
        const float pad = 8.0f;
        // Built once: each label asks whether its document has unsaved work.
        const std::vector<TabLabel> labels = tab_labels(app);
        const float height = tabs_bar_height(labels, layout.rest.width() - 2 * pad);
        const ScreenRect tabs = take_strip(layout, PanelEdge::Top, std::max(height, kMinBarHeight));
        begin_panel("##tabs_panel", tabs, PanelEdge::Top, pad, 2.0f);
        tabs_bar(app, fx, labels);
        end_panel();
    }
    update_layer_textures(app);  // 11
    begin_central_panel("##central_panel", layout.rest);  // 12
    canvas_ui(app, fx, layout.rest);
    end_panel();
    dialog_windows(app, fx);           // 13
    capture_windows(app, fx);          // 14
    apply_transform_request(app, fx);
    save_changes_prompt(app, fx);      // 15
}

void refresh_status(AppState& app, FrameContext& fx) {
    flush_pending_status(app, fx.time);
    if (status_visible(app, fx.time)) {
        // Wake up when the text is due to go, and at least every half second meanwhile.
        // A text set during this frame came after the status line was drawn: show it now.
        const double left = app.status_time + kStatusSeconds - fx.time;
        fx.request_repaint_after(app.status_time == fx.time ? 0.0 : std::min(0.5, std::max(left, 0.0)));
    }
}

void track_window_size(AppState& app, const FrameContext& fx) {
    if (app.full_screen || fx.full_screen || fx.minimised || !(fx.inner_width > 100.0f)) return;
    const std::array<float, 2> size{std::round(fx.inner_width), std::round(fx.inner_height)};
    if (app.prefs.window_size != size) app.prefs.window_size = size;
}

std::string window_title_for(const AppState& app) {
    // The window manager takes UTF-8: a name that is not valid UTF-8 shows with stand-ins,
    // as its tab does.
    const std::string name = app.doc_path ? file_name_text(*app.doc_path) : std::string();
    if (name.empty()) return "Brushwright";
    return "Brushwright — " + name;
}

void update_window_title(AppState& app, FrameContext& fx) {
    std::string title = window_title_for(app);
    if (title == app.window_title) return;
    fx.requests.title = title;
    app.window_title = std::move(title);
}

bool save_preferences_if_changed(AppState& app, const FrameContext& fx) {
    copy_tool_settings_to_prefs(app);
    if (app.prefs == app.saved_prefs) return false;
    // A value dragged with the pointer changes every frame: write once, after the release.
    if (fx.any_button_down()) return false;
    if (app.prefs_path) (void)write_preferences(*app.prefs_path, app.prefs);
    // Even a failed write is not retried until the values change again.
    app.saved_prefs = app.prefs;
    return true;
}

void frame_after_ui(AppState& app, FrameContext& fx) {
    refresh_status(app, fx);              // 16
    track_window_size(app, fx);           // 17
    update_window_title(app, fx);         // 18
    keep_pen_spare(app);
    save_preferences_if_changed(app, fx); // 19
}

}  // namespace bw
