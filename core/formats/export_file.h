// Writing a file the user asked for (Save and every export) without ever leaving a half-
// written target: the bytes go to a new temporary file beside the target, created exclusively
// so that nothing already there (a file, a planted link) is written through or removed; every
// write and the close are checked, the data is flushed to the device, and only then is the
// temporary file renamed over the target.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "core/base/result.h"

namespace bw {

// Hands the file's bytes on, in order, a piece at a time; a failure stops the writing.
using ExportSink = std::function<Status(std::span<const uint8_t>)>;

// The temporary name beside `target`: ".brushwright-tmp-" and the target's file name.
std::filesystem::path export_temp_path(const std::filesystem::path& target);

// Creates the temporary file (".brushwright-tmp-<name>", or with a number after "tmp" when
// that name holds a link, a folder or another running save's file), lets `produce` write into it, flushes it and renames it over `target`.
// A target that this process may not write is refused. On any failure (of `produce`, of the
// system, of the rename) the temporary file is removed and the target keeps its content; the
// error is `produce`'s text or the system's. `produce` is not called when the file cannot be
// created. A regular file left under one of the temporary names by a save that was killed
// (no running save holds it locked) is removed, before the name is taken and after the
// rename; a link there is never followed nor removed.
Status write_export_file(const std::filesystem::path& target, const std::function<Status(const ExportSink&)>& produce);

// The same for bytes already in memory.
Status write_export_file(const std::filesystem::path& target, std::span<const uint8_t> bytes);

}  // namespace bw
