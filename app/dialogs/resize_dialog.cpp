/*
 * Runs the image size window over `app.resize_dialog`, whose presence keeps it open.
 * `open_resize_dialog` fills that record, `resize_dialog_step` draws the window over it, and
 * `resize_dialog_actions` resets it on Apply or Cancel. The pixel and percent fields do not write
 * the state: they return a proposal, which `propose_resize_side` rounds, limits and carries over
 * to the other side. The old size is read from the document in each frame, so percents and ratio
 * follow the page as it stands.
 */
#include "app/dialogs/resize_dialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/commands/image_commands.h"
#include "app/dialogs/dialog_window.h"
#include "app/settings/ui_text.h"
#include "core/base/numeric.h"
#include "imgui.h"

namespace bw {
namespace {

struct FilterEntry {
    ResizeFilter filter;
    const char* name;   // Portuguese; Bilinear and Lanczos read the same everywhere
    // When false, `filter_name` shows the name as it stands, without a lookup.
    bool translated;
    const char* help;
};

// In the order the combo lists them.
constexpr std::array<FilterEntry, 5> kFilters{{
    {ResizeFilter::Auto, "Automático", true, "Lanczos ao reduzir (nítido), bicúbico ao ampliar (sem halos)."},
    {ResizeFilter::Bicubic, "Bicúbico", true, "Suave e levemente nítido. A boa escolha para ampliar."},
    {ResizeFilter::Lanczos, "Lanczos", false,
     "O mais nítido para reduzir. Ao ampliar, pode criar halos claros nas bordas."},
    {ResizeFilter::Bilinear, "Bilinear", false, "Mistura simples dos vizinhos: macio e rápido, perde nitidez."},
    {ResizeFilter::Nearest, "Vizinho mais próximo", true,
     "Copia o pixel mais próximo: bordas duras. Ideal para pixel art; ao ampliar fica quadriculado."},
}};

// A filter missing from the table falls back to the first entry, the automatic one, so callers
// always get a reference into the static table.
const FilterEntry& entry_of(ResizeFilter f) {
    for (const FilterEntry& e : kFilters)
        if (e.filter == f) return e;
    return kFilters[0];
}

const char* filter_name(const FilterEntry& e) { return e.translated ? tr_c(e.name) : e.name; }

// Turns a proposed side into a storable one: 2.5 becomes 3, 0.4 becomes 1, and a non-finite value
// counts as 0 and so ends at 1. The limits are compared as doubles before the cast, since
// converting a double outside the range of `uint32_t` is undefined.
uint32_t limit_side(double v) {
    v = round_half_away(finite_or(v, 0.0));
    if (v < 1) return 1;
    return v > kMaxResizeSide ? kMaxResizeSide : static_cast<uint32_t>(v);
}

// One row of the size grid: the side in pixels and in percent of the old side. A change
// of either field is the side's proposal for this frame.
std::optional<double> size_row(const char* label, const char* id, uint32_t value, uint32_t old) {
    std::optional<double> proposal;
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c(label));
    ImGui::TableNextColumn();
    // Both rows use the same field labels; the row's id keeps the width's fields apart from the
    // height's.
    ImGui::PushID(id);
    int px = static_cast<int>(value);
    // A tiny negative width stretches the field to the column's right edge.
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (ImGui::DragInt("##px", &px, 1.0f, 1, static_cast<int>(kMaxResizeSide), "%d px", ImGuiSliderFlags_AlwaysClamp))
        proposal = px;
    ImGui::TableNextColumn();
    // Derived in each frame and not stored: 960 of an old 1920 shows 50.0 %. `old` is the divisor,
    // so it must be at least 1.
    float pct = static_cast<float>(static_cast<double>(value) / old * 100.0);
    ImGui::SetNextItemWidth(-FLT_MIN);
    // The field comes before `!proposal` in the test so that it is drawn in every frame; a pixel
    // change in the same frame wins over it.
    if (ImGui::DragFloat("##pct", &pct, 0.5f, 0.1f, 5000.0f, "%.1f %%", ImGuiSliderFlags_AlwaysClamp) && !proposal)
        proposal = static_cast<double>(old) * pct / 100.0;
    ImGui::PopID();
    return proposal;
}

}  // namespace

void open_resize_dialog(AppState& app) {
    ResizeDialogState s;
    // An empty page counts as 1×1, as it does in the step, which keeps the divisions by the old
    // sides defined.
    s.width = std::max<uint32_t>(app.doc.width, 1);
    s.height = std::max<uint32_t>(app.doc.height, 1);
    app.resize_dialog = s;
}

void propose_resize_side(ResizeDialogState& s, bool width_side, double value, uint32_t old_w, uint32_t old_h) {
    const uint32_t v = limit_side(value);
    if (width_side) {
        s.width = v;
        // Starts from the limited `v`, so the ratio follows what was stored: on a 1920×1080 page a
        // width of 1000 gives 562.5, stored as 563. The ratio gives way at a limit: on a 100×10000
        // page a width of 400 asks for 40000 and gets 16384.
        if (s.keep_ratio) s.height = limit_side(static_cast<double>(v) * old_h / old_w);
    } else {
        s.height = v;
        if (s.keep_ratio) s.width = limit_side(static_cast<double>(v) * old_w / old_h);
    }
}

bool resize_can_apply(const ResizeDialogState& s, uint32_t old_w, uint32_t old_h) {
    return resize_size_allowed(s.width, s.height) && (s.width != old_w || s.height != old_h);
}

ResizeWindowResult resize_window(ResizeDialogState& s, uint32_t old_w, uint32_t old_h) {
    ResizeWindowResult r;
    ImGui::TextUnformatted(
        tr_fmt("Tamanho atual: {ow} × {oh} px", {{"ow", std::to_string(old_w)}, {"oh", std::to_string(old_h)}}).c_str());
    ImGui::Dummy(ImVec2(0, 4));
    // Collected while the table is drawn and applied after it, so that a new width does not alter
    // the height row halfway through the frame.
    std::optional<double> width_proposal, height_proposal;
    if (ImGui::BeginTable("resize_size_grid", 3, ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableSetupColumn("##label");
        ImGui::TableSetupColumn("##px", ImGuiTableColumnFlags_WidthFixed, 110.0f);
        ImGui::TableSetupColumn("##pct", ImGuiTableColumnFlags_WidthFixed, 90.0f);
        width_proposal = size_row("Largura", "w", s.width, old_w);
        height_proposal = size_row("Altura", "h", s.height, old_h);
        ImGui::EndTable();
    }
    // Drawn before the proposals are applied, so a change of the tick counts for a proposal of the
    // same frame. Ticking it alone moves neither side.
    ImGui::Checkbox(tr_c("Manter proporção"), &s.keep_ratio);
    if (width_proposal)
        propose_resize_side(s, true, *width_proposal, old_w, old_h);
    else if (height_proposal)
        propose_resize_side(s, false, *height_proposal, old_w, old_h);

    ImGui::Dummy(ImVec2(0, 4));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Algoritmo"));
    ImGui::SameLine();
    const FilterEntry& current = entry_of(s.filter);
    ImGui::SetNextItemWidth(200.0f);
    if (ImGui::BeginCombo("##rs_filter", filter_name(current))) {
        for (const FilterEntry& e : kFilters)
            if (ImGui::Selectable(filter_name(e), e.filter == s.filter)) s.filter = e.filter;
        ImGui::EndCombo();
    }
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 360.0f);
    // Looked up again because the combo may have just changed the filter; `current` still refers
    // to the entry from before.
    ImGui::TextUnformatted(tr_c(entry_of(s.filter).help));
    ImGui::PopTextWrapPos();

    // Proposals already hold each side to its limit, so after one it is the pixel total that can
    // fail: 16000×10000 is 160 million.
    if (!resize_size_allowed(s.width, s.height))
        ImGui::TextColored(ImVec4(230 / 255.0f, 120 / 255.0f, 60 / 255.0f, 1.0f), "%s",
                           tr_fmt("Limite: {side} px por lado e {mp} milhões de pixels.",
                                  {{"side", std::to_string(kMaxResizeSide)}, {"mp", "120"}})
                               .c_str());
    ImGui::Dummy(ImVec2(0, 6));
    r.apply = dialog_button(tr_c("Aplicar"), resize_can_apply(s, old_w, old_h));
    ImGui::SameLine();
    r.cancel = ImGui::Button(tr_c("Cancelar"));
    return r;
}

void resize_dialog_step(AppState& app, FrameContext& fx) {
    if (!app.resize_dialog) return;
    const uint32_t old_w = std::max<uint32_t>(app.doc.width, 1), old_h = std::max<uint32_t>(app.doc.height, 1);
    ResizeWindowResult r;
    // Without an `open` flag there is no close button, so Apply and Cancel are the window's ways
    // out. `r` stays all false if the contents are not drawn, and the actions then do nothing.
    if (begin_dialog_window("Tamanho da imagem", "resize_dialog")) r = resize_window(*app.resize_dialog, old_w, old_h);
    end_dialog_window();
    resize_dialog_actions(app, r, fx.time);
}

void resize_dialog_actions(AppState& app, const ResizeWindowResult& r, double time) {
    if (!app.resize_dialog) return;
    if (r.apply) {
        // Copied first because the reset destroys the record; the dialog is already gone from the
        // state when the resize runs.
        const ResizeDialogState s = *app.resize_dialog;
        app.resize_dialog.reset();
        apply_image_resize(app, s.width, s.height, s.filter, time);
    } else if (r.cancel) {
        app.resize_dialog.reset();
    }
}

}  // namespace bw
