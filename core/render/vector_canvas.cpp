#include "core/render/vector_canvas.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include "core/base/thread_pool.h"

namespace bw {

struct VectorCanvas::CairoState {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

VectorCanvas::VectorCanvas(uint32_t width, uint32_t height)
    : width_(width), height_(height), cairo_(std::make_unique<CairoState>()) {
    assert(width <= 536870911u && height <= 0x7fffffffu);
    // Cairo draws straight into the bytes that become the picture: one buffer, no copy.
    pixels_.resize(static_cast<size_t>(width) * height * 4);
    cairo_->surface = cairo_image_surface_create_for_data(pixels_.data(), CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                          static_cast<int>(height), static_cast<int>(width) * 4);
    cairo_->cr = cairo_create(cairo_->surface);
    cairo_set_antialias(cairo_->cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_fill_rule(cairo_->cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_operator(cairo_->cr, CAIRO_OPERATOR_OVER);
}

VectorCanvas::~VectorCanvas() {
    if (cairo_->cr) cairo_destroy(cairo_->cr);
    if (cairo_->surface) cairo_surface_destroy(cairo_->surface);
}

void VectorCanvas::set_offset(double dx, double dy) {
    dx_ = dx;
    dy_ = dy;
}

namespace {

// Cairo keeps coordinates in 24.8 fixed point; far beyond ±2^23 they wrap. Paths that reach
// past this guard are flattened and cut to it first, which leaves every pixel of the picture
// as it was (the picture itself is far smaller than the guard).
constexpr double kGuard = 4194304.0;

struct DPoint {
    double x, y;
};

bool inside_guard(const DPoint& p) { return std::fabs(p.x) <= kGuard && std::fabs(p.y) <= kGuard; }

// Flattens a cubic into `out` (start point excluded). Pieces wholly beyond one side of the
// guard are kept as their chord: the cut below moves them onto that side anyway.
void flatten_cubic(DPoint p0, DPoint p1, DPoint p2, DPoint p3, int depth, std::vector<DPoint>& out) {
    const auto beyond = [&](auto coord, double limit, bool above) {
        const double v[4] = {coord(p0), coord(p1), coord(p2), coord(p3)};
        for (double x : v)
            if (above ? !(x > limit) : !(x < limit)) return false;
        return true;
    };
    const auto gx = [](const DPoint& p) { return p.x; };
    const auto gy = [](const DPoint& p) { return p.y; };
    const bool outside = beyond(gx, kGuard, true) || beyond(gx, -kGuard, false) || beyond(gy, kGuard, true) ||
                         beyond(gy, -kGuard, false);
    // Flat enough: both control points within 0.05 pixel of the chord's ends' box.
    const double dx = p3.x - p0.x, dy = p3.y - p0.y;
    const double d1 = std::fabs((p1.x - p3.x) * dy - (p1.y - p3.y) * dx);
    const double d2 = std::fabs((p2.x - p3.x) * dy - (p2.y - p3.y) * dx);
    const double flat2 = (d1 + d2) * (d1 + d2);
    if (outside || depth >= 64 || flat2 <= 0.0025 * (dx * dx + dy * dy) || !std::isfinite(flat2)) {
        out.push_back(p3);
        return;
    }
    const DPoint a{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, b{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2},
        c{(p2.x + p3.x) / 2, (p2.y + p3.y) / 2};
    const DPoint ab{(a.x + b.x) / 2, (a.y + b.y) / 2}, bc{(b.x + c.x) / 2, (b.y + c.y) / 2};
    const DPoint m{(ab.x + bc.x) / 2, (ab.y + bc.y) / 2};
    flatten_cubic(p0, a, ab, m, depth + 1, out);
    flatten_cubic(m, bc, c, p3, depth + 1, out);
}

// Cuts a closed polygon to the guard square, one side at a time (Sutherland–Hodgman). The
// part beyond a side is replaced by a run along it, so winding inside is unchanged.
std::vector<DPoint> cut_closed(std::vector<DPoint> poly) {
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
        const auto value = [side](const DPoint& p) {
            switch (side) {
                case 0: return kGuard - p.x;
                case 1: return p.x + kGuard;
                case 2: return kGuard - p.y;
                default: return p.y + kGuard;
            }
        };
        std::vector<DPoint> out;
        out.reserve(poly.size() + 4);
        for (size_t i = 0; i < poly.size(); ++i) {
            const DPoint& p = poly[i];
            const DPoint& q = poly[(i + 1) % poly.size()];
            const double vp = value(p), vq = value(q);
            if (vp >= 0) out.push_back(p);
            if ((vp >= 0) != (vq >= 0)) {
                const double t = vp / (vp - vq);
                DPoint cut{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
                // The point lies on the side itself; set that coordinate exactly, since
                // far-away ends leave it with a large rounding error.
                if (side < 2) cut.x = side == 0 ? kGuard : -kGuard;
                else cut.y = side == 2 ? kGuard : -kGuard;
                out.push_back(cut);
            }
        }
        poly = std::move(out);
    }
    return poly;
}

// Cuts one segment to the guard square, one side at a time; false when nothing is left. The
// cut end takes the side's coordinate exactly and only the other one is interpolated, which
// keeps it right however far away the other end lies.
bool cut_segment(DPoint& p, DPoint& q) {
    for (int side = 0; side < 4; ++side) {
        const bool vertical = side < 2;  // sides x = ±guard
        const double limit = (side % 2 == 0) ? kGuard : -kGuard;
        const auto beyond = [&](const DPoint& v) {
            const double c = vertical ? v.x : v.y;
            return side % 2 == 0 ? c > limit : c < limit;
        };
        const bool bp = beyond(p), bq = beyond(q);
        if (bp && bq) return false;
        if (!bp && !bq) continue;
        DPoint& out = bp ? p : q;
        const DPoint& in = bp ? q : p;
        if (vertical) {
            out.y = in.y + (out.y - in.y) * ((limit - in.x) / (out.x - in.x));
            out.x = limit;
        } else {
            out.x = in.x + (out.x - in.x) * ((limit - in.y) / (out.y - in.y));
            out.y = limit;
        }
    }
    return true;
}

}  // namespace

void VectorCanvas::add_path(const VecPath& path) {
    cairo_t* cr = cairo_->cr;
    assert(cr && "the canvas was already taken");
    cairo_new_path(cr);
    const auto dev = [this](PointF p) { return DPoint{p.x + dx_, p.y + dy_}; };
    const RectF& b = path.bounds;
    if (inside_guard(dev({b.left, b.top})) && inside_guard(dev({b.right, b.bottom}))) {
        size_t i = 0;
        for (VecPath::Op op : path.ops) {
            switch (op) {
                case VecPath::Op::Move: {
                    const DPoint p = dev(path.points[i++]);
                    cairo_move_to(cr, p.x, p.y);
                    break;
                }
                case VecPath::Op::Line: {
                    const DPoint p = dev(path.points[i++]);
                    cairo_line_to(cr, p.x, p.y);
                    break;
                }
                case VecPath::Op::Cubic: {
                    const DPoint c1 = dev(path.points[i]), c2 = dev(path.points[i + 1]), p = dev(path.points[i + 2]);
                    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
                    i += 3;
                    break;
                }
                case VecPath::Op::Close: cairo_close_path(cr); break;
            }
        }
        return;
    }

    // Far-reaching path: flatten each subpath, then cut it to the guard.
    std::vector<DPoint> poly;
    const auto emit = [&](bool closed) {
        if (poly.size() >= 2) {
            if (closed) {
                const std::vector<DPoint> cut = cut_closed(poly);
                for (size_t k = 0; k < cut.size(); ++k) {
                    if (k == 0) cairo_move_to(cr, cut[k].x, cut[k].y);
                    else cairo_line_to(cr, cut[k].x, cut[k].y);
                }
                if (!cut.empty()) cairo_close_path(cr);
            } else {
                for (size_t k = 0; k + 1 < poly.size(); ++k) {
                    DPoint p = poly[k], q = poly[k + 1];
                    if (!cut_segment(p, q)) continue;
                    cairo_move_to(cr, p.x, p.y);
                    cairo_line_to(cr, q.x, q.y);
                }
            }
        }
        poly.clear();
    };
    size_t i = 0;
    for (VecPath::Op op : path.ops) {
        switch (op) {
            case VecPath::Op::Move:
                emit(false);
                poly.push_back(dev(path.points[i++]));
                break;
            case VecPath::Op::Line: poly.push_back(dev(path.points[i++])); break;
            case VecPath::Op::Cubic: {
                const DPoint p0 = poly.empty() ? dev(path.points[i]) : poly.back();
                flatten_cubic(p0, dev(path.points[i]), dev(path.points[i + 1]), dev(path.points[i + 2]), 0, poly);
                i += 3;
                break;
            }
            case VecPath::Op::Close: {
                const DPoint start = poly.empty() ? DPoint{0, 0} : poly.front();
                emit(true);
                poly.push_back(start);  // a later segment starts where the subpath began
                break;
            }
        }
    }
    emit(false);
}

void VectorCanvas::set_color(Rgba c) {
    cairo_set_source_rgba(cairo_->cr, c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, c[3] / 255.0);
}

void VectorCanvas::fill(const VecPath& path, Rgba color) {
    add_path(path);
    set_color(color);
    cairo_fill(cairo_->cr);
}

void VectorCanvas::stroke(const VecPath& path, Rgba color, const StrokeStyle& style) {
    cairo_t* cr = cairo_->cr;
    add_path(path);
    set_color(color);
    cairo_set_line_width(cr, style.width);
    cairo_set_miter_limit(cr, style.miter_limit);
    cairo_set_line_cap(cr, style.cap == LineCap::Butt    ? CAIRO_LINE_CAP_BUTT
                           : style.cap == LineCap::Round ? CAIRO_LINE_CAP_ROUND
                                                         : CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, style.join == LineJoin::Miter ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void VectorCanvas::clip(const VecPath& path) {
    add_path(path);
    cairo_clip(cairo_->cr);
}

void VectorCanvas::reset_clip() { cairo_reset_clip(cairo_->cr); }

namespace {

using Words = uint32_t __attribute__((vector_size(16)));

// Native-endian ARGB32 words to R, G, B, A bytes (both premultiplied), in place. On a
// little-endian machine cairo's bytes are B, G, R, A: swapping the first and third byte of
// every pixel is enough. Shapes leave most of their picture transparent, so runs of sixteen
// clear pixels (one cache line) are only read.
void argb32_to_rgba(uint8_t* p, size_t n) {
    static_assert(std::endian::native == std::endian::little, "ARGB32 is read as little-endian words");
    const auto swap = [](Words v) { return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16); };
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        Words v[4];
        std::memcpy(v, p + i * 4, 64);
        const Words any = v[0] | v[1] | v[2] | v[3];
        if ((any[0] | any[1] | any[2] | any[3]) == 0) continue;
        for (Words& w : v) w = swap(w);
        std::memcpy(p + i * 4, v, 64);
    }
    for (; i < n; ++i) {
        uint32_t v;
        std::memcpy(&v, p + i * 4, 4);
        v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        std::memcpy(p + i * 4, &v, 4);
    }
}

}  // namespace

std::vector<uint8_t> VectorCanvas::take_rgba() {
    assert(cairo_->cr && "the canvas was already taken");
    cairo_surface_flush(cairo_->surface);
    uint8_t* data = pixels_.data();
    const size_t w = width_;
    if (w) {
        parallel_bands(height_, 64, [&](size_t y0, size_t y1) {
            for (size_t y = y0; y < y1; ++y) argb32_to_rgba(data + y * w * 4, w);
        });
    }
    cairo_destroy(cairo_->cr);
    cairo_surface_destroy(cairo_->surface);
    cairo_->cr = nullptr;
    cairo_->surface = nullptr;
    width_ = height_ = 0;
    return std::move(pixels_);
}

}  // namespace bw
