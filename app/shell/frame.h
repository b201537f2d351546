// One frame of the program, in its fixed order. The window layer calls, per frame:
// `frame_timer_entry`, `inject_queued_input`, `frame_before_ui` (everything that must act
// on the raw events before Dear ImGui sees them), then, inside Dear ImGui's frame,
// `frame_ui` (panels, canvas, windows) and `frame_after_ui` (status line, window size,
// title, preferences). The steps owned by other parts are declared in their own modules' headers.
#pragma once

#include <optional>
#include <string>

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// Pre-frame step: takes the frame time and runs the screen capture's step.
void frame_timer_entry(AppState& app, FrameContext& fx);

// Removes and returns the first queued synthetic event; at most one per frame.
std::optional<InputEvent> inject_queued_input(AppState& app);

// Frame time, autosave, close interception, stale selection, intake, keyboard.
void frame_before_ui(AppState& app, FrameContext& fx);

// Panels, live text preview, tabs, layer textures, canvas, dialogs, capture windows and the
// transform decision, the save-changes prompt. Needs a Dear ImGui frame.
void frame_ui(AppState& app, FrameContext& fx);

// Status refresh, window size, window title, the pen's spare layer copy, preferences save.
void frame_after_ui(AppState& app, FrameContext& fx);

// --- The small steps, each on its own.

// Keeps the window open and asks to quit properly when a close was requested while any
// open document has unsaved work and closing was not confirmed. True when it intercepted.
bool intercept_close(AppState& app, FrameContext& fx);

// Drops a selection whose mask no longer has the page's size.
void drop_stale_selection(AppState& app);

// While a status text shows, asks for another frame within 0.5 s so it goes on time.
void refresh_status(AppState& app, FrameContext& fx);

// Records the window's inner size in the preferences (not in full screen, not below 100).
void track_window_size(AppState& app, const FrameContext& fx);

// "Brushwright — file name", or "Brushwright" for a document without a file.
std::string window_title_for(const AppState& app);

// Sends the title to the window when it changed.
void update_window_title(AppState& app, FrameContext& fx);

// Copies the tool settings into the preferences and writes the file when they differ from
// what it holds and no pointer button is held. True when it wrote (or tried to).
bool save_preferences_if_changed(AppState& app, const FrameContext& fx);

}  // namespace bw
