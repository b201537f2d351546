#include "core/model/notebook_growth.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/base/tr.h"

namespace bw {
namespace {

using Wide = __int128;  // rectangles come from pointer positions; any int64 must not overflow

// 512 px of room plus the overshoot rounded up to a multiple of 32 (x0 = -1 and -32 give 544).
Wide lead_growth(int64_t v0) {
    if (v0 >= 0) return 0;
    const Wide need = Wide(543) - v0;
    return need - need % 32;
}

int32_t shifted(int32_t v, Wide d) {
    const Wide r = Wide(v) + d;
    return static_cast<int32_t>(std::clamp<Wide>(r, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

Error refuse(Document& doc, const char* text) {
    std::string msg(tr(text));
    set_document_status(doc, msg);
    return fail(std::move(msg));
}

}  // namespace

Result<GrowShift> grow_notebook_canvas(Document& doc, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (!doc.notebook) return GrowShift{};
    const Wide dx = lead_growth(x0), dy = lead_growth(y0);
    const Wide w = doc.width, h = doc.height;
    const Wide new_w = std::max(Wide(x1) + dx + 512, w + dx);
    const Wide new_h = std::max(Wide(y1) + dy + 512, h + dy);
    if (dx == 0 && dy == 0 && new_w == w && new_h == h) return GrowShift{};

    // A page that was opened larger than the limits keeps its size: only growth past both
    // the limit and the current size is refused, so strokes near its edges still start.
    if (new_w > std::max<Wide>(kNotebookMaxSide, w) || new_h > std::max<Wide>(kNotebookMaxSide, h))
        return refuse(doc, "O Caderno não pode crescer mais: limite de 16.384 px por lado.");
    const Wide pixels = std::max<Wide>(new_w, 1) * std::max<Wide>(new_h, 1);
    if (pixels > std::max<Wide>(kNotebookMaxPixels, w * h))
        return refuse(doc, "O Caderno não pode crescer mais: limite de memória (100 MB).");

    if (dx != 0 || dy != 0) {
        for (Layer& layer : doc.layers) {
            if (PixelContent* px = layer.pixels()) {
                px->x = shifted(px->x, dx);
                px->y = shifted(px->y, dy);
            } else if (ShapeObject* shape = layer.shape()) {
                shape->a.x += static_cast<float>(dx);
                shape->a.y += static_cast<float>(dy);
                shape->b.x += static_cast<float>(dx);
                shape->b.y += static_cast<float>(dy);
            }
        }
    }
    const bool resized = new_w != w || new_h != h;
    doc.width = static_cast<uint32_t>(new_w);
    doc.height = static_cast<uint32_t>(new_h);
    doc.pending_shift_x += static_cast<int64_t>(dx);
    doc.pending_shift_y += static_cast<int64_t>(dy);
    doc.origin_x += static_cast<int64_t>(dx);
    doc.origin_y += static_cast<int64_t>(dy);
    if (resized && doc.selection && (doc.selection->width != doc.width || doc.selection->height != doc.height))
        doc.selection.reset();
    return GrowShift{static_cast<int64_t>(dx), static_cast<int64_t>(dy)};
}

}  // namespace bw
