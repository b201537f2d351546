/*
 * Works out what the canvas shows for a layer during an open transform without altering that
 * layer: a shape is transformed on a clone, while a pixel picture gets only a rectangle and an
 * angle.
 */
#include "app/canvas/transform_preview.h"

#include <cmath>

#include "app/canvas/transform_commands.h"
#include "core/render/image_rotation.h"
#include "core/render/layer_transform.h"

namespace bw {

std::optional<ShapeObject> transform_preview_shape(const LayerTransform& t, const Layer& layer) {
    if (!layer.shape()) return std::nullopt;
    Layer copy = clone_layer(layer);
    transform_layer(copy, t.initial, t.rect, normalize_angle(t.angle), kTransformFilter);
    return std::move(*copy.shape());
}

LayerRect transform_preview_place(const LayerTransform& t, bool use_source) {
    const float angle = normalize_angle(t.angle);
    if (!use_source) return LayerRect{t.rect, angle};
    // The floor keeps the scale finite for a starting rectangle without width. Stretching 100 to
    // 150 gives 1.5, so a source 120 wide is placed 180 wide.
    const float kx = t.rect.width() / std::fmax(t.initial.width(), 0.001f);
    const float ky = t.rect.height() / std::fmax(t.initial.height(), 0.001f);
    const float w = t.source_size.x * kx, h = t.source_size.y * ky;
    const float cx = (t.rect.left + t.rect.right) / 2, cy = (t.rect.top + t.rect.bottom) / 2;
    return LayerRect{RectF{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2}, normalize_angle(angle + t.source_angle)};
}

}  // namespace bw
