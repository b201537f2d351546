/*
 * Lowers alpha under round dabs, for live erasing and for replaying stored eraser strokes. Both
 * paths go through erase_segment, or a single dab, down to erase_dab, which does the per-pixel
 * work. An EraserState holds the alpha from before the gesture and the strongest erasure so far at
 * each pixel; it must match the target's size and be made before the first dab.
 */
#include "core/render/pixel_eraser.h"

#include <cmath>

#include "core/base/numeric.h"
#include "core/render/dab_walk.h"

namespace bw {

// Run again on a state in use, this makes the present alpha the new starting point and forgets
// earlier dabs.
void reset_eraser_state(EraserState& es, const PixelBuffer& image) {
    es.width = image.width;
    es.height = image.height;
    const size_t n = image.pixel_count();
    es.alpha.resize(n);
    for (size_t i = 0; i < n; ++i) es.alpha[i] = image.data[i * 4 + 3];
    es.strength = ZeroedFloats(n);
}

EraserState make_eraser_state(const PixelBuffer& image) {
    EraserState es;
    reset_eraser_state(es, image);
    return es;
}

std::optional<DirtyRect> erase_dab(PixelBuffer& target, int64_t ox, int64_t oy, PointF pt, float radius,
                                   float strength, const SelectionMask* mask, int64_t mask_origin_x,
                                   int64_t mask_origin_y, EraserState* state) {
    if (!target.valid() || !std::isfinite(pt.x) || !std::isfinite(pt.y)) return std::nullopt;
    uint32_t c0, c1, r0, r1;
    if (!dab_span(pt.x - radius, pt.x + radius, ox, target.width, c0, c1)) return std::nullopt;
    if (!dab_span(pt.y - radius, pt.y + radius, oy, target.height, r0, r1)) return std::nullopt;
    // A state of another size would be indexed out of bounds, so it is ignored and the dab works
    // on the current alpha.
    if (state && (state->width != target.width || state->height != target.height ||
                  state->alpha.size() != target.pixel_count() || state->strength.size() != target.pixel_count()))
        state = nullptr;
    // A strength outside 0..1 would add alpha or wipe everything; not a number erases nothing.
    const float k = clamp01(std::isnan(strength) ? 0.0f : strength);
    // With radius 10 and strength 0.8, pixels up to 7 away get the full 0.8; at 8.5 the ring gives
    // 1.5 / 3 × 0.8 = 0.4, which takes alpha 200 to 120.
    const float inner = 0.7f * radius;
    const float ring = 0.3f * radius;
    const uint32_t w = target.width;
    for (uint32_t row = r0; row <= r1; ++row) {
        const int64_t Y = int64_t(row) + oy;
        const float dy = (static_cast<float>(Y) + 0.5f) - pt.y;
        const float dy2 = dy * dy;
        for (uint32_t col = c0; col <= c1; ++col) {
            const int64_t X = int64_t(col) + ox;
            const float dx = (static_cast<float>(X) + 0.5f) - pt.x;
            const float d = std::sqrt(dx * dx + dy2);
            if (!(d <= radius)) continue;
            if (mask && mask->at(X + mask_origin_x, Y + mask_origin_y) == 0) continue;
            const float e = d <= inner ? k : (radius - d) / ring * k;
            const size_t idx = size_t(row) * w + col;
            uint8_t& a = target.data[idx * 4 + 3];
            if (state) {
                float& s = state->strength[idx];
                // Overlapping dabs do not add up: from alpha 200, dabs of 0.5 and then 0.3 leave
                // 100. Without a state the second dab would bring it to 70.
                s = max_num(s, e);
                a = round_to_byte((1.0f - s) * static_cast<float>(state->alpha[idx]));
            } else {
                a = round_to_byte((1.0f - e) * static_cast<float>(a));
            }
        }
    }
    // The spans include their last row and column, the rectangle does not, hence the + 1. It
    // covers the dab's clipped square even where the mask kept every pixel.
    return DirtyRect{c0, r0, c1 + 1, r1 + 1};
}

std::optional<DirtyRect> erase_segment(PixelBuffer& target, int64_t ox, int64_t oy, PointF from, PointF to,
                                       float radius, float strength, const SelectionMask* mask,
                                       int64_t mask_origin_x, int64_t mask_origin_y, EraserState* state) {
    // Radius 10 gives a step of 2.5; the floor of 0.5 bounds the number of dabs for tiny radii.
    const float step = max_num(0.25f * radius, 0.5f);
    const DabWalk walk = walk_segment(from, to, step, radius + 1.0f, ox, oy, target.width, target.height);
    std::optional<DirtyRect> rect;
    for (int64_t i = walk.first; i <= walk.last; ++i) {
        auto r = erase_dab(target, ox, oy, dab_at(from, to, dab_t(walk, i)), radius, strength, mask, mask_origin_x,
                           mask_origin_y, state);
        if (r) rect = rect ? join(*rect, *r) : *r;
    }
    return rect;
}

// One state serves the whole stroke, so places where segments meet or cross are not erased twice.
// A stroke without an opacity erases nothing.
void replay_eraser_stroke(const Stroke& stroke, PixelBuffer& target, int64_t ox, int64_t oy, EraserState& state) {
    if (stroke.points.empty()) return;
    const float radius = eraser_radius(stroke.size);
    const float k = stroke.opacity.value_or(0.0f);
    PointF prev{stroke.points[0].x, stroke.points[0].y};
    // Segments leave out their starting point, so the first point needs a dab of its own; it is
    // also all that a one-point stroke gets.
    erase_dab(target, ox, oy, prev, radius, k, nullptr, 0, 0, &state);
    for (size_t i = 1; i < stroke.points.size(); ++i) {
        const PointF p{stroke.points[i].x, stroke.points[i].y};
        erase_segment(target, ox, oy, prev, p, radius, k, nullptr, 0, 0, &state);
        prev = p;
    }
}

std::optional<DirtyRect> erase_pixels(Document& doc, EraseMode mode, PointF from, PointF to, float size,
                                      float strength) {
    // Counted before the checks, so the revision also rises for calls that erase nothing.
    ++doc.paint_revision;
    if (!doc.erase_gesture || doc.erase_gesture->closed) return std::nullopt;
    EraseGesture& g = *doc.erase_gesture;
    Layer* layer = doc.find_layer(g.layer);
    if (!layer || layer->is_shape()) return std::nullopt;
    PixelContent& content = *layer->pixels();
    const float radius = eraser_radius(size);
    PixelBuffer& target = layer_pixels_mut(content);
    const SelectionMask* mask = doc.selection ? &*doc.selection : nullptr;
    // Target pixel plus ox gives the stroke coordinate, and adding mox gives the canvas. With at_x
    // = 5 and content.x = 20, pixel 3 is -2 in the stroke and 23 on the canvas.
    const int64_t ox = -g.at_x, oy = -g.at_y;
    const int64_t mox = int64_t(content.x) + g.at_x, moy = int64_t(content.y) + g.at_y;
    EraserState* state = g.state ? &*g.state : nullptr;

    std::optional<DirtyRect> rect;
    if (mode == EraseMode::Single)
        rect = erase_dab(target, ox, oy, to, radius, strength, mask, mox, moy, state);
    else
        rect = erase_segment(target, ox, oy, from, to, radius, strength, mask, mox, moy, state);
    if (!rect) return std::nullopt;
    doc.mark_dirty(layer->id, *rect);
    // Covers earlier unhandled changes as well as this call's rectangle.
    return doc.dirty->rect;
}

}  // namespace bw
