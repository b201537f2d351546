/*
 * Draws the side panel section for an open layer transform and turns its edits into a new
 * rectangle and angle. In each frame the size rows hand back a pixel request, which is applied
 * about the rectangle's centre once the table is closed, while the angle field and the
 * quarter-turn buttons write the angle directly. Percentages are measured against the size the
 * transform started with, so repeated edits do not compound.
 */
#include "app/panels/transform_dialog.h"

#include <algorithm>
#include <cmath>

#include "app/panels/strong_label.h"
#include "app/settings/ui_text.h"
#include "core/render/image_rotation.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr float kNoZero = 0.001f;  // sides below this count as this, so ratios stay finite
constexpr float kAngleSpeed = 0.5f;  // degrees per point dragged

// One row of the size grid: the side in pixels and in percent; a request when either changed.
std::optional<float> size_row(const char* label, const char* id, float side, float start_side) {
    std::optional<float> request;
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    // Both rows use the ids ##px and ##percent; the pushed id keeps ImGui from treating them as
    // the same fields.
    ImGui::PushID(id);
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(-FLT_MIN);
    float px = side;
    if (ImGui::DragFloat("##px", &px, 1.0f, 1.0f, kMaxTransformSidePx, "%.0f px", ImGuiSliderFlags_AlwaysClamp))
        request = px;
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(-FLT_MIN);
    // The caller passes a start_side of at least 1, so the division is defined: 150 px of a
    // starting 200 shows as 75 %.
    float percent = side / start_side * 100.0f;
    if (ImGui::DragFloat("##percent", &percent, 0.5f, kMinTransformPercent, kMaxTransformPercent, "%.1f %%",
                         ImGuiSliderFlags_AlwaysClamp))
        request = transform_percent_to_px(start_side, percent);
    ImGui::PopID();
    return request;
}

void quarter_turn_buttons(LayerTransform& t) {
    if (ImGui::Button("-90°")) t.angle = quarter_turn(t.angle, false);
    ImGui::SameLine();
    if (ImGui::Button("+90°")) t.angle = quarter_turn(t.angle, true);
}

// Apply, and Cancel beside it when it fits on the line.
void transform_buttons(AppState& app) {
    const bool apply = ImGui::Button(tr_c("Aplicar  (Enter)"));
    const char* cancel_label = tr_c("Cancelar  (Esc)");
    const ImGuiStyle& style = ImGui::GetStyle();
    // A button is as wide as its text plus the padding on both sides. This is worked out ahead
    // because SameLine has to come before Cancel is drawn.
    const float cancel_width = ImGui::CalcTextSize(cancel_label).x + style.FramePadding.x * 2;
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    // The last item is still Apply here, so this is its right edge plus the gap and Cancel's
    // width, all in screen coordinates.
    if (ImGui::GetItemRectMax().x + style.ItemSpacing.x + cancel_width <= right) ImGui::SameLine();
    const bool cancel = ImGui::Button(cancel_label);
    if (apply)
        app.transform_request = TransformRequest::Apply;
    else if (cancel)
        app.transform_request = TransformRequest::Cancel;
}

}  // namespace

PointF transform_start_size(const LayerTransform& t) {
    return {std::max(t.initial.width(), 1.0f), std::max(t.initial.height(), 1.0f)};
}

// 25 % of a starting 400 gives 100 px. A tiny result such as 0.1 % of 400 = 0.4 px passes through
// here and is raised to 1 by resize_transform_rect.
float transform_percent_to_px(float start_side, float percent) { return start_side * percent / 100.0f; }

// A 200 x 100 rectangle at the origin with a requested width of 300 and the ratio kept becomes 300
// x 150 about the centre (100, 50), that is (-50, -25, 250, 125).
RectF resize_transform_rect(const RectF& rect, bool keep_ratio, const TransformSizeRequest& request) {
    if (!request.width && !request.height) return rect;
    const float w = std::max(rect.width(), kNoZero), h = std::max(rect.height(), kNoZero);
    float nw, nh;
    if (request.width) {
        nw = *request.width;
        nh = keep_ratio ? h * nw / w : h;
    } else {
        nh = *request.height;
        nw = keep_ratio ? w * nh / h : w;
    }
    const float half_w = std::max(nw, 1.0f) / 2, half_h = std::max(nh, 1.0f) / 2;
    const float cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    return RectF{cx - half_w, cy - half_h, cx + half_w, cy + half_h};
}

// Turning 0 back gives -90, which normalize_angle brings round to 270.
float quarter_turn(float angle, bool clockwise) { return normalize_angle(angle + (clockwise ? 90.0f : -90.0f)); }

void transform_dialog(AppState& app) {
    if (!app.layer_transform) return;
    LayerTransform& t = *app.layer_transform;
    strong_label(tr("Transformar camada"));
    ImGui::Dummy(ImVec2(0, 4));

    const PointF start = transform_start_size(t);
    TransformSizeRequest request;
    if (ImGui::BeginTable("transform_size_rows", 3)) {
        ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("px", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn("percent", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        request.width = size_row(tr_c("Largura"), "width", t.rect.width(), start.x);
        request.height = size_row(tr_c("Altura"), "height", t.rect.height(), start.y);
        if (t.rotation_allowed) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(tr_c("Girar"));
            ImGui::TableNextColumn();
            ImGui::SetNextItemWidth(-FLT_MIN);
            // The field edits a normalised copy, and the transform's angle is written only on a
            // change, so merely showing it alters nothing.
            float angle = normalize_angle(t.angle);
            if (ImGui::DragFloat("##angle", &angle, kAngleSpeed, 0.0f, 359.0f, "%.1f°", ImGuiSliderFlags_AlwaysClamp))
                t.angle = normalize_angle(angle);
            ImGui::TableNextColumn();
            quarter_turn_buttons(t);
        }
        ImGui::EndTable();
    }
    // Runs after both rows are drawn, so width and height were shown from the same rectangle.
    t.rect = resize_transform_rect(t.rect, t.keep_ratio, request);

    ImGui::Checkbox(tr_c("Manter proporção"), &t.keep_ratio);
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The translated text goes through %s so that a percent sign in it is not read as a format.
    ImGui::TextWrapped("%s", tr_c("Shift: inverte a proporção (ou gira de 15 em 15°)  ·  Alt: a partir do centro"));
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0, 6));
    transform_buttons(app);
}

}  // namespace bw
