// A label in the strong text style of the side panel's headings. The interface font has one
// weight, so the text is drawn a second time one pixel to the right.
#pragma once

#include <string_view>

namespace bw {

// Shows `text` (already localised) as a heading line of the current window.
void strong_label(std::string_view text);

}  // namespace bw
