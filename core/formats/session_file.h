// Reading and writing "session.json": which documents were open, each recovery copy paired
// with the file the document came from. A path is stored as text ("auto", "original"); one
// whose bytes are not valid UTF-8 also under "auto_bytes" / "original_bytes", every byte
// outside printable ASCII and '%' written "%XX", so that it is found again. Only parses: whether an entry may be trusted (a copy inside
// the documents folder, distinct from its original) is decided where the session is restored.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/result.h"

namespace bw {

// The paths are the system's bytes, not display text.
struct SessionDoc {
    std::string auto_path;                    // "auto": the recovery copy
    std::optional<std::string> original;      // "original": the file it was opened from
    bool operator==(const SessionDoc&) const = default;
};

// The documents of a session file, in file order. Fails (the text is for logs only) on
// malformed JSON, wrong types, a missing "auto", a key given twice, an entry array of the
// wrong length, nesting beyond 127 levels or anything after the root value.
// A byte form that cannot be decoded is ignored (the text stands).
Result<std::vector<SessionDoc>> read_session(std::span<const uint8_t> bytes);

// The file's text: { "docs": [ { "auto": …, "original": … or null } … ] }, two-space indent.
std::string session_json(const std::vector<SessionDoc>& docs);

}  // namespace bw
