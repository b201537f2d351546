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

void dash_axis_piece(ImDrawList* draw, PointF a, PointF b, float phase, const ScreenRect& clip) {
    const bool horizontal = std::abs(a.y - b.y) < 0.001f;
    if (horizontal) {
        if (a.y < clip.min.y - 1 || a.y > clip.max.y) return;
        const float lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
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
        const ImVec2 p0(std::min(d.a.x, d.b.x), std::min(d.a.y, d.b.y));
        const ImVec2 p1 = horizontal ? ImVec2(std::max(d.a.x, d.b.x), p0.y + 1) : ImVec2(p0.x + 1, std::max(d.a.y, d.b.y));
        draw->AddRectFilled(p0, p1, d.black ? kBlack : kWhite);
    });
}

}  // namespace

float marching_ants_phase(double time) {
    const double p = std::fmod(time * 14.0, 2 * kAntDash);
    return static_cast<float>(p < 0 ? p + 2 * kAntDash : p);
}

void draw_selection_outline(ImDrawList* draw, const SelectionMask& sel, const CanvasView& view, PointF offset,
                            const ScreenRect& clip, float phase) {
    if (!draw) return;
    Run runs[2];
    int next = 0;
    const auto flush = [&](Run& r) {
        if (r.open) dash_axis_piece(draw, {r.x0, r.y}, {r.x1, r.y}, phase, clip);
        r.open = false;
    };
    for (const OutlineSegment& s : sel.outline) {
        const PointF a0 = view.to_screen({s.x0 + offset.x, s.y0 + offset.y});
        const PointF b0 = view.to_screen({s.x1 + offset.x, s.y1 + offset.y});
        PointF a{std::round(a0.x), std::round(a0.y)}, b{std::round(b0.x), std::round(b0.y)};
        if (a.x == b.x && a.y == b.y) continue;  // shorter than a point at this zoom
        if (a.y == b.y) {
            if (a.x > b.x) std::swap(a, b);
            bool joined = false;
            for (Run& r : runs)
                if (r.open && r.y == a.y && r.x1 == a.x) {
                    r.x1 = b.x;
                    joined = true;
                    break;
                }
            if (!joined) {
                Run& r = runs[next];
                next ^= 1;
                flush(r);
                r = Run{a.y, a.x, b.x, true};
            }
        } else {
            dash_axis_piece(draw, a, b, phase, clip);
        }
    }
    flush(runs[0]);
    flush(runs[1]);
}

void draw_marching_ants(ImDrawList* draw, std::span<const PointF> points, float phase, const ScreenRect& clip) {
    if (!draw) return;
    polyline_dashes(points, phase, clip, [&](const AntDash& d) {
        draw->AddLine(ImVec2(d.a.x, d.a.y), ImVec2(d.b.x, d.b.y), d.black ? kBlack : kWhite, 1.0f);
    });
}

}  // namespace bw
