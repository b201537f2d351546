// Screen capture inside the running program: the frame's capture steps over `AppState`
// and the frame context, and the commands that menus and shortcuts call.
#pragma once

#include <cstdint>

#include "app/state/app_state.h"
#include "app/state/capture_session.h"
#include "app/platform/frame_context.h"

namespace bw {

// Starts a capture of `kind` (window id for kind 1) unless one is in progress.
void start_capture(AppState& app, uint32_t kind, uint32_t window_id, FrameContext& fx);

// Starts listing the capturable windows for the "Capturar app" window.
void open_app_list(AppState& app, FrameContext& fx);

// True when the desktop has an area tool for the clipping hand-off.
bool clip_tool_available();

// Screen capture: countdown, overlays, capture worker and time-outs of a pending capture.
// Runs first in every frame.
void capture_frame(AppState& app, FrameContext& fx);

// True while a capture is pending or running, a capture result or the app list waits.
bool capture_in_progress(const AppState& app);

// The intake's colour steps: a colour the screen eyedropper picked goes to the control that
// asked for it (or the current tool); a colour control's request starts the eyedropper.
void take_picked_colour(AppState& app, FrameContext& fx);
void take_eyedropper_request(AppState& app, FrameContext& fx);

// Capture results, the app list, the capture overlays and the on-screen eyedropper.
void capture_windows(AppState& app, FrameContext& fx);

}  // namespace bw
