// Reading "session.json": which documents were open, each recovery copy paired with the
// file the document came from. Only parses: whether an entry may be trusted (a copy inside
// the documents folder, distinct from its original) is decided where the session is restored.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/result.h"

namespace bw {

struct SessionDoc {
    std::string auto_path;                    // "auto": the recovery copy
    std::optional<std::string> original;      // "original": the file it was opened from
    bool operator==(const SessionDoc&) const = default;
};

// The documents of a session file, in file order. Fails (the text is for logs only) on
// malformed JSON, wrong types, a missing "auto", a key given twice, an entry array of the
// wrong length, nesting beyond 127 levels or anything after the root value.
Result<std::vector<SessionDoc>> read_session(std::span<const uint8_t> bytes);

}  // namespace bw
