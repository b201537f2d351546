/*
 * Draws the font combo box and its list, and hands the name under the pointer from the open list
 * to a later reader. The combo opens the list, the list builds only the rows in view, and a row
 * reports its click and its hover separately. A click writes into the caller's string and closes
 * the popup, while a hover goes into a single static slot that stays filled until it is taken.
 */
#include "app/widgets/font_picker.h"

#include <algorithm>
#include <cfloat>

#include "app/widgets/ui_images.h"
#include "app/settings/ui_text.h"
#include "core/render/font_database.h"
#include "core/render/font_preview.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr float kComboWidth = 280.0f;
constexpr float kListMaxHeight = 360.0f;
constexpr float kNameTextSize = 14.0f;
constexpr float kNameInset = 4.0f;
constexpr const char* kSeparator = "  |  ";

// What the open list published this frame; taken by the frame after the panels.
std::optional<std::string>& hovered_font_name() {
    static std::optional<std::string> name;
    return name;
}

ImU32 style_colour(ImGuiCol c) { return ImGui::GetColorU32(c); }

// One family's row; true when clicked.
bool family_row(const std::string& name, bool current, std::optional<std::string>& hovered) {
    const float width = std::max(ImGui::GetContentRegionAvail().x, kFontRowMinWidth);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    // The buttons share one label, so the family name pushed here is what gives each row its own
    // id.
    ImGui::PushID(name.c_str());
    const bool clicked = ImGui::InvisibleButton("##family", ImVec2(width, kFontRowHeight));
    ImGui::PopID();
    const bool over = ImGui::IsItemHovered();
    if (over) hovered = name;
    // The button has already been laid out and tested, so this skips only the painting, including
    // the preview lookup that could load a texture for a row out of sight.
    if (!ImGui::IsItemVisible()) return clicked;

    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 end(pos.x + width, pos.y + kFontRowHeight);
    if (current)
        draw->AddRectFilled(pos, end, style_colour(ImGuiCol_TextSelectedBg), 2.0f);
    else if (over)
        draw->AddRectFilled(pos, end, style_colour(ImGuiCol_HeaderHovered), 2.0f);
    const ImU32 text = current ? style_colour(ImGuiCol_NavHighlight) : style_colour(ImGuiCol_Text);

    ImFont* font = ImGui::GetFont();
    const std::string label = name + kSeparator;
    const float text_y = pos.y + (kFontRowHeight - kNameTextSize) / 2;
    draw->AddText(font, kNameTextSize, ImVec2(pos.x + kNameInset, text_y), text, label.c_str());
    // The measured width of name and separator gives the place where the second writing of the
    // name starts.
    const float x = pos.x + kNameInset + font->CalcTextSizeA(kNameTextSize, FLT_MAX, 0.0f, label.c_str()).x;
    const platform::Texture* preview =
        preview_font_available(name) ? ui_image(std::string(kFontPreviewScheme) + name) : nullptr;
    if (preview) {
        // The picture keeps the text's margin around the name: it starts that much earlier.
        const float w = static_cast<float>(preview->width), h = static_cast<float>(preview->height);
        const float margin = std::max(kPreviewTextSize * 0.25f, 3.0f);
        const ImVec2 p0(x - margin, pos.y + (kFontRowHeight - h) / 2);
        draw->AddImage(preview->imgui_id(), p0, ImVec2(p0.x + w, p0.y + h), ImVec2(0, 0), ImVec2(1, 1), text);
    } else {
        draw->AddText(font, kNameTextSize, ImVec2(x, text_y), text, name.c_str());
    }
    return clicked;
}

}  // namespace

bool font_menu_contents(std::string& font, std::optional<std::string>& hovered) {
    bool chosen = false;
    if (ImGui::Selectable(tr_c("Padrão do programa"), font.empty())) {
        font.clear();
        chosen = true;
    }
    // The empty text means the default entry is hovered, while an unset value means that no entry
    // is.
    if (ImGui::IsItemHovered()) hovered = std::string();
    const std::vector<std::string>& families = font_family_names();
    ImGuiListClipper clipper;
    // The step must equal what a row takes up, its button height plus the item spacing; if
    // family_row changes height, this has to follow or rows and scroll position drift apart.
    clipper.Begin(static_cast<int>(families.size()), kFontRowHeight + ImGui::GetStyle().ItemSpacing.y);
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const std::string& name = families[static_cast<size_t>(i)];
            if (family_row(name, name == font, hovered)) {
                font = name;
                chosen = true;
            }
        }
    }
    // An invisible button does not close the popup by itself as a selectable does, so a clicked
    // family row needs this call.
    if (chosen) ImGui::CloseCurrentPopup();
    return chosen;
}

bool font_combo(std::string& font) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Fonte"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kComboWidth);
    // This applies to the next window begun, the combo's popup, so it has to come before
    // BeginCombo.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, kListMaxHeight));
    const std::string shown = font.empty() ? std::string(tr("Padrão")) : font;
    bool chosen = false;
    if (ImGui::BeginCombo("##font_family", shown.c_str())) {
        std::optional<std::string> hovered;
        chosen = font_menu_contents(font, hovered);
        if (hovered) publish_hovered_font(std::move(*hovered));
        ImGui::EndCombo();
    }
    return chosen;
}

void publish_hovered_font(std::string family) { hovered_font_name() = std::move(family); }

std::optional<std::string> take_hovered_font() {
    // An optional that was moved from still holds a value, so without the reset the next call
    // would return a leftover string instead of nothing.
    std::optional<std::string> out = std::move(hovered_font_name());
    hovered_font_name().reset();
    return out;
}

}  // namespace bw
