// The on-screen eyedropper's exchange with the colour controls, kept with the Dear ImGui
// context: a control's eyedropper button leaves a request naming itself, the frame takes
// it and starts the pick, and the picked colour waits under the control's identity until
// that control is drawn again. Interface thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "core/model/style.h"

namespace bw {

// Leaves a request for an on-screen pick for the control `control_id` (non-zero); a later
// request in the same frame replaces it. Needs a current Dear ImGui context.
void post_eyedrop_request(uint64_t control_id);

// Takes (reads and removes) the pending request; 0 when there is none (or no context).
uint64_t take_eyedrop_request();

// Keeps `colour` for the control `control_id`, replacing a colour that waited for it.
void deliver_control_colour(uint64_t control_id, Rgba colour);

// Takes (reads and removes) the colour delivered to `control_id`, if one waits.
std::optional<Rgba> take_control_colour(uint64_t control_id);

}  // namespace bw
