// The table of every interface text: the Portuguese text, which is also the key that the
// code passes to `tr`, and its English and Spanish texts. Static data, read-only.
#pragma once

#include <span>
#include <string_view>

namespace bw {

struct UiTextRow {
    std::string_view pt, en, es;
};

// All rows, in table order; every key appears once.
std::span<const UiTextRow> ui_text_table();

}  // namespace bw
