// The process-wide font cache of canvas text: (family, bold, italic) to a font and whether
// bold or italic must be imitated because the face found lacks them. Missing families
// fall back to the built-in face. Entries are never removed; one copy of each font file's
// bytes is kept however many keys use it.
#pragma once

#include <string_view>

#include "core/render/outline_font.h"

namespace bw {

struct TextFont {
    FontHandle handle;
    bool synthetic_bold = false;
    bool synthetic_italic = false;
};

// The font for a text box's family and flags; never fails (the fallback face stands in).
// Safe from any thread.
TextFont text_font(std::string_view family, bool bold, bool italic);

}  // namespace bw
