// The dot grid: dots every 32 page pixels (doubling until they are at least 12 points
// apart), in a colour chosen against the background, drawn only where the page shows.
#pragma once

#include "app/state/app_state.h"
#include "app/canvas/canvas_view.h"
#include "core/model/style.h"

struct ImDrawList;

namespace bw {

// Page pixels between dots at `zoom`: 32, doubled while less than 12 points apart.
float dot_grid_spacing(float zoom);

// The dots' colour for the state's `grid_mode` and page: white or mid grey, against the
// notebook paper or the bottom layer's top-left pixel (white without one).
Rgba dot_grid_colour(const AppState& app);

// Paints the dots inside `page` (window points), and for an image also inside `canvas`.
// Nothing when `grid_mode` is 0 or the page is empty.
void draw_dot_grid(const AppState& app, ImDrawList* draw, const ScreenRect& page, const ScreenRect& canvas);

}  // namespace bw
