// The contents of the about and what's-new windows: the about document of the interface
// language with the version filled in, and the latest releases of the release notes.
#pragma once

#include <string_view>
#include <vector>

#include "app/help/rich_text.h"
#include "app/settings/localisation.h"

namespace bw {

// The embedded RTF about document of `lang`.
std::string_view about_document(Language lang);

// In the first run (paragraph order, then run order) whose text holds ": x.x.x", every
// ": x.x.x" becomes ": " and `version`; later runs are left alone. Nothing without one.
void fill_in_version(std::vector<RichParagraph>& paragraphs, std::string_view version);

// The about document of `lang`, read, with the program's version filled in.
std::vector<RichParagraph> about_paragraphs(Language lang);

// "Brushwright " and the version, then for each of the ten latest releases a blank line,
// its version in bold and one "•  " line per note in `lang`.
std::vector<RichParagraph> whats_new_paragraphs(Language lang);

}  // namespace bw
