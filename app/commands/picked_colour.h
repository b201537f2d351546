// Where a picked colour goes. The canvas eyedropper gives it to the tool it was chosen
// from; a colour picked on the screen goes to the colour control that asked for it, or,
// when none asked, the same way as the canvas eyedropper's.
#pragma once

#include <string>

#include "app/state/app_state.h"

namespace bw {

// Gives `colour` (made opaque) as the stroke colour to the style of `previous_tool`, makes
// that tool current again and reports the colour with the tool's name.
void apply_picked_colour(AppState& app, Rgba colour, double time);

// "Cor capturada: RGB(r, g, b)  #RRGGBB" through the localisation table.
std::string picked_colour_status(Rgba colour);

// Hands a colour picked on the screen to the control named by `eyedrop_target` (which
// returns to 0) and reports it; with no control waiting, `apply_picked_colour`.
void apply_screen_colour(AppState& app, Rgba colour, double time);

}  // namespace bw
