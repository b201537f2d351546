// The system clipboard, text and images, with one owner for both: on X11 GTK serves and reads
// the CLIPBOARD selection on its own thread, and the interface thread waits for an answer
// only up to a time limit of ours. Decoding and encoding pictures is left to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bw::platform {

enum class ClipboardStatus : uint8_t {
    Ok,
    Empty,        // nothing of the asked kind (no owner, or the owner offers no such format)
    Unavailable,  // no clipboard at all, or the owner did not answer in time
};

// The PNG file of an offered picture, made by a worker; empty bytes when encoding failed.
using PngBytes = std::shared_future<std::vector<uint8_t>>;

// The BMP file of an offered picture, made when a requester first asks for it (on the
// clipboard's thread); empty bytes when encoding failed.
using BmpMaker = std::function<std::vector<uint8_t>()>;

struct ClipboardImageData {
    ClipboardStatus status = ClipboardStatus::Empty;
    std::string format;          // the format read: "image/png", "image/bmp", …
    std::vector<uint8_t> bytes;  // as the owner sent them (a file, or a bare bitmap for BMP)
    // Non-zero when the clipboard still holds this program's own offer of that id: then
    // nothing was transferred and `own_png` is that offer's PNG.
    uint64_t own_offer = 0;
    PngBytes own_png;
};

struct ClipboardTextData {
    ClipboardStatus status = ClipboardStatus::Empty;
    std::string text;  // UTF-8
};

// The formats a picture is read in, best first.
inline constexpr const char* kClipboardImageFormats[] = {
    "image/png",  "image/bmp", "image/x-bmp", "image/x-MS-bmp", "image/x-win-bitmap", "image/tiff",
    "image/webp", "image/jpeg", "image/gif",  "image/x-icon",   "image/vnd.microsoft.icon",
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The clipboard's picture in the first of `kClipboardImageFormats` that it offers.
    virtual ClipboardImageData read_image() = 0;
    // The clipboard's text; Empty when it holds none.
    virtual ClipboardTextData read_text() = 0;
    // Takes the clipboard with an offer of "image/png", whose bytes `png` will hold (a request
    // that comes before they are ready waits for them), and of "image/bmp", made by `bmp` at
    // the first request for it. The offer's id (never 0), or 0 when the clipboard refused.
    virtual uint64_t offer_image(PngBytes png, BmpMaker bmp) = 0;
    // Takes the clipboard with `text` in the usual text formats; false when refused.
    virtual bool offer_text(std::string text) = 0;
};

// The process's clipboard; the first call starts the GTK thread. Without a display every
// read is Unavailable and every offer refused.
std::shared_ptr<Clipboard> system_clipboard();

// The system clipboard's text, or an empty text when it holds none or cannot be read. Dear
// ImGui's text fields and the help windows use these.
std::string clipboard_text();

// Puts `text` on the system clipboard; false when the clipboard refused it.
bool set_clipboard_text(std::string_view text);

}  // namespace bw::platform
