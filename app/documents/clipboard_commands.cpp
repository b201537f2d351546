/*
 * Moves pictures and text between the document and the system clipboard. The copy commands render
 * the page, a layer or the selection into a pixel buffer, hand it to put_clipboard_image and
 * report the outcome in the status line. The paste commands first take a ClipboardPicture and
 * branch on its kind; text serves as a file path in one route and as a new text layer in the
 * other. Both menu-style pasting and the shortcut meet in paste_after_picture, so a picture ends
 * up as a layer the same way from either.
 */
#include "app/documents/clipboard_commands.h"

#include <algorithm>
#include <array>
#include <string>
#include <system_error>
#include <utility>

#include "app/commands/clipboard_image.h"
#include "app/commands/command_conventions.h"
#include "app/commands/layer_commands.h"
#include "app/documents/image_layer.h"
#include "app/documents/open_file.h"
#include "core/base/ascii.h"
#include "core/base/tr.h"
#include "core/base/utf8.h"
#include "core/model/undo_history.h"
#include "core/render/flatten.h"
#include "core/render/layer_ops.h"

namespace bw {
namespace {

bool has_page(const Document& doc) { return doc.width != 0 && doc.height != 0; }

// `done` and `refused` are untranslated keys; only the chosen one goes through tr().
void report(AppState& app, bool copied, const char* done, const char* refused, double time) {
    set_status(app, std::string(tr(copied ? done : refused)), time);
}

}  // namespace

void copy_page_image(AppState& app, double time) {
    const Document& doc = app.doc;
    if (!has_page(doc)) return;
    std::optional<PixelBuffer> page = flatten_layers(doc.layers, doc.width, doc.height);
    // A page that could not be flattened ends the command without a message.
    if (!page) return;
    report(app, put_clipboard_image(app, std::move(*page)), "Imagem copiada. Já pode colar (Ctrl+V) em outro app.",
           "Não consegui copiar para a área de transferência.", time);
}

void copy_layer_image(AppState& app, double time) {
    const Document& doc = app.doc;
    if (!doc.current_layer || !doc.find_layer(*doc.current_layer)) return;
    std::optional<PixelBuffer> alone = render_layer_alone(doc, *doc.current_layer);
    if (!alone) return;
    // Cropping to the visible pixels keeps the layer's empty surroundings out of the clipboard. A
    // layer with nothing visible has no box and gets its own message.
    const std::optional<PixelRect> box = alpha_bounds(*alone);
    if (!box) {
        set_status(app, std::string(tr("Esta camada está vazia.")), time);
        return;
    }
    report(app, put_clipboard_image(app, crop_pixels(*alone, *box)), "Camada copiada.", "Não consegui copiar a camada.",
           time);
}

// `merged` takes the selection from all layers flattened together, otherwise from the current
// layer alone. With no current layer, `image` stays empty.
void copy_selection_image(AppState& app, bool merged, double time) {
    const Document& doc = app.doc;
    if (!doc.selection) return;
    const SelectionMask& sel = *doc.selection;
    std::optional<PixelBuffer> image;
    if (merged)
        image = flatten_layers(doc.layers, doc.width, doc.height);
    else if (doc.current_layer)
        image = render_layer_alone(doc, *doc.current_layer);
    // The selection's bounds, cut to the image.
    const uint32_t x0 = image ? std::min<uint32_t>(static_cast<uint32_t>(std::max(sel.x0, 0)), image->width) : 0;
    // Capping the origin at the image's size keeps the unsigned subtractions below from wrapping
    // round.
    const uint32_t y0 = image ? std::min<uint32_t>(static_cast<uint32_t>(std::max(sel.y0, 0)), image->height) : 0;
    const uint32_t w = image ? std::min<uint32_t>(static_cast<uint32_t>(std::max(sel.x1 - sel.x0, 0)), image->width - x0) : 0;
    const uint32_t h = image ? std::min<uint32_t>(static_cast<uint32_t>(std::max(sel.y1 - sel.y0, 0)), image->height - y0) : 0;
    // Also catches a missing image, for which all four values are 0, so `*image` below is never
    // reached without one.
    if (w == 0 || h == 0) {
        set_status(app, std::string(tr("Nada para copiar.")), time);
        return;
    }
    PixelBuffer part = crop_pixels(*image, {x0, y0, x0 + w, y0 + h});
    // Only the cut-out part is scaled: the pixels outside the bounds are not copied anyway.
    for (uint32_t y = 0; y < h; ++y) {
        // Only the alpha byte changes: alpha 200 under a mask value of 128 becomes 200 * 128 / 255
        // = 100. The mask is read in image coordinates, hence the added origin.
        uint8_t* px = part.pixel(0, y);
        for (uint32_t x = 0; x < w; ++x, px += 4)
            px[3] = static_cast<uint8_t>(unsigned{px[3]} * sel.at(int64_t{x0} + x, int64_t{y0} + y) / 255);
    }
    report(app, put_clipboard_image(app, std::move(part)),
           merged ? "Seleção mesclada copiada." : "Seleção da camada copiada.", "Não consegui copiar.", time);
}

// Recognises text that is the path of a picture file, such as one copied with quotes around it:
// "/tmp/a.PNG" in quotes passes if that file exists. Text that fails any check gives nullopt, so
// ordinary text is simply not a file.
std::optional<std::filesystem::path> image_file_named_by(std::string_view text) {
    std::string_view s = trim_white_space(text);
    while (!s.empty() && s.front() == '"') s.remove_prefix(1);
    while (!s.empty() && s.back() == '"') s.remove_suffix(1);
    if (s.empty()) return std::nullopt;
    const std::filesystem::path path{std::string(s)};
    const std::string name = path.filename().string();
    if (name.empty() || name == "..") return std::nullopt;
    const size_t dot = name.rfind('.');
    // A dot in first place marks a hidden file, not an extension: ".png" is refused, while
    // "a.b.png" is judged by "png".
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    std::string ext = name.substr(dot + 1);
    // Lowercases a copy for the comparison; the returned path keeps its case, which matters on
    // case-sensitive file systems.
    for (char& c : ext) c = ascii_lower(c);
    static constexpr std::array<std::string_view, 12> kExtensions{"png", "jpg", "jpeg", "bmp", "gif", "tif",
                                                                  "tiff", "webp", "psd", "ico", "pdf", "bwnb"};
    if (std::find(kExtensions.begin(), kExtensions.end(), ext) == kExtensions.end()) return std::nullopt;
    // The path itself must be a file: a link could lead anywhere, a folder is no picture.
    std::error_code ec;
    // A status that cannot be read has a type other than regular, so errors and missing files are
    // refused here too.
    if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::regular) return std::nullopt;
    return path;
}

namespace {

// "Colar" once the clipboard's picture has been looked at.
void paste_after_picture(AppState& app, ClipboardPicture picture, double time) {
    using Kind = ClipboardPicture::Kind;
    // Only None goes on to look at the text; the other kinds finish here.
    switch (picture.kind) {
        case Kind::Unavailable:
            set_status(app, std::string(tr("Área de transferência indisponível.")), time);
            return;
        case Kind::TooBig:
            set_status(app, std::string(tr("A imagem copiada é grande demais.")), time);
            return;
        case Kind::Image:
            add_image_layer(app, std::move(*picture.image), tr("Colagem"), time);
            return;
        case Kind::None:
            break;
    }
    bool unavailable = false;
    const std::optional<std::string> text = take_clipboard_text(app, unavailable);
    if (unavailable) {
        set_status(app, std::string(tr("Área de transferência indisponível.")), time);
        return;
    }
    if (text) {
        // Text that names no picture file is not pasted on this route; it ends in the "no image"
        // message below.
        if (std::optional<std::filesystem::path> file = image_file_named_by(*text)) {
            open_file(app, *file, has_page(app.doc), time);
            return;
        }
    }
    set_status(app, std::string(tr("Não há imagem na área de transferência.")), time);
}

}  // namespace

// Unavailable, too big and absent all come back as nullopt, with no message to tell them apart.
std::optional<PixelBuffer> read_clipboard_image(AppState& app) {
    ClipboardPicture picture = take_clipboard_picture(app);
    if (picture.kind != ClipboardPicture::Kind::Image || !picture.image) return std::nullopt;
    // The first dereference opens the optional, the second reaches the buffer behind it, which is
    // copied into the result.
    return **picture.image;
}

void paste_from_clipboard(AppState& app, double time) { paste_after_picture(app, take_clipboard_picture(app), time); }

// Needs an open page and never looks at the clipboard's text, unlike paste_from_clipboard.
void new_layer_from_clipboard(AppState& app, double time) {
    if (!has_page(app.doc)) return;
    ClipboardPicture picture = take_clipboard_picture(app);
    using Kind = ClipboardPicture::Kind;
    // The test for a missing image also covers the kind None, which gets the last of the three
    // messages.
    if (picture.kind == Kind::Unavailable || picture.kind == Kind::TooBig || !picture.image) {
        const char* why = picture.kind == Kind::Unavailable ? "Área de transferência indisponível."
                          : picture.kind == Kind::TooBig    ? "A imagem copiada é grande demais."
                                                            : "Não há imagem na área de transferência.";
        set_status(app, std::string(tr(why)), time);
        return;
    }
    new_layer_above_current(app, std::move(*picture.image), tr("Colagem"), tr("Camada criada pela área de transferência."),
                            time);
}

// Reads the text first, but a picture wins when both are there. Text used from here becomes a
// layer even if it is the path of a picture file.
void paste_shortcut(AppState& app, double time) {
    bool unavailable = false;
    const std::optional<std::string> text = take_clipboard_text(app, unavailable);
    if (unavailable) {
        // An owner that did not answer for its text will not answer for a picture either:
        // one wait is enough.
        set_status(app, std::string(tr("Área de transferência indisponível.")), time);
        return;
    }
    // Blank text counts as none, so the full paste route runs instead of adding a layer with
    // nothing to see.
    if (!text || trim_white_space(*text).empty()) {
        paste_from_clipboard(app, time);
        return;
    }
    ClipboardPicture picture = take_clipboard_picture(app);
    // With usable text at hand, a picture that is too big or unavailable is passed over silently
    // and the text is pasted.
    if (picture.kind == ClipboardPicture::Kind::Image)
        paste_after_picture(app, std::move(picture), time);
    else
        paste_text_as_layer(app, *text, time);
}

void paste_text_as_layer(AppState& app, std::string_view text, double time) {
    if (!has_page(app.doc)) {
        set_status(app, std::string(tr("Abra ou crie uma imagem antes de colar texto.")), time);
        return;
    }
    end_text_editing(app);
    ShapeObject box;
    box.tool = Tool::Text;
    const float cx = static_cast<float>(app.doc.width) / 2, cy = static_cast<float>(app.doc.height) / 2;
    // Starts as a 7 × 7 box whose lower right corner is the page's centre: on 800 × 600 it runs
    // from (393, 293) to (400, 300).
    box.a = {cx - 7, cy - 7};
    box.b = {cx, cy};
    box.text = std::string(text);
    // The preset as the program ships it, not the user's saved text style.
    box.style = Styles::text_default();
    // Kept so that a refused fit can put the document's message back as it was; no layer has been
    // added at that point.
    const std::optional<std::string> message_before = app.doc.message;
    if (!fit_shape_in_notebook(app, box, time)) {
        app.doc.message = message_before;
        return;
    }
    // The new layer becomes the whole selection. `box` is moved from here and must not be used
    // afterwards.
    set_layer_selection(app.doc, {push_text_layer(app.doc, std::move(box))});
    app.current_tool = Tool::Move;
    set_status(app, std::string(tr("Texto colado como camada nova.")), time);
}

}  // namespace bw
