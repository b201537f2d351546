// render_object against cairo alone filling and stroking the same paths, in one run.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <vector>

#include "core/render/shape_render.h"
#include "core/render/vector_canvas.h"

namespace bw {
namespace {

constexpr uint32_t kPage = 2200;

ShapeObject hatched_rect() {
    ShapeObject s;
    s.tool = Tool::Rectangle;
    s.a = {100, 100};
    s.b = {2100, 2100};
    s.style.fill = FillKind::Hatch;
    s.style.hatch_gap = 10;
    s.style.hatch_width = 2;
    s.style.width = 4;
    return s;
}

void BM_RenderObject_HatchedRect2000(benchmark::State& state) {
    const ShapeObject s = hatched_rect();
    for (auto _ : state) benchmark::DoNotOptimize(render_object(s, kPage, kPage));
    state.SetItemsProcessed(state.iterations() * 2000 * 2000);
}
BENCHMARK(BM_RenderObject_HatchedRect2000)->Unit(benchmark::kMillisecond);

// The outline in the shapes' default stroke (red, 4 pixels, mitred), then the picture is
// flushed and dropped.
void outline_and_finish(cairo_surface_t* surf, cairo_t* cr) {
    cairo_set_source_rgba(cr, 230 / 255.0, 30 / 255.0, 40 / 255.0, 1);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    cairo_surface_flush(surf);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surf));
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
}

// The same picture straight from cairo: region 2119 × 2119 (margin 8 + 2 × 4 + 3 = 19, cut at
// the page), clip to the rectangle, the hatch lines that reach the picture, then the outline.
void BM_CairoAlone_HatchedRect2000(benchmark::State& state) {
    const int x0 = 81, y0 = 81, w = 2200 - 81, h = 2200 - 81;
    for (auto _ : state) {
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surf);
        cairo_translate(cr, -x0, -y0);
        cairo_rectangle(cr, 100, 100, 2000, 2000);
        cairo_clip(cr);
        const double top = 100, bottom = 2100;
        for (double c = 100 + 100 - 2000 + 10 * 196; c <= 2200 + 2200 + 4; c += 10) {
            cairo_move_to(cr, c - top, top);
            cairo_line_to(cr, c - bottom, bottom);
        }
        cairo_set_source_rgba(cr, 1, 220 / 255.0, 0, 110 / 255.0);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_reset_clip(cr);
        cairo_rectangle(cr, 100, 100, 2000, 2000);
        outline_and_finish(surf, cr);
    }
    state.SetItemsProcessed(state.iterations() * 2000 * 2000);
}
BENCHMARK(BM_CairoAlone_HatchedRect2000)->Unit(benchmark::kMillisecond);

// The shape tool's polygons have at most 10 corners (the star); this is a filled and
// outlined star of outer radius 1000.
ShapeObject big_star() {
    ShapeObject s;
    s.tool = Tool::Polygon;
    s.a = {1100, 1100};
    s.b = {1100, 100};
    s.style.fill = FillKind::Solid;
    s.style.width = 4;
    return s;
}

void BM_RenderObject_Star1000(benchmark::State& state) {
    const ShapeObject s = big_star();
    for (auto _ : state) benchmark::DoNotOptimize(render_object(s, kPage, kPage));
}
BENCHMARK(BM_RenderObject_Star1000)->Unit(benchmark::kMillisecond);

std::vector<PointF> ring(int n) {
    std::vector<PointF> pts;
    for (int i = 0; i < n; ++i) {
        const double t = i * 2 * M_PI / n;
        const double r = (i % 2 ? 600 : 1000);
        pts.push_back({static_cast<float>(1100 + r * std::cos(t)), static_cast<float>(1100 + r * std::sin(t))});
    }
    return pts;
}

// A 100-point polygon, filled and outlined through the rasteriser module (region, path,
// fill, stroke and the byte-order conversion of the result).
void BM_VectorCanvas_Polygon100(benchmark::State& state) {
    const auto path = polygon_path(ring(100));
    for (auto _ : state) {
        VectorCanvas c(2030, 2030);
        c.set_offset(-85, -85);
        c.fill(*path, {255, 220, 0, 110});
        c.stroke(*path, {230, 30, 40, 255}, StrokeStyle{4, 4, LineCap::Round, LineJoin::Miter});
        benchmark::DoNotOptimize(c.take_rgba());
    }
}
BENCHMARK(BM_VectorCanvas_Polygon100)->Unit(benchmark::kMillisecond);

void BM_CairoAlone_Polygon100(benchmark::State& state) {
    const auto pts = ring(100);
    for (auto _ : state) {
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2030, 2030);
        cairo_t* cr = cairo_create(surf);
        cairo_translate(cr, -85, -85);
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 220 / 255.0, 0, 110 / 255.0);
        cairo_fill_preserve(cr);
        outline_and_finish(surf, cr);
    }
}
BENCHMARK(BM_CairoAlone_Polygon100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
