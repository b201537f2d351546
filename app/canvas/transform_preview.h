// How a layer under an open transform is shown before anything is written into it: a shape
// layer by a transformed copy that the texture step renders, a pixel layer by its existing
// picture (or the pixels it kept from before its last transform) stretched and turned by
// the graphics device, never resampled per frame.
#pragma once

#include <optional>

#include "app/state/canvas_state.h"
#include "app/state/canvas_textures.h"

namespace bw {

// The shape of `layer` as the transform would leave it; nothing for a pixel layer.
std::optional<ShapeObject> transform_preview_shape(const LayerTransform& t, const Layer& layer);

// Where a pixel layer's picture goes while the transform is open: the layer's own picture
// fills the rectangle turned by the angle; the kept source pixels (`use_source`) are placed
// about the rectangle's centre at their own size scaled as the rectangle was, turned by the
// transform's angle plus their own.
LayerRect transform_preview_place(const LayerTransform& t, bool use_source);

}  // namespace bw
