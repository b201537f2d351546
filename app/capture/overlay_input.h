// What the region and colour overlays make of their window's events in one frame: the
// drag that chooses an area, the click that picks a colour, and the cancels (Escape, a
// close request). Kept apart from the drawing so it runs headless.
#pragma once

#include <optional>
#include <vector>

#include "app/capture/capture_flow.h"
#include "app/platform/overlay_window.h"

namespace bw {

// Runs the frame's events through the region drag. `picker_mode` and `drag_start` carry
// the drag between frames; `pointer` is the current point C after the events (updated).
OverlayResult region_overlay_input(const RectF& panel, ScreenPicker& picker,
                                   const std::vector<platform::OverlayEvent>& events, std::optional<PointF>& pointer);

// Runs the frame's events through the colour pick: a primary release over an image pixel
// picks that pixel's colour.
OverlayResult colour_overlay_input(const RectF& panel, const ScreenPicker& picker,
                                   const std::vector<platform::OverlayEvent>& events, std::optional<PointF>& pointer);

// Packs a pixel of the image as R in the lowest byte, then G, B, A.
uint32_t packed_pixel(const RgbaImage& image, uint32_t x, uint32_t y);

}  // namespace bw
