// Where a writer that streams its file sends the bytes: in file order, a piece at a time.
// A sink that fails stops the writer, which returns the sink's error unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "core/base/result.h"

namespace bw {

using ByteSink = std::function<Status(std::span<const uint8_t>)>;

}  // namespace bw
