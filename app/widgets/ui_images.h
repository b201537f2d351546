// Pictures the panels show by address, such as the font list's previews ("bw-preview:" and
// a family name). Loaders registered at start-up answer the addresses they know; each
// picture becomes a texture on first use and is kept for the run, as the toolkit keeps its
// own fonts. Interface thread only.
#pragma once

#include <optional>
#include <string_view>

#include "app/platform/texture.h"
#include "core/base/pixel_buffer.h"

namespace bw {

// A loader: the picture (straight alpha) for an address it knows, else nothing.
using UiImageLoader = std::optional<PixelBuffer> (*)(std::string_view address);

// Adds a loader; asked after those registered before it. Registering one twice adds nothing.
void register_ui_image_loader(UiImageLoader loader);

// The texture of the address, loaded on first use; null when no loader answers or no
// texture could be made. A failed address is not tried again.
const platform::Texture* ui_image(std::string_view address);

// The loader of "bw-preview:" addresses: the rest of the address is a font family, whose
// name the picture shows written in it (render_font_preview); nothing for other addresses,
// an empty family or one that cannot be previewed.
std::optional<PixelBuffer> load_font_preview_image(std::string_view address);

inline constexpr std::string_view kFontPreviewScheme = "bw-preview:";

}  // namespace bw
