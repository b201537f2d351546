// The frame's intake of outside input: dropped files, a colour picked on the screen, an
// on-screen eyedropper request.
#pragma once

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// Dropped files, a colour picked on the screen, an on-screen eyedropper request.
void frame_intake(AppState& app, FrameContext& fx);

}  // namespace bw
