// The keys of the small question windows: Enter without modifiers confirms, Esc without
// modifiers cancels, and Esc wins when both came in one frame. Both are consumed.
#pragma once

#include <optional>

#include "app/platform/frame_context.h"

namespace bw {

// True for Enter, false for Esc, nothing when neither was pressed in this frame.
std::optional<bool> prompt_key_answer(FrameContext& fx);

}  // namespace bw
