#include "app/documents/image_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/documents/autosave.h"
#include "core/base/numeric.h"
#include "core/base/tr.h"
#include "core/formats/decoded_picture.h"
#include "core/model/replace_layers.h"
#include "core/model/undo_history.h"
#include "core/render/layer_ops.h"
#include "core/render/resample.h"

namespace bw {
namespace {

// The picture's size once shrunk to fit inside the page, keeping its aspect ratio; both
// scale factors are taken in single precision, as the shrink rule is defined.
std::pair<uint32_t, uint32_t> fitted_size(uint32_t pw, uint32_t ph, uint32_t page_w, uint32_t page_h) {
    const float sx = static_cast<float>(std::min(pw, page_w)) / static_cast<float>(pw);
    const float sy = static_cast<float>(std::min(ph, page_h)) / static_cast<float>(ph);
    const float s = std::min(sx, sy);
    auto side = [s](uint32_t v) {
        const float scaled = static_cast<float>(v) * s;
        const uint32_t n = sat_cast<uint32_t>(std::trunc(scaled));
        return std::max<uint32_t>(n, 1);
    };
    return {side(pw), side(ph)};
}

}  // namespace

void add_image_layer(AppState& app, PixelBuffer picture, std::string_view base_name, double now) {
    add_image_layer(app, SharedPixels(std::move(picture)), base_name, now);
}

void add_image_layer(AppState& app, SharedPixels picture, std::string_view base_name, double now) {
    Document& doc = app.doc;
    const bool had_page = doc.width != 0 && doc.height != 0;
    if (had_page) {
        const uint64_t w = std::max(doc.width, picture->width), h = std::max(doc.height, picture->height);
        if (w > kPictureMaxSide || h > kPictureMaxSide || w * h > kPictureMaxArea) {
            const auto [fw, fh] = fitted_size(picture->width, picture->height, doc.width, doc.height);
            picture = SharedPixels(resample_image(*picture, fw, fh, ResampleFilter::Bilinear));
        }
        push_undo_snapshot(doc);
        doc.width = std::max(doc.width, picture->width);
        doc.height = std::max(doc.height, picture->height);
        if (doc.selection && (doc.selection->width != doc.width || doc.selection->height != doc.height))
            doc.selection.reset();
    } else {
        // The picture is the page: no size check, its decoder's limits bound it; and no undo
        // step, so Undo cannot take the picture away again.
        replace_layers(doc, {}, picture->width, picture->height);
    }

    Layer layer;
    layer.name = doc.layers.empty() ? std::string(tr("Fundo")) : next_layer_name(doc.layers, base_name);
    layer.visible = true;
    layer.opacity = 1.0f;
    layer.id = doc.new_layer_id();
    PixelContent content;
    content.pixels = std::move(picture);
    layer.content = std::move(content);
    const LayerId id = layer.id;
    doc.layers.push_back(std::move(layer));
    set_layer_selection(doc, {id});

    if (!had_page) {
        app.fit_view = true;
        app.doc_path.reset();
        if (has_autosave_copy(app.autosave)) {
            forget_autosave_copy(app, app.autosave);
            write_session(app);
        }
    }
    set_status(app, std::string(tr("Imagem colada. Escolha uma ferramenta e desenhe.")), now);
}

}  // namespace bw
