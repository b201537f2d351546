/*
 * Deletes whole strokes, or a whole shape layer, touched by one pointer movement. erase_objects
 * turns the movement into sample points and then either searches the ink strokes, removes the hits
 * and repaints, or tests the rendered shape and drops its layer. The document's open erase gesture
 * carries the state between movements: the last position, whether the undo snapshot is still due,
 * whether the notice was shown and whether the gesture is closed. Hits are gathered completely
 * before anything is removed, so their indexes still fit the stroke list when they are used.
 */
#include "core/render/object_eraser.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/numeric.h"
#include "core/base/tr.h"
#include "core/model/undo_history.h"
#include "core/render/ink_paint.h"
#include "core/render/shape_render.h"

namespace bw {
namespace {

// A drag between two pointer events never crosses more than a page (16,384 px a side);
// the cap only bounds the work for positions that are not.
constexpr int64_t kMaxSamples = int64_t{1} << 16;

// Distance from p to the polyline of a stroke (stroke coordinates).
double distance_to_stroke(const StrokeList::value_type& s, double px, double py) {
    // A stroke without points falls through to infinity and so lies out of reach of any finite
    // disc.
    const auto& pts = s.points;
    if (pts.size() == 1) return std::hypot(px - pts[0].x, py - pts[0].y);
    double best = INFINITY;
    for (size_t i = 1; i < pts.size(); ++i) {
        const double ax = pts[i - 1].x, ay = pts[i - 1].y;
        const double dx = double(pts[i].x) - ax, dy = double(pts[i].y) - ay;
        const double len2 = dx * dx + dy * dy;
        double t = 0;
        // Clamping keeps the nearest point on the segment: from (0, 0) to (10, 0) with p at (13,
        // 4), t is 1.3, cut to 1, and the distance is 5. Two equal points leave t at 0, which
        // avoids dividing by zero.
        if (len2 > 0) t = std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0);
        best = std::min(best, std::hypot(px - (ax + dx * t), py - (ay + dy * t)));
    }
    return best;
}

// Starts inside out, so the first add sets both corners, and a box with nothing added is far from
// every point.
struct Box {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    // True when (x, y) is farther than `reach` outside the box on some axis.
    bool far_from(double x, double y, double reach) const {
        return x < x0 - reach || x > x1 + reach || y < y0 - reach || y > y1 + reach;
    }
};

// Whether the layer shows any pixel in the eraser disc around a sample, looked at on a grid
// of a quarter radius: the part of a stroke wiped out by pixel erasing is not erased again.
bool disc_visible(const PixelBuffer& pixels, const PixelContent& px, PointF sample, float r) {
    // Samples are canvas positions, so the layer's offset comes off first. With r = 10 the grid
    // steps by 2 pixels, at most 121 looks; up to k = 7 the step is 1 and each pixel is looked at.
    const int64_t e = floor_sat<int64_t>(double(sample.x) - px.x);
    const int64_t f = floor_sat<int64_t>(double(sample.y) - px.y);
    const int64_t k = ceil_sat<int64_t>(r);
    const int64_t step = std::max<int64_t>(1, k / 4);
    for (int64_t row = f - k; row <= f + k; row += step)
        for (int64_t col = e - k; col <= e + k; col += step)
            if (stroke_pixel_hit(pixels, col, row, e, f, r)) return true;
    return false;
}

// Call this before the first change of a deletion, since the snapshot must hold the state the user
// returns to. Clearing the flag limits it to one snapshot per gesture.
void take_undo_if_due(Document& doc) {
    if (!doc.erase_gesture->undo_due) return;
    doc.erase_gesture->undo_due = false;
    push_undo_snapshot(doc);
}

// Needs a layer with ink and ascending indexes from find_hit_strokes on its current stroke list.
void erase_ink_strokes(Document& doc, Layer& layer, const std::vector<size_t>& hits) {
    // Runs ahead of the mutable accessors below, so the snapshot sees strokes and pixels as they
    // were.
    take_undo_if_due(doc);
    PixelContent& px = *layer.pixels();
    StrokeList& strokes = ink_strokes_mut(layer);
    PixelBuffer& pixels = layer_pixels_mut(px);
    const uint32_t w = pixels.width, h = pixels.height;
    std::optional<DirtyRect> region;
    // The boxes are read before remove_strokes, because afterwards the indexes would point at
    // other strokes.
    for (size_t i : hits)
        if (auto box = stroke_replay_box(strokes[i], w, h)) region = region ? join(*region, *box) : *box;
    remove_strokes(strokes, hits);
    // The whole layer is the default, for the branch that repaints everything; the partial repaint
    // narrows it, down to an empty rectangle when no removed stroke had a box.
    DirtyRect changed{0, 0, w, h};
    if (pixels.valid() && w > 0 && h > 0) {
        // A replayed pixel depends only on the strokes over it, so only the removed strokes'
        // boxes can change; everything else already is the replay of the remaining strokes.
        if (region) render_ink_region(strokes, pixels, *region);
        pixels.renew_serial();
        changed = region.value_or(DirtyRect{0, 0, 0, 0});
    } else {
        // A buffer that is invalid or has no area cannot be patched, so it is replaced by a full
        // repaint.
        pixels = render_ink(strokes, w, h);
    }
    ++doc.paint_revision;
    if (changed.x0 < changed.x1 && changed.y0 < changed.y1) doc.mark_dirty(layer.id, changed);
}

// Reads each picture pixel within r of a sample and stops at the first one that is not fully
// transparent, so a sample inside a shape's hollow middle misses unless the disc reaches its
// outline.
bool shape_hit(const RenderedObject& pic, const std::vector<PointF>& samples, float r) {
    const int64_t k = ceil_sat<int64_t>(r);
    for (const PointF& s : samples) {
        const int64_t cx = floor_sat<int64_t>(s.x) - pic.left;
        const int64_t cy = floor_sat<int64_t>(s.y) - pic.top;
        for (int64_t dy = -k; dy <= k; ++dy) {
            const int64_t y = cy + dy;
            if (y < 0 || y >= int64_t(pic.image_height)) continue;
            for (int64_t dx = -k; dx <= k; ++dx) {
                const int64_t x = cx + dx;
                if (x < 0 || x >= int64_t(pic.image_width)) continue;
                // Cuts the square down to a disc: with r = 5, the offset (3, 4) counts and (4, 4),
                // about 5.66 away, does not.
                if (std::sqrt(double(dx * dx + dy * dy)) > double(r)) continue;
                if (pic.rgba[(size_t(y) * pic.image_width + size_t(x)) * 4 + 3] != 0) return true;
            }
        }
    }
    return false;
}

}  // namespace

// With radius 10 and a movement of 52 pixels the spacing limit is 5, so n is 11 and 12 points come
// back. A movement of no length still gives n = 1, two equal points, so a plain click erases too.
std::vector<PointF> eraser_sample_points(PointF from, PointF to, float radius) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    const int64_t n =
        std::clamp<int64_t>(ceil_sat<int64_t>(len / max_num(radius * 0.5f, 1.0f)), 1, kMaxSamples);
    std::vector<PointF> out;
    out.reserve(size_t(n) + 1);
    for (int64_t i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        out.push_back({from.x + dx * t, from.y + dy * t});
    }
    return out;
}

bool stroke_pixel_hit(const PixelBuffer& image, int64_t x, int64_t y, int64_t cx, int64_t cy, float radius) {
    // Compared as signed 64-bit values before the casts below, so a negative position cannot wrap
    // round to a real pixel.
    if (x < 0 || y < 0 || x >= int64_t(image.width) || y >= int64_t(image.height) || !image.valid()) return false;
    const double dx = double(x - cx), dy = double(y - cy);
    if (std::sqrt(dx * dx + dy * dy) > double(radius)) return false;
    return image.pixel(uint32_t(x), uint32_t(y))[3] != 0;
}

// Tests run from cheap to costly: the stroke's box against the whole movement, the box against
// each sample, the exact distance, and last the layer's pixels.
std::vector<size_t> find_hit_strokes(const Layer& layer, const std::vector<PointF>& samples, float r) {
    std::vector<size_t> hits;
    const PixelContent* px = layer.pixels();
    if (!px || !px->ink || samples.empty()) return hits;
    Box reach_box;
    for (const PointF& s : samples) reach_box.add(double(s.x) - px->x, double(s.y) - px->y);
    // Holds -1 for unknown, 0 for nothing visible and 1 for visible. The answer depends on the
    // sample alone, so the strokes share it.
    std::vector<int8_t> visible(samples.size(), -1);  // per sample: not looked at yet
    const StrokeList& strokes = px->ink->get();
    for (size_t i = 0; i < strokes.size(); ++i) {
        const Stroke& s = strokes[i];
        if (s.is_eraser() || s.points.empty()) continue;
        // Measured from the stroke's centre line: a stroke of size 6 and an eraser radius of 10
        // touch up to 13 pixels apart.
        const double reach = double(s.size) * 0.5 + double(r);
        const PointBounds pb = stroke_point_bounds(s);
        Box box;
        // Point bounds are in stroke coordinates; adding the stroke's offset brings them to layer
        // coordinates, where reach_box lies.
        box.add(double(pb.min_x) + double(s.at_x), double(pb.min_y) + double(s.at_y));
        box.add(double(pb.max_x) + double(s.at_x), double(pb.max_y) + double(s.at_y));
        if (box.x0 - reach > reach_box.x1 || box.x1 + reach < reach_box.x0 || box.y0 - reach > reach_box.y1 ||
            box.y1 + reach < reach_box.y0)
            continue;
        for (size_t j = 0; j < samples.size(); ++j) {
            // The sample in stroke coordinates.
            const double x = double(samples[j].x) - px->x - double(s.at_x);
            const double y = double(samples[j].y) - px->y - double(s.at_y);
            if (box.far_from(x + double(s.at_x), y + double(s.at_y), reach)) continue;
            // Written as a negation so that a NaN counts as a miss.
            if (!(distance_to_stroke(s, x, y) <= reach)) continue;
            if (visible[j] < 0) visible[j] = disc_visible(*px->pixels, *px, samples[j], r) ? 1 : 0;
            if (visible[j]) {
                // Leaving at the first hit lists a stroke once, and the outer loop keeps the
                // indexes ascending, as remove_strokes requires.
                hits.push_back(i);
                break;
            }
        }
    }
    return hits;
}

// Walks both lists once and closes the gaps. Removing {1, 2} from A B C D skips B and C, moves D
// to slot 1 and cuts the list to two. Repeated indexes and those past the end do no harm; unsorted
// ones would be missed.
void remove_strokes(StrokeList& strokes, const std::vector<size_t>& indexes) {
    size_t out = 0, next = 0;
    for (size_t i = 0; i < strokes.size(); ++i) {
        while (next < indexes.size() && indexes[next] < i) ++next;
        if (next < indexes.size() && indexes[next] == i) continue;
        // The check spares a stroke from being moved onto itself, which could empty it.
        if (out != i) strokes[out] = std::move(strokes[i]);
        ++out;
    }
    strokes.resize(out);
}

void erase_objects(Document& doc, PointF from, PointF to, float eraser_size) {
    if (!doc.erase_gesture || doc.erase_gesture->closed) return;
    EraseGesture& g = *doc.erase_gesture;
    // Recorded before the layer is looked up, so the position advances even when nothing is hit.
    g.last_x = to.x;
    g.last_y = to.y;
    const float r = max_num(eraser_size * 0.5f, 0.5f);
    const std::vector<PointF> samples = eraser_sample_points(from, to, r);
    Layer* layer = doc.find_layer(g.layer);
    if (!layer) return;

    if (const PixelContent* px = layer->pixels()) {
        if (px->ink) {
            const std::vector<size_t> hits = find_hit_strokes(*layer, samples, r);
            if (!hits.empty()) erase_ink_strokes(doc, *layer, hits);
        } else if (!g.notice_shown) {
            g.notice_shown = true;
            set_document_status(doc, std::string(tr("A borracha de objeto apaga traços da Linha e formas. Para "
                                                    "apagar pixels, mude o modo da Borracha.")));
        }
        return;
    }

    // A layer without pixel content is taken to be a shape; the dereference relies on that.
    const auto pic = render_object(*layer->shape(), doc.width, doc.height);
    if (!pic || !shape_hit(*pic, samples, r)) return;
    // Copied out because the layer is destroyed below, while its name is still needed for the
    // status text.
    const LayerId id = layer->id;
    const std::string name = layer->name;
    take_undo_if_due(doc);
    std::erase_if(doc.layers, [&](const Layer& l) { return l.id == id; });
    // The current layer and the selection could still name the deleted layer.
    doc.current_layer.reset();
    doc.selected_layers.clear();
    doc.erase_gesture->closed = true;
    set_document_status(doc, tr_fmt("Forma apagada: {name}.", {{"name", name}}));
}

}  // namespace bw
