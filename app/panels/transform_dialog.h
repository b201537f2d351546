// The "Transformar camada" section the side panel shows while a layer transform is open:
// the new size in pixels or in percent of the starting size, "Manter proporção", the turn
// with its quarter-turn buttons, and Apply and Cancel. It edits the open transform's
// rectangle and angle and leaves the decision in `transform_request` for the frame; it
// runs no command itself. The arithmetic beside it is what its tests check.
#pragma once

#include <optional>

#include "app/state/app_state.h"

namespace bw {

// Limits of the fields.
inline constexpr float kMaxTransformSidePx = 20000.0f;
inline constexpr float kMinTransformPercent = 0.1f;
inline constexpr float kMaxTransformPercent = 5000.0f;

// The sizes typed into the panel in one frame, in pixels.
struct TransformSizeRequest {
    std::optional<float> width, height;
};

// The starting box's size with each side at least 1 pixel, the base of the percentages.
PointF transform_start_size(const LayerTransform& t);

// A percentage of the starting size in pixels.
float transform_percent_to_px(float start_side, float percent);

// The rectangle after a size request, about the same centre: the width wins when both
// came; with `keep_ratio` the other side follows the rectangle's proportions. Sides are at
// least 1 pixel. No request: the rectangle as it is.
RectF resize_transform_rect(const RectF& rect, bool keep_ratio, const TransformSizeRequest& request);

// The angle a quarter-turn button leaves: `angle` ± 90, within 0..360.
float quarter_turn(float angle, bool clockwise);

// The section itself; nothing while no transform is open.
void transform_dialog(AppState& app);

}  // namespace bw
