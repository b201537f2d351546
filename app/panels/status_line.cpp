/*
 * Draws the status text, the size and zoom readout and the zoom field. The readout and the field
 * both derive from `app.view_zoom`, and the field changes it through `set_zoom_keep_centre`, which
 * moves the pan along with it.
 */
#include "app/panels/status_line.h"

#include <algorithm>

#include "app/settings/theme.h"
#include "app/settings/ui_text.h"
#include "core/base/numeric.h"
#include "imgui.h"

namespace bw {

std::string idle_hint() {
    const std::string c(kCommandKeyName);
    return c + "+V colar · " + c + "+C copiar · " + c + "+L copiar camada · " + c + "+S salvar · " + c +
           "+Z desfazer · Alt+roda zoom · Ajuda > Atalhos";
}

std::string size_zoom_text(uint32_t width, uint32_t height, float zoom) {
    // An empty result stands for a document without a page; `status_bar` then draws no readout.
    if (width == 0 || height == 0) return {};
    const int64_t percent = round_sat<int64_t>(static_cast<double>(zoom) * 100.0);
    return std::to_string(width) + " × " + std::to_string(height) + "   " + std::to_string(percent) + "%";
}

void status_bar(AppState& app, const FrameContext& fx) {
    // The idle hint is built once per run: it does not depend on the language.
    static const std::string hint = idle_hint();
    const std::string& text = status_visible(app, fx.time) ? app.status_text : hint;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());

    const std::string readout = size_zoom_text(app.doc.width, app.doc.height, app.view_zoom);
    if (readout.empty()) return;
    const float w = ImGui::CalcTextSize(readout.c_str()).x;
    const float right = ImGui::GetWindowContentRegionMax().x;
    // Right-aligns the readout: a right edge of 800 and a width of 120 start it at 680. In a
    // window narrower than the readout, it starts at the left of the line instead.
    ImGui::SameLine(std::max(right - w, ImGui::GetCursorPosX()));
    if (app.prefs.night_theme) {
        const ThemeColour a = kNightAccent;
        ImGui::TextColored(ImVec4(a.r / 255.0f, a.g / 255.0f, a.b / 255.0f, 1.0f), "%s", readout.c_str());
    } else {
        ImGui::TextUnformatted(readout.c_str());
    }
}

void zoom_control(AppState& app) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Zoom"));
    ImGui::SameLine();
    // Counts the pushed colours so that the pop below matches in both themes; popping 0 does
    // nothing.
    int pushed = 0;
    if (app.prefs.night_theme) {
        const ThemeColour a = kNightAccent;
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(a.r / 255.0f, a.g / 255.0f, a.b / 255.0f, 1.0f));
        pushed = 1;
    }
    const bool no_page = app.doc.width == 0 || app.doc.height == 0;
    // A local copy, rebuilt from the zoom in each frame; it reaches the view only through the call
    // at the end.
    double percent = static_cast<double>(app.view_zoom) * 100.0;
    const double lo = 1.0, hi = 3200.0;
    ImGui::BeginDisabled(no_page);
    ImGui::SetNextItemWidth(-1.0f);
    const bool changed = ImGui::DragScalar("##zoom", ImGuiDataType_Double, &percent, 1.0f, &lo, &hi, "%.0f%%",
                                           ImGuiSliderFlags_AlwaysClamp);
    ImGui::EndDisabled();
    ImGui::PopStyleColor(pushed);
    if (changed && !no_page) set_zoom_keep_centre(app, static_cast<float>(percent / 100.0));
}

void set_zoom_keep_centre(AppState& app, float zoom) {
    const float m = std::clamp(zoom, 0.02f, 32.0f);
    const ScreenRect& r = app.canvas_rect;
    if (r.width() > 0 && r.height() > 0 && app.view_zoom > 0) {
        const float cx = r.width() / 2, cy = r.height() / 2;
        // Uses the clamped zoom and the old `view_zoom`, which is why the new zoom is stored only
        // afterwards. The image point at the canvas centre stays there: with a width of 800, pan
        // 100 and zoom 1 to 2, the pan becomes 400 - 2 * 300 = -200, and point 300 is still at
        // 400. With an empty canvas or a zoom of 0, the pan is left alone.
        const float k = m / app.view_zoom;
        app.view_pan.x = cx - k * (cx - app.view_pan.x);
        app.view_pan.y = cy - k * (cy - app.view_pan.y);
    }
    app.view_zoom = m;
    app.fit_view = false;
}

}  // namespace bw
