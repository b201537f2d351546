// Putting one decoded picture into the current document as a new pixel layer on top: a
// document without a page takes the picture's size (a fresh picture without a file, no undo);
// a document with a page grows to hold it, within the page limits, as one undo step.
#pragma once

#include <string_view>

#include "app/state/app_state.h"
#include "core/base/pixel_buffer.h"

namespace bw {

// Adds the picture (straight RGBA8, at least 1 × 1; shared by the layer, not copied) named by
// the numbered-name rule from `base_name` ("Fundo" on a document without layers), selects it
// and sets the status "Imagem colada. Escolha uma ferramenta e desenhe.". A picture that would
// make the page larger than 16384 px a side or 120,000,000 px is shrunk to fit the page.
void add_image_layer(AppState& app, PixelBuffer picture, std::string_view base_name, double now);
// The same with pixels that stay shared with their other holders until the layer is edited.
void add_image_layer(AppState& app, SharedPixels picture, std::string_view base_name, double now);

}  // namespace bw
