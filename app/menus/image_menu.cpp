// The "Imagem" menu: a notebook's paper settings, the image size window and the quarter
// turns and mirrors of the whole image.
#include "app/commands/image_commands.h"
#include "app/dialogs/resize_dialog.h"
#include "app/menus/menus.h"
#include "app/settings/ui_text.h"
#include "core/base/numeric.h"
#include "imgui.h"

namespace bw {
namespace {

void paper_settings(Document& doc) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Cor do papel"));
    ImGui::SameLine();
    // The widget works on fractions from 0 to 1 and the document on bytes, so a channel of 51 goes
    // in as 0.2 and comes back as 51.
    float rgb[3] = {doc.paper[0] / 255.0f, doc.paper[1] / 255.0f, doc.paper[2] / 255.0f};
    if (ImGui::ColorEdit3("##paper", rgb, ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel)) {
        // Rounding can turn a very small drag into the bytes already stored; the comparison below
        // then leaves the document and its revision alone.
        const Rgba paper{round_to_byte(rgb[0] * 255.0f), round_to_byte(rgb[1] * 255.0f), round_to_byte(rgb[2] * 255.0f),
                         255};
        // The paper is always opaque; the same colour picked again is no change.
        if (paper != doc.paper) {
            doc.paper = paper;
            ++doc.revision;
        }
    }
    // The checkbox edits a copy, so the document and its revision change together, and only on a
    // click.
    bool paper_export = doc.paper_export;
    if (ImGui::Checkbox(tr_c("Exportar com a cor do papel"), &paper_export)) {
        doc.paper_export = paper_export;
        ++doc.revision;
    }
    // Asks about the last item drawn, so it has to stay directly after the checkbox.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", tr_c("Desligado, PNG, PSD e PDF saem transparentes onde não há desenho. O JPEG "
                                     "sempre leva o papel."));
    ImGui::Separator();
}

}  // namespace

void image_menu(AppState& app, FrameContext& fx) {
    Document& doc = app.doc;
    // Taken once before any entry: a command run from one entry does not change what the entries
    // below offer in this frame.
    const bool page = doc.width != 0 && doc.height != 0;
    // The paper block ends with its own separator, so other documents do not start the menu with a
    // stray line.
    if (doc.notebook) paper_settings(doc);
    if (ImGui::MenuItem(tr_c("Tamanho da imagem…"), nullptr, false, page)) open_resize_dialog(app);
    ImGui::Separator();
    struct Turn {
        const char* label;
        TurnKind kind;
    };
    // The table holds the untranslated labels; `tr_c` looks them up each time the menu is drawn.
    static constexpr Turn kTurns[] = {
        {"Girar 90° à direita", TurnKind::RotateRight},
        {"Girar 90° à esquerda", TurnKind::RotateLeft},
        {"Espelhar na horizontal", TurnKind::MirrorHorizontal},
        {"Espelhar na vertical", TurnKind::MirrorVertical},
    };
    for (const Turn& t : kTurns)
        if (ImGui::MenuItem(tr_c(t.label), nullptr, false, page)) turn_image(app, t.kind, fx.time);
}

}  // namespace bw
