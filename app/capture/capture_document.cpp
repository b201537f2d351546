/*
 * Puts captures into the document: one function adds the image as a layer and reports what the
 * interface has to follow up, the other grows the page. Both take the undo snapshot before their
 * first change to the document, so undoing returns to the state before it.
 */
#include "app/capture/capture_document.h"

#include <algorithm>

#include "core/base/tr.h"
#include "core/model/undo_history.h"

namespace bw {

// Gaps are filled: with "Janela (1)" and "Janela (3)" present, the answer is "Janela (2)".
std::string capture_layer_name(const Document& doc, std::string_view base) {
    for (uint64_t n = 1;; ++n) {
        std::string name = std::string(base) + " (" + std::to_string(n) + ")";
        const bool taken =
            std::any_of(doc.layers.begin(), doc.layers.end(), [&](const Layer& l) { return l.name == name; });
        if (!taken) return name;
    }
}

CaptureAdded add_capture_to_document(Document& doc, RgbaImage image, std::string_view base_name) {
    push_undo_snapshot(doc);
    CaptureAdded out;
    const uint32_t w = image.width, h = image.height;
    Layer layer;
    layer.id = doc.new_layer_id();
    layer.name = capture_layer_name(doc, base_name);
    out.new_image = doc.width == 0 || doc.height == 0;
    // One side of 0 is enough to count as empty. The name was chosen before the old layers are
    // dropped here, so it still avoids theirs.
    if (out.new_image) {
        doc.layers.clear();
        doc.selected_layers.clear();
        doc.width = w;
        doc.height = h;
    }
    PixelContent content;
    content.pixels = SharedPixels(std::move(image));
    layer.content = std::move(content);
    // Copied because the layer is moved into the list before the status text needs its name.
    const std::string name = layer.name;
    doc.layers.push_back(std::move(layer));
    doc.current_layer = doc.layers.back().id;
    doc.layer_added = true;
    const std::string size = std::to_string(w) + "×" + std::to_string(h);
    if (out.new_image) {
        out.status = tr_fmt("Captura {w}×{h} aberta como nova imagem.", {{"w", std::to_string(w)}, {"h", std::to_string(h)}});
    } else {
        out.status = tr_fmt("{name} ({w}×{h}) adicionada como camada.",
                            {{"name", name}, {"w", std::to_string(w)}, {"h", std::to_string(h)}});
        // Either side is enough: a capture of 1000 × 400 on a page of 800 × 600 asks.
        if (w > doc.width || h > doc.height) out.size_prompt = CaptureSizePrompt{w, h, true, false};
    }
    return out;
}

std::optional<std::string> enlarge_page_for_capture(Document& doc, uint32_t capture_width, uint32_t capture_height) {
    // Returning before the snapshot keeps a call that changes nothing from leaving an undo step.
    if (doc.width >= capture_width && doc.height >= capture_height) return std::nullopt;
    push_undo_snapshot(doc);
    // The page grows to the right and down; layers keep their positions.
    doc.width = std::max(doc.width, capture_width);
    doc.height = std::max(doc.height, capture_height);
    doc.size_changed = true;
    return tr_fmt("Imagem aumentada para {w}×{h}.", {{"w", std::to_string(doc.width)}, {"h", std::to_string(doc.height)}});
}

}  // namespace bw
