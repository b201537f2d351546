// The read-only text window of the about and what's-new texts: rich-text paragraphs in a
// scroll area, a button that copies the whole text and an OK button. Links open in the
// desktop's browser or mail program.
#pragma once

#include <string_view>
#include <vector>

#include "app/help/rich_text.h"
#include "app/settings/theme.h"

namespace bw {

struct TextWindowSizes {
    float first_w, first_h;  // the size the window opens at
    float max_w, max_h;      // the largest it can be resized to
};

// For a screen area of `screen_w` × `screen_h` points: it opens at most 560 × 640 and at
// most the screen less 40 points wide and 0.8 of it high; it grows to the screen less 40.
TextWindowSizes text_window_sizes(float screen_w, float screen_h);

// Shows the window titled `title` for this frame; its identity comes from "text_window" and
// `id`, so each text keeps its own place and size. `copy_hint` is the copy button's hover
// text. True while it stays open: false once its close button or OK was used.
bool show_text_window(std::string_view title, std::string_view id, const std::vector<RichParagraph>& paragraphs,
                      std::string_view copy_hint, ThemeColour link_colour);

}  // namespace bw
