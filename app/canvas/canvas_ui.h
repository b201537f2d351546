// The canvas area of the window: layer textures, the page, tools and overlays.
#pragma once

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// Releases textures of layers that are gone and redraws the out-of-date ones.
void update_layer_textures(AppState& app);

// The canvas, filling `area` (window points).
void canvas_ui(AppState& app, FrameContext& fx, const ScreenRect& area);

}  // namespace bw
