/*
 * Answers picture addresses from a cache that lasts for the run, asking the registered loaders in
 * turn at the first request. Loaders must be registered before an address is first asked for,
 * because its outcome, failure included, is kept.
 */
#include "app/widgets/ui_images.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/render/font_preview.h"

namespace bw {
namespace {

struct UiImages {
    std::vector<UiImageLoader> loaders;
    std::unordered_map<std::string, platform::Texture> textures;  // id 0: nothing to show
};

UiImages& images() {
    static UiImages i;
    return i;
}

}  // namespace

void register_ui_image_loader(UiImageLoader loader) {
    std::vector<UiImageLoader>& l = images().loaders;
    if (loader && std::find(l.begin(), l.end(), loader) == l.end()) l.push_back(loader);
}

const platform::Texture* ui_image(std::string_view address) {
    UiImages& i = images();
    // The empty entry goes in before loading, so a failure leaves id 0 behind and is remembered.
    auto [it, fresh] = i.textures.try_emplace(std::string(address));
    if (fresh) {
        for (UiImageLoader loader : i.loaders) {
            std::optional<PixelBuffer> picture = loader(address);
            if (!picture) continue;
            if (picture->valid() && !picture->empty())
                it->second = platform::create_texture(picture->data.data(), picture->width, picture->height,
                                                      picture->width * 4, true);
            // The first loader to answer ends the search, even if its picture was unusable.
            break;
        }
    }
    // Map nodes do not move when the table grows, so pointers handed out earlier stay valid.
    return it->second.id != 0 ? &it->second : nullptr;
}

std::optional<PixelBuffer> load_font_preview_image(std::string_view address) {
    if (!address.starts_with(kFontPreviewScheme)) return std::nullopt;
    const std::string_view family = address.substr(kFontPreviewScheme.size());
    if (family.empty()) return std::nullopt;
    return render_font_preview(family);
}

}  // namespace bw
