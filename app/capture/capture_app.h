// Screen capture inside the running program: the frame's capture steps over `AppState`
// and the frame context, and the commands that menus and shortcuts call.
#pragma once

#include <cstdint>

#include "app/app_state.h"
#include "app/capture/capture_session.h"
#include "app/platform/frame_context.h"

namespace bw {

// Starts a capture of `kind` (window id for kind 1) unless one is in progress.
void start_capture(AppState& app, uint32_t kind, uint32_t window_id, FrameContext& fx);

// Starts listing the capturable windows for the "Capturar app" window.
void open_app_list(AppState& app, FrameContext& fx);

// True when the desktop has an area tool for the clipping hand-off.
bool clip_tool_available();

}  // namespace bw
