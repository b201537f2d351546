/*
 * Lets the toolkit size and hit-test an entry under a separate id, then paints the text over it
 * unparsed.
 */
#include "app/widgets/verbatim_selectable.h"

#include "imgui.h"
#include "imgui_internal.h"  // the span flag that menu entries use

namespace bw {

bool verbatim_selectable(const char* id, std::string_view text, bool selected, bool span) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::CalcTextSize(begin, end, /*hide_text_after_double_hash=*/false);
    // The toolkit draws any visible part of the id, so it should start with "##".
    const bool clicked = ImGui::Selectable(id, selected, span ? ImGuiSelectableFlags_SpanAvailWidth : 0, size);
    ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), begin, end);
    return clicked;
}

}  // namespace bw
