// Pictures to and from the clipboard for the commands: the connection opened at first use, a
// picture offered as PNG that a worker encodes once, and the clipboard's picture decoded by
// our codecs within the picture limits (1..16384 a side, 120,000,000 pixels).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.h"
#include "core/base/pixel_buffer.h"

namespace bw {

// The state's clipboard, opened (the system clipboard) at the first call.
platform::Clipboard& clipboard_port(AppState& app);

// Puts the picture on the clipboard as PNG, encoded on a worker thread, and as BMP, encoded
// when first asked for; the copy's pixels are kept for pasting back. False when the
// clipboard refused it (it keeps what it held).
bool put_clipboard_image(AppState& app, PixelBuffer image);

struct ClipboardPicture {
    enum class Kind : uint8_t {
        None,         // no picture, or one that cannot be decoded
        Image,        // `image` holds it
        TooBig,       // its declared size is outside the limits; nothing was decoded
        Unavailable,  // the clipboard did not answer
    };
    Kind kind = Kind::None;
    std::optional<SharedPixels> image;  // Image, unless only the size was asked for
    uint32_t width = 0, height = 0;     // Image: the picture's size
};

// The clipboard's picture, decoded unless `size_only` (then only its size is filled in when the
// file's header gives it, and `image` stays empty). The program's own copy comes back shared.
ClipboardPicture take_clipboard_picture(AppState& app, bool size_only = false);

// True when the clipboard holds a picture within the limits, judged from its header where the
// format has one (the picture is decoded only when it has none).
bool clipboard_holds_picture(AppState& app);

// The picture a clipboard format's bytes hold: bare bitmaps (no file header) as a BMP's,
// anything else by its signature. Fails with the decoder's text.
Result<PixelBuffer> decode_clipboard_bytes(std::string_view format, std::span<const uint8_t> bytes);

// The size the bytes declare, without decoding; nothing when the header does not say.
std::optional<std::pair<uint64_t, uint64_t>> clipboard_bytes_size(std::string_view format,
                                                                   std::span<const uint8_t> bytes);

// The clipboard's text, or nothing when it holds none; `unavailable` is set when the
// clipboard did not answer.
std::optional<std::string> take_clipboard_text(AppState& app, bool& unavailable);

}  // namespace bw
