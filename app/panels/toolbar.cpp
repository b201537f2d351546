/*
 * Draws the tool column: one row per entry of `kToolRows`, then the dot grid row and the zoom
 * field. `tool_row_frame` reserves a row, paints its background and reports click and hover; the
 * icon and label are painted afterwards so that they lie on top. A click on a tool goes through
 * `choose_tool`, which ends text editing before anything else. The current tool and the grid mode
 * live in `AppState`, and the rows take their lit state from there each frame.
 */
#include "app/panels/toolbar.h"

#include <string>

#include "app/canvas/eyedropper_tool.h"
#include "app/commands/command_conventions.h"
#include "app/widgets/option_widgets.h"
#include "app/panels/status_line.h"
#include "app/settings/theme.h"
#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr float kRowHeight = 34.0f;
constexpr float kLabelSize = 14.5f;

ImU32 im(ThemeColour c) { return IM_COL32(c.r, c.g, c.b, c.a); }

struct RowLook {
    ImVec2 min, max;
    Rgba fg;
    bool clicked;
    bool hovered;  // the caller shows the row's hover text, built only then
};

// The row's rectangle, background and click; the caller paints the icon.
RowLook tool_row_frame(const char* id, bool current, const UiPalette& p) {
    RowLook r;
    r.min = ImGui::GetCursorScreenPos();
    const float w = ImGui::GetContentRegionAvail().x;
    // ImGui does not accept a zero-sized InvisibleButton, so the width is held to at least 1 when
    // the column has no room.
    r.clicked = ImGui::InvisibleButton(id, ImVec2(w > 1 ? w : 1, kRowHeight));
    r.max = ImVec2(r.min.x + w, r.min.y + kRowHeight);
    r.hovered = ImGui::IsItemHovered();
    ImDrawList* d = ImGui::GetWindowDrawList();
    if (current)
        d->AddRectFilled(r.min, r.max, im(p.selection_fill), 8.0f);
    else if (r.hovered)
        d->AddRectFilled(r.min, r.max, im(p.hovered_fill), 8.0f);
    r.fg = current ? Rgba{255, 255, 255, 255} : Rgba{p.text.r, p.text.g, p.text.b, p.text.a};
    return r;
}

void row_label(const RowLook& r, std::string_view text) {
    ImFont* font = ImGui::GetFont();
    // The end pointer is passed explicitly because a string_view need not be null-terminated.
    const ImVec2 size = font->CalcTextSizeA(kLabelSize, 1e9f, 0.0f, text.data(), text.data() + text.size());
    const float cy = (r.min.y + r.max.y) / 2;
    ImGui::GetWindowDrawList()->AddText(font, kLabelSize, ImVec2(r.min.x + 46, cy - size.y / 2),
                                        IM_COL32(r.fg[0], r.fg[1], r.fg[2], r.fg[3]), text.data(),
                                        text.data() + text.size());
}

}  // namespace

void choose_tool(AppState& app, Tool tool) {
    // The text edit ends first: an empty box it removes takes its own undo step along, which
    // must still be the newest one.
    end_text_editing(app);
    // Choosing the selection tool while it is already current drops the selection instead, and the
    // tool stays as it is.
    if (tool == Tool::Select && app.current_tool == Tool::Select) {
        deselect_with_undo(app);
        return;
    }
    make_tool_current(app, tool);
    if (is_shape_tool(tool)) app.last_shape_tool = tool;
}

void toolbar(AppState& app, FrameContext&) {
    const UiPalette p = palette(app.prefs.night_theme);
    ImGui::Dummy(ImVec2(0, 6));
    // The rows touch, so the column holds every tool and the zoom row in a small window.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
    for (const ToolRow& row : kToolRows) {
        ImGui::PushID(static_cast<int>(row.tool));
        const RowLook r = tool_row_frame("##tool", app.current_tool == row.tool, p);
        ImGui::PopID();
        if (r.hovered) ImGui::SetTooltip("%s", tr_fmt("Atalho: {k}", {{"k", std::string(1, row.letter)}}).c_str());
        const float cy = (r.min.y + r.max.y) / 2;
        // Centres the 26.4 × 18 icon 24 from the row's left edge. For a row at (0, 100) cy is 117,
        // the icon starts at (10.8, 108) and the clip below spans 8.8 to 39.2 across and 106 to
        // 128 down, short of the label at 46.
        const PointF icon{r.min.x + 24 - 13.2f, cy - 9};
        ImDrawList* d = ImGui::GetWindowDrawList();
        d->PushClipRect(ImVec2(icon.x - 2, icon.y - 2), ImVec2(icon.x + 26.4f + 2, icon.y + 18 + 2), true);
        paint_tool_icon(d, icon, r.fg, row.tool);
        d->PopClipRect();
        row_label(r, tool_name(row.tool));
        // The row is already painted, so it lights up in the next frame.
        if (r.clicked) choose_tool(app, row.tool);
    }

    // Lit for any mode but 0, so the lit state alone does not tell the modes apart.
    const RowLook g = tool_row_frame("##dot_grid", app.grid_mode != 0, p);
    if (g.hovered)
        ImGui::SetTooltip(
            "%s", tr_c("Grade de pontos, só na tela (não é salva). Cada clique: cor do fundo, cor oposta, desligada."));
    const float cy = (g.min.y + g.max.y) / 2;
    for (float dx : {18.0f, 24.0f, 30.0f})
        for (float dy : {-6.0f, 0.0f, 6.0f})
            ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(g.min.x + dx, cy + dy), 1.3f,
                                                        IM_COL32(g.fg[0], g.fg[1], g.fg[2], g.fg[3]));
    row_label(g, tr("Grade"));
    if (g.clicked) app.grid_mode = next_grid_mode(app.grid_mode);
    // Popped before the zoom row, which gets the normal vertical spacing back.
    ImGui::PopStyleVar();

    ImGui::Dummy(ImVec2(0, 10));
    ImGui::Separator();
    zoom_control(app);
}

}  // namespace bw
