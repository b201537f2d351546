// The side panel: the layers list above, the properties or tool options below.
#pragma once

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// The side panel's contents: layers, properties or tool options, the transform panel.
void side_panel(AppState& app, FrameContext& fx);

}  // namespace bw
