// The dialog and help windows, drawn in a fixed order each frame while their records or
// flags are present, and the keys they take before the shortcuts.
#pragma once

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// Enter and Esc of the open dialog windows, taken before the shortcuts could see them.
void dialog_keys(AppState& app, FrameContext& fx);

// The dialog and help windows whose records or flags are present.
void dialog_windows(AppState& app, FrameContext& fx);

}  // namespace bw
