// The tool column: one row per drawing tool (icon, name, its key letter as the hover text),
// the dot-grid row and the zoom row. Rows are painted by the program, not by buttons.
#pragma once

#include <array>
#include <cstdint>

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

struct ToolRow {
    Tool tool;
    char letter;  // the keyboard shortcut shown in the hover text
};

// Display order; the Eyedropper has no row.
inline constexpr std::array<ToolRow, 11> kToolRows{{
    {Tool::Move, 'V'}, {Tool::Select, 'M'}, {Tool::Arrow, 'S'}, {Tool::Rectangle, 'R'},
    {Tool::Circle, 'C'}, {Tool::Line, 'L'}, {Tool::Pen, 'D'}, {Tool::Polygon, 'P'},
    {Tool::Gradient, 'G'}, {Tool::Text, 'T'}, {Tool::Eraser, 'B'},
}};

// True for the tools whose objects have a style preset (Arrow to Text).
inline bool is_shape_tool(Tool t) { return t >= Tool::Arrow && t <= Tool::Text; }

// A click on a tool row: ends the text editing, then makes the tool current (a shape tool
// also the last shape tool); a click on the current Selection tool cancels the selection
// instead, with an undo step that is not unsaved work.
void choose_tool(AppState& app, Tool tool);

// The dot grid's next mode: background colour, opposite colour, off.
inline uint8_t next_grid_mode(uint8_t mode) { return static_cast<uint8_t>(mode >= 2 ? 0 : mode + 1); }

// The tool column's contents.
void toolbar(AppState& app, FrameContext& fx);

}  // namespace bw
