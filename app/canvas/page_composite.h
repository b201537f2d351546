// The canvas's picture of the page: the background, an image's checkerboard and edge, the
// dot grid (under a notebook's layers, over an image's) and the layers. It is composed once
// into an offscreen picture of the canvas's size and drawn from there while nothing changes;
// when a stroke changes a rectangle of one layer, only the part of the picture over that
// rectangle is composed again. A stroke therefore costs the same however many layers the
// page has. Without offscreen pictures everything is drawn straight to the window.
#pragma once

#include <optional>

#include "app/state/app_state.h"
#include "app/canvas/canvas_view.h"
#include "app/canvas/layer_textures.h"

struct ImDrawList;

namespace bw {

// The canvas's background: a notebook's paper, else the theme's dark grey or night blue.
Rgba canvas_background(const AppState& app);

// True when the page needs an edge: an image whose bottom layer's top-left pixel is opaque
// enough and within 12 of the background on every channel.
bool page_needs_edge(const AppState& app);

// Draws the page's picture into `draw`, filling `area`.
void draw_page_picture(AppState& app, ImDrawList* draw, const CanvasView& view, const ScreenRect& area,
                       const TextureBackend& gpu);

// The window rectangle a change of `rect` (the layer picture's pixels) can touch, grown for
// smooth sampling and cut to `area`; nothing when it misses the area.
std::optional<ScreenRect> changed_screen_rect(const LayerTextureEntry& entry, const DirtyRect& rect,
                                              const CanvasView& view, const ScreenRect& area);

// Releases the offscreen picture.
void release_page_composite(AppState& app, const TextureBackend& gpu);

}  // namespace bw
