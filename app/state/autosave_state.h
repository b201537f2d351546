// The autosave copy of one document: where it lives, whether it holds the document's present
// state, the background job in flight with its channels, and the last error. It is the core's
// saved-state record, which travels with its document between the working copy and the tabs.
#pragma once

#include "core/formats/saved_state.h"

namespace bw {

using AutosaveState = SavedState;

}  // namespace bw
