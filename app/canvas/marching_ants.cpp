/*
 * Puts a selection's outline or a dragged polyline onto an ImGui draw list as black and white
 * dashes. The outline's page segments are first turned into joined screen pieces; each piece is
 * then trimmed to the clip, cut into dashes and drawn as filled rectangles less the covers.
 * Polylines skip those steps and go straight from `polyline_dashes` to one-point lines. Nothing is
 * kept between calls: movement comes from the phase alone, so pieces a caller holds on to stay
 * right until the selection, view or offset changes.
 */
#include "app/canvas/marching_ants.h"

#include <cmath>

#include "imgui.h"

namespace bw {
namespace {

constexpr ImU32 kBlack = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);

// A horizontal piece waiting to be joined with the next one on the same line: the outline
// lists the top and bottom edges of a row's pixels one after another, so two lines are open.
struct Run {
    float y = 0, x0 = 0, x1 = 0;
    bool open = false;
};

// Adds the dash [lo, hi] along the axis, one point wide at `across`, less what the covers hide.
void add_dash(ImDrawList* draw, bool horizontal, float across, float lo, float hi, ImU32 colour,
              std::span<const ScreenRect> covers, size_t first = 0) {
    // The first cover that overlaps the dash splits it, and what sticks out on either side is
    // tested against the later covers only, since the earlier ones already missed the whole dash.
    // A dash 0..4 under a cover 1..3 leaves 0..1 and 3..4. Touching edges do not count as overlap.
    for (size_t i = first; i < covers.size(); ++i) {
        const ScreenRect& c = covers[i];
        const float c_lo = horizontal ? c.min.x : c.min.y, c_hi = horizontal ? c.max.x : c.max.y;
        const float a_lo = horizontal ? c.min.y : c.min.x, a_hi = horizontal ? c.max.y : c.max.x;
        if (across + 1 <= a_lo || across >= a_hi || hi <= c_lo || lo >= c_hi) continue;
        if (lo < c_lo) add_dash(draw, horizontal, across, lo, c_lo, colour, covers, i + 1);
        if (hi > c_hi) add_dash(draw, horizontal, across, c_hi, hi, colour, covers, i + 1);
        return;
    }
    draw->AddRectFilled(horizontal ? ImVec2(lo, across) : ImVec2(across, lo),
                        horizontal ? ImVec2(hi, across + 1) : ImVec2(across + 1, hi), colour);
}

void dash_axis_piece(ImDrawList* draw, PointF a, PointF b, float phase, const ScreenRect& clip,
                     std::span<const ScreenRect> covers) {
    const bool horizontal = std::abs(a.y - b.y) < 0.001f;
    if (horizontal) {
        // The extra point on the low side is the line's own width: a piece just above the clip
        // still reaches into it.
        if (a.y < clip.min.y - 1 || a.y > clip.max.y) return;
        const float lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
        // Trimming spares the dash loop the far ends of a long piece. It cannot shift the pattern,
        // because dashes are placed by screen position and not from the piece's start.
        a.x = std::max(lo, clip.min.x - kAntDash);
        b.x = std::min(hi, clip.max.x + kAntDash);
    } else {
        if (a.x < clip.min.x - 1 || a.x > clip.max.x) return;
        const float lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        a.y = std::max(lo, clip.min.y - kAntDash);
        b.y = std::min(hi, clip.max.y + kAntDash);
    }
    axis_dashes(a, b, phase, [&](const AntDash& d) {
        // One point wide, on the pixel row or column after the edge.
        const ImU32 colour = d.black ? kBlack : kWhite;
        if (horizontal)
            add_dash(draw, true, std::min(d.a.y, d.b.y), std::min(d.a.x, d.b.x), std::max(d.a.x, d.b.x), colour, covers);
        else
            add_dash(draw, false, std::min(d.a.x, d.b.x), std::min(d.a.y, d.b.y), std::max(d.a.y, d.b.y), colour, covers);
    });
}

}  // namespace

// The phase repeats after one black and one white dash, 8 points: time 1 gives 14 mod 8 = 6.
// `fmod` keeps the sign of its input, so a negative time is lifted back into 0..8.
float marching_ants_phase(double time) {
    const double p = std::fmod(time * 14.0, 2 * kAntDash);
    return static_cast<float>(p < 0 ? p + 2 * kAntDash : p);
}

std::vector<AntPiece> selection_outline_pieces(const SelectionMask& sel, const CanvasView& view, PointF offset) {
    std::vector<AntPiece> pieces;
    Run runs[2];
    int next = 0;
    const auto flush = [&](Run& r) {
        if (r.open) pieces.push_back({{r.x0, r.y}, {r.x1, r.y}});
        r.open = false;
    };
    for (const OutlineSegment& s : sel.outline) {
        const PointF a0 = view.to_screen({s.x0 + offset.x, s.y0 + offset.y});
        const PointF b0 = view.to_screen({s.x1 + offset.x, s.y1 + offset.y});
        // Whole points let the joins below compare coordinates exactly. Neighbouring edges share a
        // rounded end, so dropping one that shrank to nothing leaves no gap.
        PointF a{std::round(a0.x), std::round(a0.y)}, b{std::round(b0.x), std::round(b0.y)};
        if (a.x == b.x && a.y == b.y) continue;  // shorter than a point at this zoom
        if (a.y == b.y) {
            // Runs grow rightwards only, so each edge must point left to right before its start is
            // compared with a run's end.
            if (a.x > b.x) std::swap(a, b);
            bool joined = false;
            for (Run& r : runs)
                if (r.open && r.y == a.y && r.x1 == a.x) {
                    r.x1 = b.x;
                    joined = true;
                    break;
                }
            if (!joined) {
                // The two slots are replaced in turn, which keeps a row's top and bottom lines
                // open together. Edges top 0..1, bottom 0..1, top 1..2, bottom 1..2 end as two
                // pieces 0..2.
                Run& r = runs[next];
                next ^= 1;
                flush(r);
                r = Run{a.y, a.x, b.x, true};
            }
        } else {
            pieces.push_back({a, b});
        }
    }
    // The last runs are still open when the segments end and would be lost without this.
    flush(runs[0]);
    flush(runs[1]);
    return pieces;
}

void draw_outline_pieces(ImDrawList* draw, std::span<const AntPiece> pieces, const ScreenRect& clip, float phase,
                         std::span<const ScreenRect> covers) {
    if (!draw) return;
    for (const AntPiece& p : pieces) dash_axis_piece(draw, p.a, p.b, phase, clip, covers);
}

void draw_selection_outline(ImDrawList* draw, const SelectionMask& sel, const CanvasView& view, PointF offset,
                            const ScreenRect& clip, float phase) {
    if (!draw) return;
    draw_outline_pieces(draw, selection_outline_pieces(sel, view, offset), clip, phase);
}

void draw_marching_ants(ImDrawList* draw, std::span<const PointF> points, float phase, const ScreenRect& clip) {
    if (!draw) return;
    // The last point is not linked to the first, so a closed shape needs its first point repeated
    // at the end.
    polyline_dashes(points, phase, clip, [&](const AntDash& d) {
        draw->AddLine(ImVec2(d.a.x, d.a.y), ImVec2(d.b.x, d.b.y), d.black ? kBlack : kWhite, 1.0f);
    });
}

}  // namespace bw
