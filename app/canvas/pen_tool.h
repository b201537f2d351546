// The Line tool: freehand strokes with the pen settings. A stroke goes to the layer the last
// stroke made while that layer is still current, else to a new "Linha" layer above the
// current one; each pointer step paints one segment straight into the layer's pixels and
// reports the dirty rectangle. The width follows pen pressure when the device gives it, else
// the pointer's speed, and never jumps. On a notebook the page grows ahead of the pen.
#pragma once

#include <optional>

#include "app/state/app_state.h"
#include "app/canvas/tool_actions.h"

namespace bw {

// The stroke width used for a setting: 8 when it is not finite, else held to 1..500.
float pen_width(float setting);

// The width factor a step aims at. With pressure p: 0.35 + 0.65 × clamp(p, 0, 1). Without:
// from the pointer's speed over `distance` pixels in `dt` seconds, smoothed in `speed`
// (updated), 1 when slow down to 0.35 when fast for the width.
float target_width_factor(std::optional<float> pressure, float distance, double dt, float width, float& speed);

// `previous` moved towards `target` by at most 0.12 × distance ÷ max(0.5, width ÷ 2),
// rounded to thousandths.
float limited_width_factor(float previous, float target, float distance, float width);

// Starts a stroke at the page point (a click leaves a dot): an undo step, the target layer
// and the first dab.
void begin_pen_stroke(AppState& app, PointF point, double time);

// One frame of a Line drag: grows a notebook, paints the segment to the pointer.
void pen_drag_step(AppState& app, const ToolPointer& pointer);

// Frame step: while the Line tool is chosen and no stroke is drawn, keeps a copy of the
// layer the next stroke goes to in the making (the stroke paints into it and leaves the
// layer's pixels to its undo step), or, when the next stroke makes a new layer, the two
// transparent page-sized buffers it needs; lets go of what no longer matches.
void keep_pen_spare(AppState& app);

// The canvas's entry points.
void pen_drag_start(AppState& app, const ToolPointer& pointer);
void pen_click(AppState& app, const ToolPointer& pointer);

}  // namespace bw
