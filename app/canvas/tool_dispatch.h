// Which tool does what with one frame's gestures: the canvas's dispatch rules as a pure
// function of the gestures and a few facts of the state, separate from drawing and from
// the tools themselves. canvas_ui plans the frame here and then runs each action through
// the tools' entry points (tool_actions.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/canvas/pointer_gestures.h"

namespace bw {

enum class CanvasStep : uint8_t {
    DragStart,    // the tool starts its gesture at `screen` (the press position)
    Drag,         // every gesture part in progress follows the pointer
    DragStop,     // every gesture part in progress ends, in the fixed order
    Click,        // the tool's click action at `screen`
    DoubleClick,  // the tool's double-click action at `screen`
    ColourPick,   // the armed colour-dialog eyedropper takes the click instead of the tool
};

struct CanvasAction {
    CanvasStep step = CanvasStep::Click;
    Tool tool = Tool::Move;
    PointF screen;  // window points; mapped to the page when the action runs
    Mods mods;
    bool operator==(const CanvasAction&) const = default;
};

// The few facts of the state that decide the dispatch.
struct DispatchState {
    Tool tool = Tool::Move;
    bool page_empty = false;       // width or height 0: the canvas takes no input
    bool transform_open = false;   // a layer transform owns the pointer
    bool colour_pick_armed = false;  // the colour dialog's eyedropper waits for a click
};

// At most one of each step in a frame; no allocation.
struct CanvasActions {
    std::array<CanvasAction, 6> items{};
    size_t count = 0;

    const CanvasAction* begin() const { return items.data(); }
    const CanvasAction* end() const { return items.data() + count; }
    size_t size() const { return count; }
    const CanvasAction& operator[](size_t i) const { return items[i]; }
};

// The frame's tool actions in the order they run: drag start, drag, drag stop, click (or
// the colour pick), double click. Nothing for an empty page or while a layer transform is
// open; drags and clicks need a known pointer position.
CanvasActions plan_canvas_actions(const PointerFrame& frame, const DispatchState& state);

}  // namespace bw
