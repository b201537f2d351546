/*
 * Moves, scales, turns and mirrors layers, either one layer from an old box to a new one or all
 * layers together with the page. Shapes change through their points and angle and stay editable.
 * Pixel layers get a new buffer and position; an image object keeps its source pixels, shown size
 * and total angle, so a later transform starts again from the source instead of from resampled
 * pixels. Ink strokes are dropped by a box transform, but follow a quarter turn or a mirroring
 * unless one of them is a pencil stroke.
 */
#include "core/render/layer_transform.h"

#include <algorithm>
#include <cmath>

#include "core/base/numeric.h"
#include "core/render/image_rotation.h"
#include "core/render/pixel_turns.h"
#include "core/render/text_box.h"

namespace bw {

namespace {

struct Scale {
    float x, y;
};

// The floor of 0.001 avoids dividing by zero for a flat box such as a horizontal line's. The
// factor then gets very large, but points lying on the box edge have a distance of 0 to multiply.
Scale scale_of(const RectF& from, const RectF& to) {
    return {to.width() / std::fmax(from.width(), 0.001f), to.height() / std::fmax(from.height(), 0.001f)};
}

// Corners of `from` land on corners of `to`: x = 30 in a box from 10 to 50, mapped to one from 100
// to 180, is 20 × 2 + 100 = 140.
PointF map_point(PointF p, const RectF& from, const RectF& to, Scale k) {
    return {(p.x - from.left) * k.x + to.left, (p.y - from.top) * k.y + to.top};
}

void transform_shape(ShapeObject& s, const RectF& from, const RectF& to, float rotation) {
    const Scale k = scale_of(from, to);
    s.a = map_point(s.a, from, to, k);
    s.b = map_point(s.b, from, to, k);
    // Text follows the vertical factor alone, so widening a box does not enlarge its letters. Size
    // 24 at k.y = 3 becomes 72, within the limits 2 and 2000.
    if (s.tool == Tool::Text) s.style.font_size = std::fmax(std::fmin(s.style.font_size * k.y, 2000.0f), 2.0f);
    if (rotation == 0) return;
    if (s.tool == Tool::Arrow || s.tool == Tool::Line) {
        // Arrows and straight lines are never drawn turned: their ends turn about the middle.
        const double cx = (static_cast<double>(s.a.x) + s.b.x) / 2, cy = (static_cast<double>(s.a.y) + s.b.y) / 2;
        const Affine t = Affine::rotate_about(rotation, cx, cy);
        s.a = t.apply(s.a);
        s.b = t.apply(s.b);
        return;
    }
    s.angle = normalize_angle(s.angle + rotation);
}

void transform_pixels(PixelContent& px, const RectF& from, const RectF& to, float rotation,
                      uint8_t filter) {
    const Scale k = scale_of(from, to);
    // Holding the source here keeps it alive while px.pixels and px.image are replaced below.
    const SharedPixels source = px.image ? (*px.image)->source : px.pixels;
    const float stored_angle = px.image ? (*px.image)->angle : 0.0f;
    const float new_angle = normalize_angle(stored_angle + rotation);
    px.ink.reset();  // transformed strokes are not kept
    if (source->empty() || !source->valid()) return;

    // Shown size: a turned image keeps its own proportions inside the box.
    float shown_w = to.width(), shown_h = to.height();
    // The buffer of a turned image is the box around it, not the image itself, so the stored
    // unturned sides are scaled: w = 200 with k.x = 1.5 shows 300.
    if (stored_angle != 0 && px.image) {
        shown_w = (*px.image)->w * k.x;
        shown_h = (*px.image)->h * k.y;
    }
    const double rw = std::max<double>(1, round_sat<uint32_t>(shown_w));
    const double rh = std::max<double>(1, round_sat<uint32_t>(shown_h));
    // One factor for both sides keeps the proportions, and the 1.0 means it never enlarges. The
    // area limit needs a square root because f multiplies both sides: four times the allowed
    // pixels gives f = 0.5.
    const double f = std::min({1.0, std::sqrt(static_cast<double>(kMaxTransformPixels) / (rw * rh)),
                               kMaxTransformSide / rw, kMaxTransformSide / rh});
    const uint32_t tw = std::max<uint32_t>(1, static_cast<uint32_t>(std::floor(rw * f)));
    const uint32_t th = std::max<uint32_t>(1, static_cast<uint32_t>(std::floor(rh * f)));

    // Upright and at its source size, the picture is the source itself, so it is shared without
    // resampling and no image object is needed.
    if (new_angle == 0 && tw == source->width && th == source->height) {
        px.pixels = source;
        px.image.reset();
    } else {
        // The filter actually used is stored in the object, not the automatic choice that led to
        // it.
        const ResampleFilter chosen = choose_filter(filter, source->pixel_count(), uint64_t{tw} * th);
        PixelBuffer sized = resample_image(*source, tw, th, chosen);
        px.pixels = SharedPixels(new_angle == 0 ? std::move(sized) : rotate_image(sized, new_angle));
        ImageObject obj;
        obj.source = source;
        // The shown size is stored before the limits were applied, so a capped buffer does not
        // shrink the image for later transforms.
        obj.w = shown_w;
        obj.h = shown_h;
        obj.angle = new_angle;
        obj.filter = static_cast<uint8_t>(chosen);
        px.image = Cow<ImageObject>(std::move(obj));
    }

    // The corner can be used only if the picture was upright before and after. Otherwise the
    // buffer's size may differ from the box, and the middle is kept: a box from 0 to 100 with a
    // buffer 60 wide puts x at 50 - 30 = 20. This needs the new buffer's size, so it comes after
    // the resampling.
    if (stored_angle == 0 && new_angle == 0) {
        px.x = round_sat<int32_t>(to.left);
        px.y = round_sat<int32_t>(to.top);
    } else {
        const float cx = (to.left + to.right) / 2, cy = (to.top + to.bottom) / 2;
        px.x = round_sat<int32_t>(cx - static_cast<float>(px.pixels->width) / 2);
        px.y = round_sat<int32_t>(cy - static_cast<float>(px.pixels->height) / 2);
    }
}

bool has_pencil(const StrokeList& strokes) {
    return std::any_of(strokes.begin(), strokes.end(),
                       [](const Stroke& s) { return !s.is_eraser() && s.pen == PenKind::Pencil; });
}

// A text box's centre from its own geometry: its corner plus half its box.
PointF text_centre(const ShapeObject& box) {
    const auto [w, h] = text_box_size(box);
    return {box.a.x + w / 2, box.a.y + h / 2};
}

// The same page map applied to both points of a shape, or to a text box's centre.
template <class Map>
void move_shape(ShapeObject& s, const Map& map) {
    // A text box turns about its centre through its angle, so only the centre is mapped and both
    // points shift by the same amount. Mapping its corner directly would put a different corner of
    // the box there.
    if (s.tool == Tool::Text) {
        const PointF c = text_centre(s), t = map(c);
        const PointF d{t.x - c.x, t.y - c.y};
        s.a = {s.a.x + d.x, s.a.y + d.y};
        s.b = {s.b.x + d.x, s.b.y + d.y};
    } else {
        s.a = map(s.a);
        s.b = map(s.b);
    }
}

int32_t to_i32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

ResampleFilter choose_filter(uint8_t filter, uint64_t source_pixels, uint64_t target_pixels) {
    switch (filter) {
        case 1: return ResampleFilter::Nearest;
        case 2: return ResampleFilter::Bilinear;
        case 3: return ResampleFilter::Bicubic;
        case 4: return ResampleFilter::Lanczos3;
        default: break;
    }
    // For any other value the pixel counts decide: the same size or smaller takes Lanczos3, larger
    // takes Bicubic.
    return source_pixels >= target_pixels ? ResampleFilter::Lanczos3 : ResampleFilter::Bicubic;
}

void transform_layer(Layer& layer, const RectF& from, const RectF& to, float rotation, uint8_t filter) {
    if (ShapeObject* s = layer.shape()) {
        transform_shape(*s, from, to, rotation);
    } else if (PixelContent* px = layer.pixels()) {
        transform_pixels(*px, from, to, rotation, filter);
    }
}

void rotate_image_90(std::vector<Layer>& layers, uint32_t& width, uint32_t& height, bool clockwise) {
    // Copies of the old page size; the mapping of all layers uses these, and the caller's values
    // are swapped only at the end.
    const int64_t W = width, H = height;
    // On a page 200 × 100, a clockwise turn takes (30, 20) to (80, 30).
    const auto turn = [&](PointF p) {
        return clockwise ? PointF{static_cast<float>(H) - p.y, p.x} : PointF{p.y, static_cast<float>(W) - p.x};
    };
    for (Layer& layer : layers) {
        if (ShapeObject* s = layer.shape()) {
            move_shape(*s, turn);
            // A polygon's first corner points up whatever its points say, and a text box is
            // drawn upright before it turns: both carry the turn in their angle.
            if (s->tool == Tool::Text || s->tool == Tool::Polygon) s->angle = normalize_angle(s->angle + (clockwise ? 90.0f : -90.0f));
            continue;
        }
        PixelContent& px = *layer.pixels();
        const int64_t x = px.x, y = px.y, w = px.pixels->width, h = px.pixels->height;
        // Turned clockwise, the old bottom edge becomes the left one: H = 100, y = 10 and h = 40
        // give nx = 50.
        const int64_t nx = clockwise ? H - y - h : y;
        const int64_t ny = clockwise ? x : W - x - w;
        if (px.ink) {
            // The strokes go but the picture stays, since the painted pixels are turned below in
            // either case.
            if (has_pencil(**px.ink)) {
                px.ink.reset();
            } else {
                for (Stroke& st : ink_strokes_mut(layer)) {
                    const int64_t ax = x + st.at_x, ay = y + st.at_y;  // page point
                    // The origin is turned as a page point, then made relative to the new corner.
                    // With the numbers above and at_y = 5, ay is 15 and at_x becomes 85 - 50 = 35.
                    st.at_x = (clockwise ? H - ay : ay) - nx;
                    st.at_y = (clockwise ? ax : W - ax) - ny;
                    for (StrokePoint& p : st.points) {
                        // Points are offsets from the stroke origin, so they turn without the page
                        // size: (3, 4) becomes (-4, 3) clockwise. Both values are copied first
                        // because p.x is overwritten before p.y is worked out.
                        const float px_ = p.x, py_ = p.y;
                        p.x = clockwise ? -py_ : py_;
                        p.y = clockwise ? px_ : -px_;
                    }
                }
            }
        }
        px.pixels = SharedPixels(turn_quarters(*px.pixels, clockwise ? 1 : 3));
        px.x = to_i32(nx);
        px.y = to_i32(ny);
        if (px.image) {
            // The source stays unturned and the angle carries the quarter turn, so a later
            // transform_layer rebuilds the picture the right way round. make_unique comes before
            // the write so that other holders of the object keep theirs.
            ImageObject& img = px.image->make_unique();
            img.angle = normalize_angle(img.angle + (clockwise ? 90.0f : -90.0f));
        }
    }
    std::swap(width, height);
}

void mirror_image(std::vector<Layer>& layers, uint32_t width, uint32_t height, bool horizontal) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const auto mirror = [&](PointF p) { return horizontal ? PointF{W - p.x, p.y} : PointF{p.x, H - p.y}; };
    for (Layer& layer : layers) {
        if (ShapeObject* s = layer.shape()) {
            move_shape(*s, mirror);
            // A polygon mirrored top to bottom is the same polygon turned half way round.
            const bool flip_polygon = s->tool == Tool::Polygon && !horizontal;
            // Mirroring reverses the sense of a turn: 30 degrees becomes -30, or 150 for a polygon
            // mirrored top to bottom.
            s->angle = normalize_angle(flip_polygon ? 180.0f - s->angle : -s->angle);
            continue;
        }
        PixelContent& px = *layer.pixels();
        const int64_t w = px.pixels->width, h = px.pixels->height;
        // The old right edge becomes the left one: on a page 200 wide, a layer 50 wide at x = 10
        // moves to 140.
        const int64_t nx = horizontal ? int64_t{width} - px.x - w : px.x;
        const int64_t ny = horizontal ? px.y : int64_t{height} - px.y - h;
        if (px.ink) {
            if (has_pencil(**px.ink)) {
                px.ink.reset();
            } else {
                for (Stroke& st : ink_strokes_mut(layer)) {
                    if (horizontal) {
                        // Continuing that example, at_x = 5 is page column 15, mirrored to 185,
                        // which is 45 from the new corner. The points are offsets and only change
                        // sign.
                        st.at_x = int64_t{width} - (px.x + st.at_x) - nx;
                        for (StrokePoint& p : st.points) p.x = -p.x;
                    } else {
                        st.at_y = int64_t{height} - (px.y + st.at_y) - ny;
                        for (StrokePoint& p : st.points) p.y = -p.y;
                    }
                }
            }
        }
        px.pixels = SharedPixels(flip_pixels(*px.pixels, horizontal));
        px.x = to_i32(nx);
        px.y = to_i32(ny);
        if (px.image) {
            ImageObject& img = px.image->make_unique();
            // An angle cannot express a mirroring, so here the source is flipped as well. The
            // flipped source turned by the opposite angle is the mirrored picture, for either
            // direction.
            img.source = SharedPixels(flip_pixels(*img.source, horizontal));
            img.angle = normalize_angle(-img.angle);
        }
    }
}

}  // namespace bw
