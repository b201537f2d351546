// Keeps the canvas's layer textures up to date with the document, once a frame before the
// canvas is drawn, and draws them. A layer's picture is cut into tiles, so a page larger
// than the graphics device's texture limit still shows in full. While a stroke paints, only
// the document's dirty rectangle is uploaded again; a whole layer is uploaded only when its
// content was replaced. Each tile also keeps area-averaged copies at 1/2, 1/4 … 1/64 of its
// size, so a thin stroke zoomed out reads as a faint line instead of broken dots; a change
// updates only the blocks of those copies over its rectangle. The layers' page rectangles (`layer_rects`) are kept with them, and
// `object_at` reads those without any texture.
//
// Writers of layer pixels keep to one rule: pixels changed in place are reported with
// `Document::mark_dirty`; a buffer replaced by a copy gets a new serial by itself.
#pragma once

#include <cstdint>
#include <optional>

#include "app/state/app_state.h"
#include "app/canvas/canvas_view.h"

struct ImDrawList;

namespace bw {
struct TextBoxMeasure;  // core/render/text_box.h
}

namespace bw {

// Tile side in pixels (a little less where the device's limit is lower). Small enough that a
// stroke reaching an empty tile creates it within a frame.
inline constexpr uint32_t kTextureTile = 1024;

// What the cache uploads through: the window's OpenGL context, or a stand-in in tests.
struct TextureBackend {
    platform::Texture (*create)(const uint8_t* rgba, uint32_t width, uint32_t height, uint32_t stride, bool smooth,
                                bool repeat);
    void (*update)(const platform::Texture& tex, const uint8_t* rgba, uint32_t stride, uint32_t x, uint32_t y,
                   uint32_t w, uint32_t h);
    void (*release)(platform::Texture& tex);
    uint32_t max_size = 0;
    // Textures with smaller copies for drawing zoomed out; none (null) draws the layers from
    // their own pixels alone.
    platform::Texture (*create_mipmapped)(const uint8_t* rgba, uint32_t width, uint32_t height, uint32_t stride,
                                          uint32_t levels) = nullptr;
    void (*update_level)(const platform::Texture& tex, uint32_t level, const uint8_t* rgba, uint32_t stride,
                         uint32_t x, uint32_t y, uint32_t w, uint32_t h) = nullptr;
    // Offscreen pictures; none (null) draws every layer straight to the window.
    platform::RenderTarget (*create_target)(uint32_t width, uint32_t height) = nullptr;
    void (*release_target)(platform::RenderTarget& target) = nullptr;
    void (*render_target)(const platform::RenderTarget& target, ImDrawList& list, float origin_x, float origin_y,
                          float x0, float y0, float x1, float y1) = nullptr;
};

// How many smaller copies a layer tile keeps: down to 1/64, a little below the smallest zoom.
inline constexpr uint32_t kTileLevels = 6;

// The window's context.
TextureBackend gl_texture_backend();

// Brings the cache and `layer_rects` up to date: entries of layers that are gone are
// released, changed layers uploaded (only the dirty rectangle where that is enough), and the
// document's dirty region is cleared. A shape layer under an open transform is rendered as
// the transform would leave it, and the pixels a transformed pixel layer kept are uploaded
// for as long as the transform is open. Then the shape being dragged out is rendered into
// `preview_texture`.
void refresh_layer_textures(AppState& app, const TextureBackend& gpu);

// Releases every texture of the canvas (another document becomes current).
void clear_layer_textures(AppState& app, const TextureBackend& gpu);

// Draws one layer's tiles that meet `clip`, faded by `opacity` (0..1). Call between the
// premultiplied-blend marks.
void draw_layer_texture(ImDrawList* draw, const LayerTextureEntry& entry, const CanvasView& view, float opacity,
                        const ScreenRect& clip);
// The same, with the picture stretched into `place` instead of the entry's own.
void draw_layer_texture(ImDrawList* draw, const LayerTextureEntry& entry, const LayerRect& place, const CanvasView& view,
                        float opacity, const ScreenRect& clip);

// The layout a text layer's picture was made from, when that picture shows exactly `box`'s
// text in its style; null otherwise, and the box is to be laid out anew.
const TextBoxMeasure* text_picture_measure(const AppState& app, LayerId layer, const ShapeObject& box);

// The layer under a page point: first among the visible selected layers, then among all
// visible layers, from the top down, by their rectangles (edges included). Layers without a
// rectangle are never found.
std::optional<LayerId> object_at(const AppState& app, PointF point);

}  // namespace bw
