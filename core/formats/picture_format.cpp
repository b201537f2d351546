/*
 * Compares leading bytes with fixed signatures and, separately, extensions with fixed names;
 * neither function calls the other, so the caller decides which answer counts.
 */
#include "core/formats/picture_format.h"

#include <cstring>
#include <string>

namespace bw {
namespace {

bool starts_with(std::span<const uint8_t> b, const char* sig, size_t n, size_t at = 0) {
    // The size test comes first, so memcmp does not read past short or empty input. The length is
    // passed in because some signatures contain zero bytes.
    return b.size() >= at + n && std::memcmp(b.data() + at, sig, n) == 0;
}

}  // namespace

PictureFormat picture_format_from_signature(std::span<const uint8_t> b) {
    if (b.size() > 16) b = b.first(16);
    if (starts_with(b, "\x89PNG\r\n\x1a\n", 8)) return PictureFormat::Png;
    if (starts_with(b, "\xFF\xD8\xFF", 3)) return PictureFormat::Jpeg;
    if (starts_with(b, "GIF87a", 6) || starts_with(b, "GIF89a", 6)) return PictureFormat::Gif;
    // RIFF also holds other kinds of file, so the form type at byte 8, after the four-byte size,
    // has to match too.
    if (starts_with(b, "RIFF", 4) && starts_with(b, "WEBP", 4, 8)) return PictureFormat::Webp;
    if (starts_with(b, "II*\0", 4) || starts_with(b, "MM\0*", 4)) return PictureFormat::Tiff;
    if (starts_with(b, "BM", 2)) return PictureFormat::Bmp;
    // Icon directory: reserved 0, type 1 (icon), at least one entry.
    if (starts_with(b, "\0\0\1\0", 4) && b.size() >= 6 && (b[4] | b[5]) != 0) return PictureFormat::Ico;
    return PictureFormat::Unknown;
}

PictureFormat picture_format_from_extension(std::string_view ext) {
    std::string e(ext);
    // Only A to Z are changed, by hand, so the result does not depend on the locale.
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (e == "png") return PictureFormat::Png;
    if (e == "jpg" || e == "jpeg") return PictureFormat::Jpeg;
    if (e == "gif") return PictureFormat::Gif;
    if (e == "webp") return PictureFormat::Webp;
    if (e == "tif" || e == "tiff") return PictureFormat::Tiff;
    if (e == "bmp") return PictureFormat::Bmp;
    if (e == "ico") return PictureFormat::Ico;
    return PictureFormat::Unknown;
}

}  // namespace bw
