// Starting other programs of the desktop. A program is looked for only in the absolute
// folders of PATH and started directly with its arguments, never through a shell, so no
// text handed to it can change what runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"

namespace bw::platform {

// The first executable file called `name` in the absolute folders of `path_value`; empty
// and relative entries are passed over (they would let the working folder choose).
std::optional<std::string> find_program_in(std::string_view name, std::string_view path_value);

// The same, in the PATH of this process.
std::optional<std::string> find_program(std::string_view name);

// Starts the program at `path` with `args` after its name, without waiting for it; its
// exit is collected in the background. Fails with the system's error text.
Status start_program(const std::string& path, const std::vector<std::string>& args);

// Makes a write beyond the file-size limit fail with an error (EFBIG) instead of ending the
// process with SIGXFSZ, so a save under such a limit reports its failure and nothing is lost.
void ignore_file_size_signal();

}  // namespace bw::platform
