// The autosave copy of one document: where it lives, what it holds, and the background job
// in flight. The autosave step of the frame owns the behaviour; this is only the record,
// which travels with its document between the working copy and the tabs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace bw {

struct AutosaveState {
    std::optional<uint64_t> saved_fingerprint;  // of the content the copy file holds
    bool job_pending = false;
    uint64_t pending_fingerprint = 0;
    // The ends of the job and result channels join here when the save worker is started.
    std::optional<std::filesystem::path> copy_path;
    std::optional<std::string> last_error;
    double last_attempt = -std::numeric_limits<double>::infinity();  // frame time
};

}  // namespace bw
