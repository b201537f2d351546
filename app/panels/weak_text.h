// Texts in the weak style of the side panel: hints and notes below the controls, in the
// theme's disabled text colour.
#pragma once

#include <string_view>

namespace bw {

// `text` (already localised) on one line.
void weak_text(std::string_view text);

// `text` (already localised), wrapped to the width of the current window.
void weak_text_wrapped(std::string_view text);

}  // namespace bw
