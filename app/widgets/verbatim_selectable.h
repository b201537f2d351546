// A selectable entry whose text is shown exactly as given. Dear ImGui reads "##" in a label
// as the start of a hidden id, so a file name or path holding it would be cut short; these
// texts come from the file system and are shown whole.
#pragma once

#include <string_view>

namespace bw {

// A selectable entry (a menu entry inside a menu) showing `text` whole, highlighted while
// `selected`, taking clicks across the available width with `span`; its id is `id` within
// the current id scope. True in the frame it is clicked.
bool verbatim_selectable(const char* id, std::string_view text, bool selected, bool span);

}  // namespace bw
