// Marching ants: the selection outline and the shapes being dragged, drawn as 4-point
// dashes alternating black and white that move 14 points a second. Dashes are placed by
// absolute screen position along an axis (outline) or by the length walked (polylines),
// so neighbouring pieces continue one pattern. The dash arithmetic is separate from the
// drawing so it can be checked without a window.
#pragma once

#include <span>
#include <vector>

#include "app/canvas/canvas_view.h"
#include "core/model/selection_mask.h"

struct ImDrawList;

namespace bw {

inline constexpr float kAntDash = 4.0f;

// The dash phase in points at frame time `time`: (time × 14) mod 8.
float marching_ants_phase(double time);

struct AntDash {
    PointF a, b;
    bool black = true;
};

// Calls `emit(dash)` for the dashes of an axis-aligned piece from `a` to `b` (window points,
// whole numbers): dash k covers phase + 4k .. phase + 4(k + 1) along the axis, black when k
// is even.
template <class Emit>
void axis_dashes(PointF a, PointF b, float phase, Emit&& emit);

// Calls `emit(dash)` for the dashes of a polyline inside `clip`, dash k of the length walked
// so far ending at (k + 1) × 4 + phase; pieces of zero length are skipped.
template <class Emit>
void polyline_dashes(std::span<const PointF> points, float phase, const ScreenRect& clip, Emit&& emit);

// One straight, axis-aligned piece of the selection's outline in window points.
struct AntPiece {
    PointF a, b;
};

// The selection's outline on the screen as axis-aligned pieces, neighbouring pixel edges of
// a line joined; `offset` (page pixels) moves it with a floating selection. Edges shorter
// than a point at the view's zoom are left out.
std::vector<AntPiece> selection_outline_pieces(const SelectionMask& selection, const CanvasView& view, PointF offset);

// Draws the pieces as ants inside `clip`, leaving out what lies under `covers` (windows
// over the canvas).
void draw_outline_pieces(ImDrawList* draw, std::span<const AntPiece> pieces, const ScreenRect& clip, float phase,
                         std::span<const ScreenRect> covers = {});

// Draws the selection's outline; `offset` (page pixels) moves it with a floating selection.
// Pieces outside `clip` are skipped.
void draw_selection_outline(ImDrawList* draw, const SelectionMask& selection, const CanvasView& view, PointF offset,
                            const ScreenRect& clip, float phase);

// Draws a polyline (window points) as marching ants, 1 point wide, inside `clip`.
void draw_marching_ants(ImDrawList* draw, std::span<const PointF> points, float phase, const ScreenRect& clip);

}  // namespace bw

#include "app/canvas/marching_ants_impl.h"
