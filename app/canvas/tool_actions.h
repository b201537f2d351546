// The tools' entry points on the canvas and the step that runs a planned action through
// them. Each tool plugs its handlers into the table of `canvas_tools()` (tool_entry_points.cpp);
// an empty entry means the tool does nothing there. Handlers get the pointer already mapped
// to page pixels with the view as it is when they run, so a handler that moves the view
// (a notebook growing to the left) is seen by the next one.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "app/state/app_state.h"
#include "app/canvas/canvas_view.h"
#include "app/canvas/tool_dispatch.h"
#include "app/platform/frame_context.h"

struct ImDrawList;

namespace bw {

inline constexpr size_t kToolCount = 12;

// The pointer as a tool sees it.
struct ToolPointer {
    PointF image;   // page pixels
    PointF screen;  // window points
    Mods mods;
    double time = 0;                // frame time
    std::optional<float> pressure;  // pen force of the frame, when the device gives one
};

// What the hover cursor over the canvas should be; the first overlay to choose one wins.
enum class CanvasCursor : uint8_t {
    Default,
    Hidden,
    Crosshair,
    Move,
    Text,
    Arrow,
    ResizeHorizontal,
    ResizeVertical,
    ResizeDiagonalDown,  // top-left to bottom-right
    ResizeDiagonalUp,    // bottom-left to top-right
};

// Where and how the canvas overlays draw in this frame.
struct CanvasPainter {
    ImDrawList* draw = nullptr;  // clipped to the canvas; null when nothing is drawn (tests)
    CanvasView view;
    ScreenRect canvas;
    std::optional<PointF> hover;  // pointer over the canvas, window points
    Mods mods;                    // modifiers held in this frame
    double time = 0;
    FrameContext* fx = nullptr;   // for repaint requests
    CanvasCursor cursor = CanvasCursor::Default;

    void repaint_within(double seconds) const {
        if (fx) fx->request_repaint_after(seconds);
    }
};

using PointerHandler = void (*)(AppState&, const ToolPointer&);
using OverlayHandler = void (*)(AppState&, CanvasPainter&);

struct ToolEntryPoints {
    // Per tool (indexed by its number).
    std::array<PointerHandler, kToolCount> drag_start{};
    std::array<PointerHandler, kToolCount> click{};
    std::array<PointerHandler, kToolCount> double_click{};

    // Each frame of a drag, in this order; each does nothing unless its part is in progress.
    PointerHandler move_drag = nullptr;       // layer or floating-selection move, guides
    PointerHandler selection_drag = nullptr;  // selection shape end point, lasso point
    PointerHandler gradient_drag = nullptr;
    PointerHandler eraser_drag = nullptr;     // called only while the Eraser is the tool
    PointerHandler pen_drag = nullptr;        // called only while Line is the tool
    PointerHandler text_drag = nullptr;       // mouse selection in the text being edited
    PointerHandler shape_drag = nullptr;

    // Drag stop, in this order; the pen and eraser strokes end (`end_gestures`) after the
    // layer move and before the gradient.
    PointerHandler text_drag_stop = nullptr;
    PointerHandler layer_move_stop = nullptr;  // also empties the guides
    PointerHandler gradient_stop = nullptr;
    PointerHandler floating_stop = nullptr;
    PointerHandler selection_stop = nullptr;   // the dragged shape, then the lasso
    PointerHandler shape_stop = nullptr;

    // The colour dialog's eyedropper: the frame's keys (before the armed test), whether it
    // waits for a click, and the click.
    void (*colour_pick_keys)(AppState&, const std::vector<InputEvent>&) = nullptr;
    bool (*colour_pick_armed)(const AppState&) = nullptr;
    PointerHandler colour_pick = nullptr;

    // A layer transform in progress: draws its frame and handles and takes the pointer;
    // nothing else is drawn or handled meanwhile.
    void (*transform_frame)(AppState&, CanvasPainter&, const PointerFrame&) = nullptr;

    // Overlays, in paint order, after the layers.
    OverlayHandler move_frame = nullptr;
    OverlayHandler text_editing = nullptr;
    OverlayHandler selection = nullptr;  // outline, lasso, dragged shape
    OverlayHandler guides = nullptr;
    OverlayHandler gradient_line = nullptr;
    OverlayHandler brush_circles = nullptr;  // and the Eraser's hidden cursor
};

// The program's table.
const ToolEntryPoints& canvas_tools();

// The pointer of an action, mapped with the state's current view.
ToolPointer tool_pointer(const AppState& app, const CanvasAction& action, double time, std::optional<float> pressure);

// Runs one planned action through the table.
void run_canvas_action(AppState& app, const ToolEntryPoints& tools, const CanvasAction& action, double time,
                       std::optional<float> pressure);

}  // namespace bw
