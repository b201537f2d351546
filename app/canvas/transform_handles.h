// The geometry of the layer transform's frame on the canvas: its eight handles, what the
// pointer is over, the resize cursor a handle shows, and how a drag of a handle, of the
// inside or of the rotation zone changes the rectangle and the angle. Pure arithmetic on
// `LayerTransform`; drawing the frame is transform_frame.h's.
#pragma once

#include <array>

#include "app/state/canvas_state.h"
#include "app/platform/input_event.h"

namespace bw {

// Points from a handle's centre within which the pointer takes it.
inline constexpr float kHandleReach = 9.0f;

// The handles in their order: top-left, top, top-right, right, bottom-right, bottom,
// bottom-left, left. The earlier one wins a tie in `handle_hit_test`.
inline constexpr std::array<HandleCode, 8> kTransformHandles{{
    {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

// The point of a handle on the unturned rectangle.
PointF handle_point(const RectF& r, HandleCode code);

// `p` turned clockwise on screen (y down) by `degrees` about `c`.
PointF rotate_point(PointF p, PointF c, float degrees);

struct HandleHit {
    TransformDragKind kind = TransformDragKind::None;
    HandleCode code;  // (0, 0) for the inside
    bool operator==(const HandleHit&) const = default;
};

// What a window point is over on a frame (its unturned rectangle on screen) turned by
// `angle` about `centre`: the nearest handle within reach, else the inside, else the
// rotation zone when rotation is allowed, else nothing.
HandleHit handle_hit_test(const RectF& frame, PointF centre, float angle, bool rotation_allowed, PointF point);

// The resize cursor of a handle on a frame turned by `angle`.
enum class ResizeCursor : uint8_t { Horizontal, DiagonalDown, Vertical, DiagonalUp };
ResizeCursor handle_cursor(HandleCode code, float angle);

// Starts a drag of the frame with the pointer at `pointer` over `hit`; nothing for a hit of
// kind None.
void start_transform_drag(LayerTransform& t, HandleHit hit, PointF pointer);

// One frame of the drag: the pointer at `pointer` (window points), the view's zoom, the
// frame's centre on screen and the modifiers held (Shift: 15° steps, or the other choice
// of "Manter proporção"; Alt: from the centre). Sides never become shorter than 1 pixel.
void transform_drag_step(LayerTransform& t, PointF pointer, float zoom, PointF screen_centre, Mods mods);

}  // namespace bw
