// The canvas's records kept in `AppState` between frames: the pointer tracker, the gesture
// parts in progress, the on-canvas text session and the layer transform. The canvas code
// fills them in; the shell only holds them and drops them when another document becomes
// current. Each gesture part is absent (or empty) while it is not in progress.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/model/layer.h"
#include "core/model/objects.h"
#include "core/model/style.h"
#include "core/render/vector_path.h"

namespace bw {

// What the pointer tracker remembers between frames about the buttons pressed on the
// canvas (see pointer_gestures.h).
struct PointerTracker {
    bool primary_down = false;   // pressed on the canvas and not yet released
    bool dragging = false;       // the press has become a drag
    bool double_press = false;   // the press was the second of a double click
    PointF press;                // where the primary button went down (screen points)
    double press_time = 0;
    bool middle_down = false;    // middle button pressed on the canvas
    std::optional<PointF> last;  // the pointer's last known position (screen points)
};

// Selected layers being moved with the Move tool: the reference point in screen points.
struct LayerMove {
    PointF reference;
};

// Selected pixels lifted into a layer and moved with it; `offset` in image pixels.
struct FloatingSelection {
    PointF offset;
};

// A rectangular or round selection being dragged out (image pixels).
struct SelectionDrag {
    PointF start, current;
};

// A shape being dragged out: the tool's style preset copied at the start.
struct PendingShape {
    Style style;
    Tool tool = Tool::Rectangle;
    PointF start, end;  // image pixels
    bool square = false;
};

// A gradient being dragged out (image pixels).
struct GradientDrag {
    PointF start, current;
};

// An alignment guide of the Move tool: a vertical or horizontal line at `position` pixels.
struct Guide {
    bool vertical = false;
    float position = 0;
};

// Pointer gesture on the canvas; default-constructed means none.
struct CanvasGesture {
    PointerTracker pointer;
    std::optional<LayerMove> layer_move;
    std::optional<FloatingSelection> floating;
    std::optional<SelectionDrag> selection_drag;
    std::vector<PointF> lasso;  // image pixels; empty while no lasso is drawn
    std::optional<PendingShape> shape;
    std::optional<GradientDrag> gradient;
    std::vector<Guide> guides;
};

// On-canvas text editing of one text object. Caret and anchor are character indexes
// (Unicode scalar values); the selection runs between them.
struct TextEditSession {
    enum State : uint8_t { Typing = 0, MouseSelecting = 1, Closed = 2 };
    LayerId layer = 0;
    size_t caret = 0, anchor = 0;
    double last_edit = 0;         // frame time of the last caret move or change
    bool created_here = false;    // the box was created by this session
    bool snapshot_taken = false;  // the session has recorded its undo step
    uint8_t state = Typing;
    std::string composition;      // IME text being composed at the caret: shown, not yet typed
};

// What the pointer is doing to an open layer transform.
enum class TransformDragKind : uint8_t { Handle = 0, Rotate = 1, None = 2 };

// A handle's direction code: -1, 0 or +1 per axis; (0, 0) is the inside of the frame.
struct HandleCode {
    int8_t dx = 0, dy = 0;
    bool operator==(const HandleCode&) const = default;
};

// The drag of the transform frame, as it was when the button went down.
struct TransformDrag {
    TransformDragKind kind = TransformDragKind::None;
    HandleCode handle;
    RectF start_rect;     // page pixels
    PointF start_pointer;  // window points
    float start_angle = 0;
};

// The layer transform in progress: the layer is shown in the rectangle turned by the angle,
// and nothing is written into it until the transform is applied.
struct LayerTransform {
    LayerId layer = 0;
    RectF initial;  // the layer's rectangle when the transform opened (page pixels)
    RectF rect;     // the transformed rectangle before the turn
    float angle = 0;  // degrees, clockwise about the rectangle's centre
    bool rotation_allowed = true;
    bool keep_ratio = true;  // "Manter proporção"
    // The pixels a pixel layer keeps from before its last transform, shown in place of the
    // layer's own picture (the canvas uploads them while the transform is open), with the
    // size and turn they are placed at now. None for shapes and for plain pixel layers.
    std::optional<SharedPixels> source;
    PointF source_size;
    float source_angle = 0;
    TransformDrag drag;
};

// What the transform panel's buttons decided, taken by the frame after the dialogs.
enum class TransformRequest : uint8_t { Apply, Cancel };

}  // namespace bw
