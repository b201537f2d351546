// Full-screen mode: the window fills the screen and only the canvas (and the tabs strip,
// with two or more documents) stays; Esc goes back.
#pragma once

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// Enters (`on`) or leaves full-screen mode: the flag, the window command, a fit of the
// page to the new canvas area and the status text.
void toggle_full_screen(AppState& app, FrameContext& fx, bool on);

}  // namespace bw
