// The release notes: every version's changes in the three interface languages, newest
// first. The what's-new window shows the latest ten.
#pragma once

#include <span>
#include <string_view>

namespace bw {

struct ReleaseNote {
    std::string_view pt, en, es;
};

struct Release {
    std::string_view version;
    std::span<const ReleaseNote> notes;
};

// All releases, newest first.
std::span<const Release> release_notes();

}  // namespace bw
