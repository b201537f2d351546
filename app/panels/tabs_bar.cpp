/*
 * Builds the labels of the open documents, lays them out in rows and turns clicks into requests.
 * `tab_rows` decides the wrapping for both the height and the drawing, so the two agree only when
 * given the same labels and the same width. While drawing, `tabs_bar` merely notes what was
 * clicked; `apply_tab_requests` acts after the loop, so the documents do not change while their
 * tabs are still being submitted.
 */
#include "app/panels/tabs_bar.h"

#include <algorithm>

#include "app/documents/document_tabs.h"
#include "app/documents/document_actions.h"
#include "app/settings/theme.h"
#include "app/settings/ui_text.h"
#include "app/state/unsaved_work.h"
#include "app/widgets/verbatim_selectable.h"
#include "core/formats/file_names.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr float kTabGap = 8.0f;
constexpr const char* kCloseGlyph = "×";

std::string tab_title(const std::optional<std::filesystem::path>& path, bool unsaved) {
    std::string title = path ? file_name_text(*path) : std::string();
    // Covers both a document without a path and a path that yields no name.
    if (title.empty()) title = tr("Sem título");
    if (unsaved) title += " •";
    return title;
}

// Widths of one tab: its label and its close button with the spacing between them.
float tab_width(const std::string& title) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The false measures a "##" in a file name as ordinary text; by default ImGui would stop there
    // and the tab would come out too narrow.
    return ImGui::CalcTextSize(title.c_str(), nullptr, false).x + style.ItemSpacing.x + ImGui::CalcTextSize(kCloseGlyph).x +
           style.FramePadding.x * 2;
}

// The row each tab goes on when rows are at most `width` wide (a tab wider than that gets
// a row of its own).
std::vector<int> tab_rows(const std::vector<TabLabel>& tabs, float width) {
    std::vector<int> rows;
    int row = 0;
    float x = 0;
    for (const TabLabel& t : tabs) {
        const float w = tab_width(t.title);
        // The x > 0 test keeps an overwide first tab from leaving an empty row. With width 300 and
        // tabs of 150, 100 and 80, x goes 158, then 266; 266 + 80 exceeds 300, so the third starts
        // row 1.
        if (x > 0 && x + w > width) {
            ++row;
            x = 0;
        }
        rows.push_back(row);
        x += w + kTabGap;
    }
    return rows;
}

}  // namespace

std::vector<TabLabel> tab_labels(const AppState& app) {
    std::vector<TabLabel> out;
    for (size_t i = 0; i < app.docs.size(); ++i) {
        if (i == app.current_doc)
            out.push_back({tab_title(app.doc_path, current_has_unsaved_work(app)), true});
        else if (app.docs[i])
            out.push_back({tab_title(app.docs[i]->doc_path, record_has_unsaved_work(*app.docs[i])), false});
    }
    return out;
}

float tabs_bar_height(const std::vector<TabLabel>& tabs, float width) {
    const std::vector<int> rows = tab_rows(tabs, width);
    // Rows count from 0, and an empty strip still gets the height of one.
    const int count = rows.empty() ? 1 : rows.back() + 1;
    return static_cast<float>(count) * ImGui::GetFrameHeightWithSpacing() + 4.0f;
}

void apply_tab_requests(AppState& app, const TabRequests& requests, FrameContext& fx) {
    if (requests.switch_to) switch_document_tab(app, *requests.switch_to);
    if (requests.close) {
        switch_document_tab(app, *requests.close);
        request_document_action(app, DocumentAction{DocumentAction::Kind::CloseImage, {}}, fx);
    }
}

void tabs_bar(AppState& app, FrameContext& fx, const std::vector<TabLabel>& tabs) {
    const std::vector<int> rows = tab_rows(tabs, ImGui::GetContentRegionAvail().x);
    TabRequests requests;
    for (size_t i = 0; i < tabs.size(); ++i) {
        // Each tab repeats the same "##tab" and "×" names, so the index keeps their IDs apart.
        ImGui::PushID(static_cast<int>(i));
        if (i > 0 && rows[i] == rows[i - 1]) ImGui::SameLine(0.0f, kTabGap);
        const bool accent = tabs[i].current && app.prefs.night_theme;
        if (accent)
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(kNightAccent.r, kNightAccent.g, kNightAccent.b, 255));
        if (verbatim_selectable("##tab", tabs[i].title, tabs[i].current, false)) requests.switch_to = i;
        if (accent) ImGui::PopStyleColor();
        ImGui::SameLine();
        if (ImGui::SmallButton(kCloseGlyph)) requests.close = i;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tr_c("Fechar"));
        ImGui::PopID();
    }
    apply_tab_requests(app, requests, fx);
}

}  // namespace bw
