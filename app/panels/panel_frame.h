// The window's division into fixed panels, rebuilt every frame: each panel takes a strip
// along one edge of what the panels before it left, and the central area takes the rest.
// The panels cannot be moved or resized and never rise above the floating windows.
#pragma once

#include "app/state/app_state.h"

namespace bw {

enum class PanelEdge : uint8_t { Top, Left, Bottom, Right };

struct PanelLayout {
    ScreenRect rest;  // what is still free, window points
};

// The whole work area of Dear ImGui's main viewport.
PanelLayout start_panel_layout();

// The strip of `extent` points along `edge` of `layout.rest`, which shrinks by it.
ScreenRect take_strip(PanelLayout& layout, PanelEdge edge, float extent);

// Begins a panel window over `strip` with the inner separator line on the side facing the
// rest. `padding` is the margin inside the panel. Always pair with `end_panel`.
void begin_panel(const char* id, const ScreenRect& strip, PanelEdge edge, float pad_x, float pad_y,
                 bool menu_bar = false);
void end_panel();

// Begins the central area: no margin, no fill, so its contents draw edge to edge.
void begin_central_panel(const char* id, const ScreenRect& rect);

// The tool column's width: 150 points for Portuguese, 172 for the longer English and
// Spanish labels.
float tool_panel_width();

inline constexpr float kSidePanelWidth = 360.0f;
inline constexpr float kMinBarHeight = 20.0f;

}  // namespace bw
