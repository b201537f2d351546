// The status line along the bottom (the last message for 6 seconds, else the idle hint,
// and the page size with the zoom at the right), the zoom field of the tool column, and
// the zoom change they share with the View menu.
#pragma once

#include <cstdint>
#include <string>

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// The hint shown while no message is: the same in every language.
std::string idle_hint();

// "1920 × 1080   100%"; empty when either side is 0.
std::string size_zoom_text(uint32_t width, uint32_t height, float zoom);

// The status line's row: message or hint, and the size and zoom readout at the right.
void status_bar(AppState& app, const FrameContext& fx);

// The zoom row of the tool column: "Zoom" and a percentage field (1 to 3200).
void zoom_control(AppState& app);

// Sets the zoom to `zoom` (held to 0.02..32) keeping the page point under the canvas
// centre in place; clears the fit-to-window request.
void set_zoom_keep_centre(AppState& app, float zoom);

}  // namespace bw
