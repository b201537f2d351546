#include "app/documents/new_document.h"

#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "app/commands/clipboard_image.h"
#include "app/dialogs/new_image_dialog.h"
#include "app/documents/autosave.h"
#include "app/documents/document_tabs.h"
#include "app/documents/prompt_keys.h"
#include "core/base/tr.h"
#include "core/model/replace_layers.h"
#include "core/render/gradient.h"
#include "core/render/layer_ops.h"

namespace bw {
namespace {

PixelBuffer background(const NewImageDialogState& s) {
    if (s.transparent) return PixelBuffer(s.width, s.height);
    if (s.gradient)
        return render_gradient(s.width, s.height, s.colour_1, s.colour_2, s.gradient_angle, s.gradient_mid / 100.0f);
    PixelBuffer p(s.width, s.height);
    for (size_t i = 0; i < p.pixel_count(); ++i) std::memcpy(p.data.data() + i * 4, s.colour_1.data(), 4);
    return p;
}

// What every new document shares: no file yet, no autosave copy of an earlier one, no layer
// selected, the view fitted, and unsaved until saved the first time.
void finish_new_document(AppState& app) {
    app.doc_path.reset();
    if (has_autosave_copy(app.autosave)) {
        forget_autosave_copy(app, app.autosave);
        write_session(app);
    }
    set_layer_selection(app.doc, {});
    app.fit_view = true;
    app.baseline_revision = std::numeric_limits<uint64_t>::max();
}

}  // namespace

NewImageDialogState new_image_dialog_start(const Config& prefs, std::optional<std::pair<uint32_t, uint32_t>> clipboard_size) {
    NewImageDialogState s;
    if (clipboard_size) {
        s.size_preset = -1;
        s.width = clipboard_size->first;
        s.height = clipboard_size->second;
        s.clipboard_size = clipboard_size;
    } else {
        choose_size_preset(s, 0);
    }
    s.colour_1 = prefs.grad_c1;
    s.colour_2 = prefs.grad_c2;
    s.gradient_angle = prefs.grad_angle;
    s.gradient_mid = prefs.grad_mid;
    return s;
}

void open_new_image_dialog(AppState& app) {
    std::optional<std::pair<uint32_t, uint32_t>> size;
    const ClipboardPicture picture = take_clipboard_picture(app, true);
    if (picture.kind == ClipboardPicture::Kind::Image) size = std::pair{picture.width, picture.height};
    app.new_image_dialog = new_image_dialog_start(app.prefs, size);
}

void new_image_dialog_keys(AppState& app, FrameContext& fx) {
    // While a size is typed into a field, Enter takes the number and Esc drops the edit.
    if (!app.new_image_dialog || fx.text_field_focused) return;
    if (const std::optional<bool> key = prompt_key_answer(fx)) app.new_image_dialog->key_answer = key;
}

void new_image_dialog_step(AppState& app, double time) {
    if (!app.new_image_dialog) return;
    NewImageDialogState& s = *app.new_image_dialog;
    NewImageAnswer answer = new_image_window(s);
    if (s.key_answer) {
        (*s.key_answer ? answer.create : answer.cancel) = true;
        s.key_answer.reset();
    }
    // Kept whatever the outcome: colours tried in the dialog are there the next time.
    app.prefs.grad_c1 = s.colour_1;
    app.prefs.grad_c2 = s.colour_2;
    app.prefs.grad_angle = s.gradient_angle;
    app.prefs.grad_mid = s.gradient_mid;
    if (answer.create) {
        const NewImageDialogState choice = std::move(s);
        app.new_image_dialog.reset();
        create_new_document(app, choice, time);
    } else if (answer.cancel) {
        app.new_image_dialog.reset();
    }
}

void create_new_document(AppState& app, const NewImageDialogState& choice, double time) {
    new_document_tab(app);
    Document& doc = app.doc;
    if (choice.notebook) {
        // The page starts at one pixel and grows with what is written on it.
        replace_layers(doc, {}, 1, 1);
        doc.notebook = true;
        doc.paper_export = true;
        doc.paper = kPaperColours[std::min<size_t>(choice.paper_index, kPaperColours.size() - 1)].colour;
        doc.paper[3] = 255;
        app.grid_mode = 1;
        finish_new_document(app);
        app.current_tool = Tool::Pen;
        set_status(app, std::string(tr("Caderno criado. Escreva onde quiser: a tela cresce junto.")), time);
        return;
    }
    Layer layer;
    layer.name = std::string(tr("Fundo"));
    layer.id = doc.new_layer_id();
    layer.content = PixelContent{SharedPixels(background(choice)), std::nullopt, std::nullopt, 0, 0};
    std::vector<Layer> layers;
    layers.push_back(std::move(layer));
    replace_layers(doc, std::move(layers), choice.width, choice.height);
    finish_new_document(app);
    app.current_tool = Tool::Move;
    set_status(app,
               tr_fmt("Nova imagem {w}×{h} criada.",
                      {{"w", std::to_string(choice.width)}, {"h", std::to_string(choice.height)}}),
               time);
}

}  // namespace bw
