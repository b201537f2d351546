// The help windows of the frame: about, what's new and shortcuts, each shown while its
// flag in `AppState` is set and cleared when the window is closed. The about and what's-new
// texts are built once for the interface language and kept.
#pragma once

#include "app/state/app_state.h"

namespace bw {

// Shows every help window whose flag is set and stores back whether it stays open.
void help_windows(AppState& app);

}  // namespace bw
