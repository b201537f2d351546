/*
 * Decodes and re-encodes one code point at a time, so valid text comes back unchanged.
 */
#include "core/base/utf8_lossy.h"

#include "core/base/utf8.h"

namespace bw {

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) append_utf8(out, next_code_point(bytes, at));
    return out;
}

}  // namespace bw
