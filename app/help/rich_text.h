// Rich text as the help windows show it: paragraphs of runs, each run a piece of text with
// its bold and italic flags and an optional link target. The readers build it one code
// point at a time through `append_rich_char`; the windows draw it and copy it as plain text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bw {

struct RichRun {
    std::string text;  // UTF-8
    std::optional<std::string> link;
    bool bold = false;
    bool italic = false;
    bool operator==(const RichRun&) const = default;
};

// An empty paragraph is a blank line.
using RichParagraph = std::vector<RichRun>;

// Where the text being read goes: into runs, nowhere, or into the field-instruction buffer.
enum class RichDestination : uint8_t { Normal, Skip, FieldInstruction };

// The reader's style at one point of the text.
struct RichStyle {
    bool bold = false;
    bool italic = false;
    std::optional<std::string> link;
    RichDestination destination = RichDestination::Normal;
};

// Adds `c` as `style.destination` says: to the last run of the last paragraph when that run
// has the same bold, italic and link, else as a new run; dropped in Skip; appended to
// `instruction` in FieldInstruction. `paragraphs` must hold at least one paragraph.
void append_rich_char(std::vector<RichParagraph>& paragraphs, const RichStyle& style, std::string& instruction,
                      char32_t c);

// One line per paragraph, each the runs' texts joined (link targets left out), lines joined
// by a single line feed with none at the end.
std::string rich_plain_text(const std::vector<RichParagraph>& paragraphs);

}  // namespace bw
