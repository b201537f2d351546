// The canvas's records of what it has uploaded: per layer its tiled texture with the
// content key it was made from, the shape preview, and — apart from any texture — each
// layer's rectangle on the page, which commands read (the layer under a point, the start
// of a transform) without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/platform/texture.h"
#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/render/vector_path.h"

namespace bw {

struct TextPictureSource;  // layer_textures.cpp

// A layer's place on the page: its rectangle in page pixels and its turn in degrees about
// the rectangle's centre.
struct LayerRect {
    RectF rect;
    float angle = 0;
    bool operator==(const LayerRect&) const = default;
};

// One tile of a layer's picture: it draws the layer pixels [x0, x1) × [y0, y1); its texture
// holds them with a one-pixel apron of the neighbours (so smooth sampling shows no seams),
// starting at (ax, ay). A tile that was wholly transparent when uploaded has no texture.
struct TextureTile {
    platform::Texture tex;
    uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t ax = 0, ay = 0;
};

// A layer's uploaded picture, premultiplied, and what it was made from.
struct LayerTextureEntry {
    std::vector<TextureTile> tiles;  // row-major
    uint32_t width = 0, height = 0;  // the picture's size in pixels
    bool object = false;             // rendered from a shape (else the layer's own pixels)
    uint64_t serial = 0;             // pixel layers: the buffer's serial
    uint64_t shape_key = 0;          // shape layers: the shape's fingerprint and the page size
    std::optional<LayerRect> place;  // none for a shape that draws nothing
    // What changed since the page's composite last took it: a rectangle of the picture, or
    // the whole of it (new pixels, a move, a new rendering).
    std::optional<DirtyRect> changed_rect;
    bool changed_whole = true;
    // Text layers: the box and its layout the picture was made from, so that typing redraws
    // only the rows of the lines it changed.
    std::shared_ptr<const TextPictureSource> text;
};

struct LayerTextureCache {
    std::unordered_map<LayerId, LayerTextureEntry> entries;
    // The pixels the layer under an open transform kept from before its last transform,
    // uploaded while the transform is open (serial 0: none).
    LayerTextureEntry transform_source;
    std::vector<uint8_t> scratch;  // rows being premultiplied for an upload
};

// The canvas's picture of the page composed at the view's scale into one picture of the
// canvas's size, drawn again from there while nothing changes; a stroke recomposes only the
// part of it that its rectangle covers. `key` holds what a change anywhere would alter: the
// view, background, grid and each layer's id, visibility and opacity.
struct PageComposite {
    platform::RenderTarget target;
    uint64_t key = 0;
};

// The shape being dragged out, drawn over the page.
struct PreviewTexture {
    platform::Texture tex;
    RectF rect;
};

}  // namespace bw
