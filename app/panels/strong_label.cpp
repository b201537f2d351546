/*
 * Submits the text as a normal item, which advances the cursor, then repeats it through the draw
 * list, which leaves layout alone.
 */
#include "app/panels/strong_label.h"

#include "imgui.h"

namespace bw {

void strong_label(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::TextUnformatted(begin, end);
    ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 1.0f, at.y), ImGui::GetColorU32(ImGuiCol_Text), begin, end);
}

}  // namespace bw
