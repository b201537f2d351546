// The small button that shows or hides the side panel.
#pragma once

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// The small button that shows or hides the side panel; true when clicked.
bool panel_toggle_button(bool open);

}  // namespace bw
