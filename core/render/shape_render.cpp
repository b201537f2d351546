/*
 * Turns a shape's two points and its style into vector paths, then into a picture cut to the page.
 * A builder per tool fills a ShapePaths, shape_paths turns the body by the shape's angle, and
 * paths_bounds with stroke_margin gives the area that drawing may touch. shape_extent returns that
 * area unclipped, while render_object clips it to the page, rounds it to whole pixels and paints
 * fill, hatch, body outline, strokes and heads in that order. Text boxes take a separate route in
 * both functions.
 */
#include "core/render/shape_render.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/numeric.h"
#include "core/render/text_box.h"
#include "core/render/vector_canvas.h"
#include "core/render/vector_path.h"

namespace bw {

namespace {

// Widest picture whose rows still fit the rasteriser's signed 32-bit stride.
constexpr int64_t kMaxImageWidth = 536870911;

// What a builder hands to the painter. The body takes the style's fill and its outline,
// stroke_paths are stroked at least 1 wide, and fill_paths are filled in the stroke colour.
// sharp_corners selects mitred joins for the body outline and a wider margin. With all paths
// missing, the shape has no extent and no picture.
struct ShapePaths {
    std::optional<VecPath> body;
    std::vector<VecPath> stroke_paths;
    std::vector<VecPath> fill_paths;
    bool sharp_corners = false;
};

PointF add(PointF p, PointF q) { return {p.x + q.x, p.y + q.y}; }
PointF sub(PointF p, PointF q) { return {p.x - q.x, p.y - q.y}; }
PointF mul(PointF p, float k) { return {p.x * k, p.y * k}; }

// Drops a path that could not be built, so the lists hold finished paths only.
void push(std::vector<VecPath>& list, std::optional<VecPath> path) {
    if (path) list.push_back(std::move(*path));
}

std::optional<VecPath> segment_path(PointF from, PointF to) {
    PathBuilder b;
    b.move_to(from).line_to(to);
    return std::move(b).finish();
}

// Max and min that ignore a NaN argument, so a NaN style value falls back to the bound.
float fmaxf_(float v, float bound) { return std::fmax(v, bound); }

void build_arrow(const ShapeObject& o, ShapePaths& sp) {
    const Style& st = o.style;
    const PointF d = sub(o.b, o.a);
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Too short to give a reliable direction: no path is added, and the arrow is not drawn.
    if (len < 0.5f) return;
    const PointF u{d.x / len, d.y / len};
    // The unit direction turned by a quarter; offsets along +n and -n give the two sides of the
    // arrow.
    const PointF n{-u.y, u.x};
    const float w1 = fmaxf_(st.width, 1.0f);

    // The hollow arrow is one closed outline. With shaft 10, width 2 and length 100, the shaft
    // reaches 5 to each side, the head 11, and the head is min(18, 80) = 18 long.
    if (st.arrow_kind == ArrowKind::Hollow) {
        const float s = fmaxf_(st.shaft, w1);
        const float hs = s / 2, hh = 2.2f * hs;
        std::vector<PointF> pts;
        if (!st.two_heads) {
            const float h = std::fmin(1.6f * st.shaft + w1, 0.8f * len);
            const PointF B = sub(o.b, mul(u, h));
            // Runs along the +n side to the tip and back along the -n side; another order would
            // make the outline cross itself.
            pts = {add(o.a, mul(n, hs)), add(B, mul(n, hs)), add(B, mul(n, hh)), o.b,
                   sub(B, mul(n, hh)),  sub(B, mul(n, hs)), sub(o.a, mul(n, hs))};
        } else {
            // Each head takes at most 0.45 of the length, so at least a tenth is left between them
            // and A stays before B.
            const float h = std::fmin(1.6f * st.shaft + w1, 0.45f * len);
            const PointF A = add(o.a, mul(u, h));
            const PointF B = sub(o.b, mul(u, h));
            pts = {o.a,
                   add(A, mul(n, hh)),
                   add(A, mul(n, hs)),
                   add(B, mul(n, hs)),
                   add(B, mul(n, hh)),
                   o.b,
                   sub(B, mul(n, hh)),
                   sub(B, mul(n, hs)),
                   sub(A, mul(n, hs)),
                   sub(A, mul(n, hh))};
        }
        sp.body = polygon_path(pts);
        sp.sharp_corners = true;
        return;
    }

    const float k = st.two_heads ? 2.0f : 1.0f;
    // The head length grows with the line width but is held to 0.9 of the length, shared between
    // the heads. Width 2 gives 16 on a long arrow; on a two-headed arrow of length 10 it is 4.5.
    const float L = std::fmin(4 * w1 + 8, len / k * 0.9f);
    const bool solid = st.arrow_kind == ArrowKind::Solid;
    // How far the shaft stops short of the tip. With width 2 and L = 16, a solid head hides the
    // shaft's end 9.6 back under its triangle. An open head stops it 1 back, so that the round cap
    // of radius 1 ends right at the tip.
    const float g = solid ? 0.6f * L : 0.5f * w1;
    const PointF start = st.two_heads ? add(o.a, mul(u, g)) : o.a;
    push(sp.stroke_paths, segment_path(start, sub(o.b, mul(u, g))));

    struct Head {
        PointF tip, wing_pos, wing_neg;
    };
    std::vector<Head> heads;
    const PointF cb = sub(o.b, mul(u, L));
    heads.push_back({o.b, add(cb, mul(n, 0.55f * L)), sub(cb, mul(n, 0.55f * L))});
    if (st.two_heads) {
        const PointF ca = add(o.a, mul(u, L));
        heads.push_back({o.a, add(ca, mul(n, 0.55f * L)), sub(ca, mul(n, 0.55f * L))});
    }
    for (const Head& h : heads) {
        if (solid) {
            push(sp.fill_paths, polygon_path({h.tip, h.wing_pos, h.wing_neg}));
        } else {
            PathBuilder b;
            // One open path through the tip, so the two wings meet in a join rather than as two
            // separate line ends.
            b.move_to(h.wing_pos).line_to(h.tip).line_to(h.wing_neg);
            push(sp.stroke_paths, std::move(b).finish());
        }
    }
}

bool finite(PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void build_rectangle(const ShapeObject& o, ShapePaths& sp) {
    // min and max would quietly drop a NaN corner; such a rectangle is not drawn at all.
    if (!finite(o.a) || !finite(o.b)) return;
    PointF b = o.b;
    if (o.style.square) {
        const PointF d = sub(o.b, o.a);
        // The longer side wins and the direction of each axis is kept: from (10, 10) to (40, -10)
        // the square's far corner becomes (40, -20).
        const float m = std::fmax(std::fabs(d.x), std::fabs(d.y));
        const float sx = d.x >= 0 ? 1.0f : -1.0f;
        const float sy = d.y >= 0 ? 1.0f : -1.0f;
        b = {o.a.x + sx * m, o.a.y + sy * m};
    }
    // The points may come in any order, so the sides are sorted first.
    const auto rect = rect_from_ltrb(std::fmin(o.a.x, b.x), std::fmin(o.a.y, b.y), std::fmax(o.a.x, b.x),
                                     std::fmax(o.a.y, b.y));
    if (!rect) return;
    // Held to half the shorter side so that opposite corners cannot overlap: radius 30 on a 40 ×
    // 20 rectangle becomes 10.
    const float r = std::fmin(std::fmin(fmaxf_(o.style.radius, 0.0f), rect->width() / 2), rect->height() / 2);
    sp.body = r > 0.5f ? rounded_rect_path(*rect, r) : rect_path(*rect);
    sp.sharp_corners = o.style.radius <= 0.5f;
}

// Point a is the centre and b lies on the rim. The path starts at the rightmost point and goes
// round by bottom, left and top, with the corners of the enclosing square as control points.
void build_circle(const ShapeObject& o, ShapePaths& sp) {
    const PointF d = sub(o.b, o.a);
    const float r = std::sqrt(d.x * d.x + d.y * d.y);
    const auto sq = rect_from_ltrb(o.a.x - r, o.a.y - r, o.a.x + r, o.a.y + r);
    if (!sq) return;
    constexpr float w = 0.70710677f;  // √2/2: each conic quarter is an exact circular arc
    const float cx = o.a.x, cy = o.a.y;
    PathBuilder p;
    p.move_to({sq->right, cy});
    p.conic_to({sq->right, sq->bottom}, {cx, sq->bottom}, w);
    p.conic_to({sq->left, sq->bottom}, {sq->left, cy}, w);
    p.conic_to({sq->left, sq->top}, {cx, sq->top}, w);
    p.conic_to({sq->right, sq->top}, {sq->right, cy}, w);
    p.close();
    sp.body = std::move(p).finish();
}

void build_line(const ShapeObject& o, ShapePaths& sp) {
    push(sp.stroke_paths, segment_path(o.a, o.b));
    const PointF d = sub(o.b, o.a);
    const float len2 = d.x * d.x + d.y * d.y;
    // Pointed ends need a direction, which a zero-length line lacks; the negated test also stops a
    // NaN length.
    if (o.style.line_end != LineEnd::Point || !(len2 > 0)) return;
    const float len = std::sqrt(len2);
    const PointF u{d.x / len, d.y / len};
    const PointF n{-u.y, u.x};
    const float w1 = fmaxf_(o.style.width, 1.0f);
    // A triangle whose base is the line's full width and whose apex lies one width beyond the end:
    // at width 4 it spans 2 to each side and reaches 4 outwards. A dir of -1 points it backwards
    // from the start.
    const auto cap = [&](PointF end, float dir) {
        PathBuilder b;
        b.move_to(add(end, mul(n, w1 / 2))).line_to(add(end, mul(u, dir * w1))).line_to(sub(end, mul(n, w1 / 2)));
        push(sp.fill_paths, std::move(b).finish());
    };
    cap(o.b, 1.0f);
    cap(o.a, -1.0f);
}

// Point a is the centre, and b sets the radius only, not the rotation. A star uses ten points,
// alternating between the outer and the inner radius.
void build_polygon(const ShapeObject& o, ShapePaths& sp) {
    const PointF d = sub(o.b, o.a);
    const float R = std::sqrt(d.x * d.x + d.y * d.y);
    int n = 10;
    switch (o.style.poly) {
        case PolyKind::Triangle: n = 3; break;
        case PolyKind::Pentagon: n = 5; break;
        case PolyKind::Hexagon: n = 6; break;
        case PolyKind::Star: n = 10; break;
    }
    constexpr float kPi = 3.14159265358979323846f;
    // Inner radius of a regular five-pointed star, as a fraction of the outer one.
    constexpr float kStarInner = 0.3819659948348999f;
    std::vector<PointF> pts;
    pts.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Subtracting a quarter turn puts the first corner straight above the centre, since y
        // grows downwards.
        const float theta = static_cast<float>(i) * 2 * kPi / static_cast<float>(n) - kPi / 2;
        const float rho = (o.style.poly == PolyKind::Star && i % 2 == 1) ? kStarInner * R : R;
        pts.push_back({o.a.x + rho * std::cos(theta), o.a.y + rho * std::sin(theta)});
    }
    sp.body = polygon_path(pts);
    sp.sharp_corners = true;
}

// 45° hatch lines x + y = c through `body`, c stepping by `gap` from its bounds' start.
// Only lines that can touch the picture (page rectangle `win`) are built, each cut to the
// picture's rows, so a huge or far-away shape costs no more than one that fits the page.
std::optional<VecPath> hatch_lines(const RectF& bb, float gap, float half_width, const RectF& win) {
    const double left = bb.left, top = bb.top, right = bb.right, bottom = bb.bottom;
    const double h = bottom - top;
    const double s = gap;
    const double c0 = left + top - h;
    const double c_end = right + bottom + h;  // exclusive
    // Slack around the picture, so that lines just outside it whose thickness reaches in are still
    // built.
    const double reach = 2.0 * half_width + 2.0;
    const double y_lo = std::fmax(top, win.top - reach), y_hi = std::fmin(bottom, win.bottom + reach);
    if (!(y_lo <= y_hi)) return std::nullopt;
    const double c_lo = std::fmax(c0, win.left + win.top - reach);
    const double c_hi = std::fmin(c_end, win.right + win.bottom + reach);
    if (!(c_lo <= c_hi) || !std::isfinite(c0) || !(s > 0)) return std::nullopt;
    // c = c0 + i × s, written as phase + j × s so that a c0 far from the page keeps the
    // lines on their exact grid; j runs over the lines inside [c_lo, c_hi] only.
    const double phase = std::fmod(c0, s);
    const double j_first = std::ceil((c_lo - phase) / s);
    const double j_last_d = std::floor((c_hi - phase) / s);
    if (!(j_first <= j_last_d)) return std::nullopt;
    const int64_t count = static_cast<int64_t>(j_last_d - j_first) + 1;
    PathBuilder b;
    for (int64_t i = 0; i < count; ++i) {
        const double c = phase + (j_first + static_cast<double>(i)) * s;
        if (c >= c_end) break;
        // On the line x + y = c, x is c - y, so the two ends come straight from the top and bottom
        // rows.
        b.move_to({static_cast<float>(c - y_lo), static_cast<float>(y_lo)});
        b.line_to({static_cast<float>(c - y_hi), static_cast<float>(y_hi)});
    }
    return std::move(b).finish();
}

// The shape's paths, turned by its angle where the tool turns; nothing for a text box or a
// tool that draws nothing.
std::optional<ShapePaths> shape_paths(const ShapeObject& object) {
    ShapePaths sp;
    switch (object.tool) {
        case Tool::Arrow: build_arrow(object, sp); break;
        case Tool::Rectangle: build_rectangle(object, sp); break;
        case Tool::Circle: build_circle(object, sp); break;
        case Tool::Line: build_line(object, sp); break;
        case Tool::Polygon: build_polygon(object, sp); break;
        default: return std::nullopt;
    }

    const bool turns = object.tool == Tool::Rectangle || object.tool == Tool::Circle || object.tool == Tool::Polygon;
    // The turn comes before the bounds are read, so the extent, the picture and the hatch area
    // follow the turned outline, while the hatch lines keep their 45° on the page. Arrows and
    // lines already carry their direction in their two points.
    if (turns && object.angle != 0.0f && sp.body) {
        PointF c = object.a;
        if (object.tool == Tool::Rectangle) {
            // The centre of the (possibly squared) rectangle is the middle of its bounds.
            c = {(sp.body->bounds.left + sp.body->bounds.right) / 2, (sp.body->bounds.top + sp.body->bounds.bottom) / 2};
        }
        sp.body = transform_path(*sp.body, Affine::rotate_about(object.angle, c.x, c.y));
    }
    return sp;
}

// The union of every path's bounds, and the margin strokes and mitres add around it.
std::optional<RectF> paths_bounds(const ShapePaths& sp) {
    std::optional<RectF> u;
    const auto join_bounds = [&u](const VecPath& p) { u = u ? rect_union(*u, p.bounds) : p.bounds; };
    if (sp.body) join_bounds(*sp.body);
    for (const auto& p : sp.stroke_paths) join_bounds(p);
    for (const auto& p : sp.fill_paths) join_bounds(p);
    return u;
}

float stroke_margin(const ShapePaths& sp, const Style& st) {
    // A mitred corner reaches further than half the stroke width: at a star's 36° tip it extends
    // about 1.62 widths, which the factor 2 covers.
    const float q = sp.sharp_corners ? 2.0f : 1.0f;
    return 0.5f * fmaxf_(st.shaft, 0.0f) + q * fmaxf_(st.width, 0.0f) + 3.0f;
}

}  // namespace

std::optional<RectF> shape_extent(const ShapeObject& object) {
    if (object.tool == Tool::Text) {
        const auto [w, h] = text_box_size(object);
        const double left = std::round(object.a.x), top = std::round(object.a.y);
        const double a = double(object.angle) * 3.14159265358979323846 / 180.0;
        const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
        // Turned about the box's centre, the box covers this upright rectangle.
        const double hw = object.angle == 0.0f ? w / 2.0 : (c * w + s * h) / 2.0;
        const double hh = object.angle == 0.0f ? h / 2.0 : (s * w + c * h) / 2.0;
        const double cx = left + w / 2.0, cy = top + h / 2.0;
        return rect_from_ltrb(float(cx - hw), float(cy - hh), float(cx + hw), float(cy + hh));
    }
    // Uses the same paths and margin as render_object, so the two agree on the area before
    // clipping.
    const std::optional<ShapePaths> sp = shape_paths(object);
    if (!sp) return std::nullopt;
    const std::optional<RectF> u = paths_bounds(*sp);
    if (!u) return std::nullopt;
    const float m = stroke_margin(*sp, object.style);
    return rect_from_ltrb(u->left - m, u->top - m, u->right + m, u->bottom + m);
}

std::optional<RenderedObject> render_object(const ShapeObject& object, uint32_t page_w, uint32_t page_h) {
    if (object.tool == Tool::Text) return render_text_box(object, page_w, page_h);

    const std::optional<ShapePaths> paths = shape_paths(object);
    if (!paths) return std::nullopt;
    const ShapePaths& sp = *paths;
    // Image region: the union of every path's bounds plus a margin for strokes and mitres.
    const std::optional<RectF> u = paths_bounds(sp);
    if (!u) return std::nullopt;

    const Style& st = object.style;
    const float m = stroke_margin(sp, st);
    // Lower sides round down and upper sides up, so partly covered pixels are kept. Saturating to
    // 32 bits here also means the casts to left and top at the end lose nothing.
    const int64_t x0 = std::max<int64_t>(sat_cast<int32_t>(std::floor(u->left - m)), 0);
    const int64_t y0 = std::max<int64_t>(sat_cast<int32_t>(std::floor(u->top - m)), 0);
    const int64_t x1 = std::min<int64_t>(sat_cast<int64_t>(std::ceil(u->right + m)), page_w);
    const int64_t y1 = std::min<int64_t>(sat_cast<int64_t>(std::ceil(u->bottom + m)), page_h);
    // A shape wholly off the page gives no picture, so both sizes are at least 1 from here on. The
    // width limit keeps a row at 536870911 × 4 = 2147483644 bytes or less.
    if (x1 <= x0 || y1 <= y0 || x1 - x0 > kMaxImageWidth) return std::nullopt;
    const uint32_t iw = static_cast<uint32_t>(x1 - x0), ih = static_cast<uint32_t>(y1 - y0);

    VectorCanvas canvas(iw, ih);
    // Paths stay in page coordinates; the offset brings page position (x0, y0) to the picture's
    // first pixel.
    canvas.set_offset(-static_cast<double>(x0), -static_cast<double>(y0));

    // A hollow arrow has a body too, but it is only outlined, whatever the fill style says.
    if (sp.body && object.tool != Tool::Arrow) {
        if (st.fill == FillKind::Solid) {
            canvas.fill(*sp.body, st.fill_color);
        } else if (st.fill == FillKind::Hatch) {
            const float hw = fmaxf_(st.hatch_width, 0.5f);
            const RectF win{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                            static_cast<float>(y1)};
            if (auto lines = hatch_lines(sp.body->bounds, fmaxf_(st.hatch_gap, 2.0f), hw / 2, win)) {
                // The hatch lines span the whole bounds, so the clip trims them to the shape. It
                // has to be lifted before the outline is drawn, or the outer half of that stroke
                // would be cut away.
                canvas.clip(*sp.body);
                canvas.stroke(*lines, st.fill_color, StrokeStyle{hw, 4, LineCap::Round, LineJoin::Round});
                canvas.reset_clip();
            }
        }
    }
    // Width 0 or NaN leaves the body without an outline, whereas the strokes below use w1 and so
    // stay at least 1 wide.
    if (sp.body && fmaxf_(st.width, 0.0f) > 0) {
        canvas.stroke(*sp.body, st.stroke,
                      StrokeStyle{st.width, 4, LineCap::Round, sp.sharp_corners ? LineJoin::Miter : LineJoin::Round});
    }
    const float w1 = fmaxf_(st.width, 1.0f);
    LineCap cap = LineCap::Round;
    if (object.tool == Tool::Line) {
        cap = st.line_end == LineEnd::Square ? LineCap::Square
              : st.line_end == LineEnd::Point ? LineCap::Butt
                                              : LineCap::Round;
    }
    for (const VecPath& p : sp.stroke_paths) canvas.stroke(p, st.stroke, StrokeStyle{w1, 4, cap, LineJoin::Round});
    for (const VecPath& p : sp.fill_paths) {
        canvas.fill(p, st.stroke);
        // The thin stroke in the same colour adds half a pixel all round and rounds the corners of
        // the heads.
        canvas.stroke(p, st.stroke, StrokeStyle{1, 4, LineCap::Round, LineJoin::Round});
    }

    RenderedObject out;
    out.rgba = canvas.take_rgba();
    out.image_width = iw;
    out.image_height = ih;
    out.left = static_cast<int32_t>(x0);
    out.top = static_cast<int32_t>(y0);
    return out;
}

}  // namespace bw
