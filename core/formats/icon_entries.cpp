/*
 * Produces the PNGs that icon containers hold. icon_pngs reduces the requested sizes to distinct
 * ones, runs fit_to_square and the PNG encoder for each in parallel, then lays the results out in
 * the requested order.
 */
#include "core/formats/icon_entries.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/base/thread_pool.h"
#include "core/formats/decoded_picture.h"
#include "core/formats/png_codec.h"
#include "core/render/resample.h"

namespace bw {

PixelBuffer fit_to_square(const PixelBuffer& picture, uint32_t size) {
    const uint32_t w = picture.width, h = picture.height;
    const uint32_t longer = std::max(w, h);
    auto scaled = [&](uint32_t side) {
        // The longer side is returned exactly, without rounding. A 300 × 100 picture at size 64
        // becomes 64 × 21; at size 16 a side of 2 against 1000 rounds to 0 and is raised to 1.
        if (side == longer) return size;
        const double v = std::round(double(side) * size / longer);
        return uint32_t(std::clamp(v, 1.0, double(size)));
    };
    const uint32_t fw = scaled(w), fh = scaled(h);
    const PixelBuffer fitted = resample_image(picture, fw, fh, ResampleFilter::Lanczos3);
    PixelBuffer square(size, size);
    // Over a transparent square, source-over of a straight pixel is the pixel itself.
    const uint32_t ox = (size - fw) / 2, oy = (size - fh) / 2;
    for (uint32_t y = 0; y < fh; ++y) std::memcpy(square.pixel(ox, oy + y), fitted.pixel(0, y), size_t(fw) * 4);
    return square;
}

Result<std::vector<std::vector<uint8_t>>> icon_pngs(const PixelBuffer& picture, std::span<const uint32_t> sizes) {
    // Checked before fitting, which divides by the longer side.
    if (picture.empty() || !picture.valid()) return fail("imagem vazia");
    return catch_out_of_memory([&]() -> Result<std::vector<std::vector<uint8_t>>> {
        std::vector<uint32_t> distinct(sizes.begin(), sizes.end());
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        // Largest first, so that the longest piece starts at once.
        std::reverse(distinct.begin(), distinct.end());
        // Sized beforehand, so each task writes only its own slot.
        std::vector<std::optional<Result<std::vector<uint8_t>>>> encoded(distinct.size());
        parallel_for(distinct.size(),
                     [&](size_t i) { encoded[i] = encode_png_export(fit_to_square(picture, distinct[i])); });
        std::vector<std::vector<uint8_t>> out;
        out.reserve(sizes.size());
        for (uint32_t s : sizes) {
            const size_t i = size_t(std::find(distinct.begin(), distinct.end(), s) - distinct.begin());
            if (!*encoded[i]) return fail(encoded[i]->error());
            // Copied, not moved, since a size may be requested again.
            out.push_back(encoded[i]->value());
        }
        return out;
    });
}

}  // namespace bw
