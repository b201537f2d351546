// The steps of the frame that belong to other parts of the program: the frame calls each
// in its fixed place (app/frame.cpp), and the part that owns it provides the body.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/app_state.h"
#include "app/document_action.h"
#include "app/platform/frame_context.h"

namespace bw {

// --- At creation, once, before the first frame.

// Opens the file named on the command line, or else restores the previous session.
void open_startup_documents(AppState& app, const std::optional<std::filesystem::path>& startup_path);

// --- Before the interface (may consume events: a consumed event never reaches Dear ImGui).

// Screen capture: countdown, overlays, capture worker and time-outs of a pending capture.
// Runs first in every frame.
void capture_frame(AppState& app, FrameContext& fx);

// True while a capture is pending or running, a capture result or the app list waits.
bool capture_in_progress(const AppState& app);

// Gives the current document an autosave-copy path once it differs from its baseline.
void autosave_current(AppState& app);

// Collects the autosave worker's results, sends a job when one is due, reports errors.
void autosave_step(AppState& app, FrameContext& fx);

// Runs a file action at once, or keeps it in `pending_action` for the save-changes prompt
// when it would discard unsaved work. Quit walks through every open document.
void request_document_action(AppState& app, DocumentAction action, FrameContext& fx);

// Dropped files, a colour picked on the screen, an on-screen eyedropper request.
void frame_intake(AppState& app, FrameContext& fx);

// The intake's colour steps: a colour the screen eyedropper picked goes to the control that
// asked for it (or the current tool); a colour control's request starts the eyedropper.
void take_picked_colour(AppState& app, FrameContext& fx);
void take_eyedropper_request(AppState& app, FrameContext& fx);

// Enter and Esc of the open dialog windows, taken before the shortcuts could see them.
void dialog_keys(AppState& app, FrameContext& fx);

// Enter and Esc of a layer transform in progress.
void layer_transform_keys(AppState& app, FrameContext& fx);

// Keys, text and clipboard keys of an on-canvas text session (ends it when it no longer
// matches the selection or the tool).
void text_edit_keys(AppState& app, FrameContext& fx);

// The keyboard shortcuts.
void handle_shortcuts(AppState& app, FrameContext& fx);

// --- Inside the interface frame.

// The tool column's contents.
void toolbar(AppState& app, FrameContext& fx);

// The side panel's contents: layers, properties or tool options, the transform panel.
void side_panel(AppState& app, FrameContext& fx);

// The side panel's lower part, inside its own scroll area below the layers: the properties
// of the selected layer and the tool options (the transform panel takes its place while a
// layer transform is open).
void side_panel_properties(AppState& app, FrameContext& fx);

// The small button that shows or hides the side panel; true when clicked.
bool panel_toggle_button(bool open);

// Takes the live text the panels left for the text object being edited into `text_preview`.
void take_text_preview(AppState& app);

// The document tabs strip's contents (shown while two or more documents are open), with
// the labels its height was worked out from.
struct TabLabel;
void tabs_bar(AppState& app, FrameContext& fx, const std::vector<TabLabel>& tabs);

// Releases textures of layers that are gone and redraws the out-of-date ones.
void update_layer_textures(AppState& app);

// The canvas, filling `area` (window points).
void canvas_ui(AppState& app, FrameContext& fx, const ScreenRect& area);

// The dialog and help windows whose records or flags are present.
void dialog_windows(AppState& app, FrameContext& fx);

// Capture results, the app list, the capture overlays and the on-screen eyedropper.
void capture_windows(AppState& app, FrameContext& fx);

// Applies or cancels the layer transform as `transform_request` says, and clears it.
void apply_transform_request(AppState& app, FrameContext& fx);

// The save-changes prompt while `pending_action` is present, and what its answer runs.
void save_changes_prompt(AppState& app, FrameContext& fx);

}  // namespace bw
