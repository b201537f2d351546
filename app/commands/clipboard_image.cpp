/*
 * Carries pictures and text between the application state and the system clipboard. A copy is
 * shared between the state, a PNG worker thread and a BMP maker that runs on request, and the
 * offer's id tells later reads whether the clipboard still holds that copy. A read goes from cheap
 * to costly: the kept pixels, then the size in the header, then a full decode. Sizes are judged as
 * early as they are known, so that an oversized picture is refused before its pixels are decoded.
 */
#include "app/commands/clipboard_image.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>
#include <utility>

#include "core/formats/bmp_codec.h"
#include "core/formats/decoded_picture.h"
#include "core/formats/picture_decode.h"
#include "core/formats/picture_size.h"
#include "core/formats/png_encoder.h"

namespace bw {
namespace {

bool is_bmp_format(std::string_view format) {
    return format == "image/bmp" || format == "image/x-bmp" || format == "image/x-MS-bmp" ||
           format == "image/x-win-bitmap";
}

// A bitmap handed over without its 14-byte file header, as some owners do.
bool is_bare_bitmap(std::string_view format, std::span<const uint8_t> bytes) {
    // Fewer than two bytes also count as bare, so the signature test never reads past the end.
    return is_bmp_format(format) && !(bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M');
}

std::string_view extension_of(std::string_view format) {
    if (format == "image/png") return "png";
    if (is_bmp_format(format)) return "bmp";
    if (format == "image/tiff") return "tif";
    if (format == "image/webp") return "webp";
    if (format == "image/jpeg") return "jpg";
    if (format == "image/gif") return "gif";
    if (format == "image/x-icon" || format == "image/vnd.microsoft.icon") return "ico";
    return "";
}

// The PNG of the picture, made once on a thread of its own (the encoder splits the rows over
// the pool from there), so that the copy returns before the encoding ends.
platform::PngBytes encode_in_worker(SharedPixels image) {
    // The thread is detached and outlives this call, so it owns a share of both the promise and
    // the pixels.
    auto promise = std::make_shared<std::promise<std::vector<uint8_t>>>();
    platform::PngBytes png = promise->get_future().share();
    std::thread([image = std::move(image), promise] {
        Result<std::vector<uint8_t>> bytes =
            catch_out_of_memory([&] { return encode_png(view_of(*image), kPngFastLevel); });
        // A failed encoding still sets a value, an empty vector. Without it, a reader waiting on
        // the future would get a broken_promise exception.
        promise->set_value(bytes ? std::move(*bytes) : std::vector<uint8_t>());
    }).detach();
    return png;
}

// An accepted size leaves the kind at None; the caller sets Image itself once it has the picture
// or its size.
ClipboardPicture judged(uint64_t w, uint64_t h) {
    ClipboardPicture out;
    if (!check_picture_size(w, h)) out.kind = ClipboardPicture::Kind::TooBig;
    return out;
}

}  // namespace

platform::Clipboard& clipboard_port(AppState& app) {
    if (!app.clipboard.port) app.clipboard.port = platform::system_clipboard();
    return *app.clipboard.port;
}

bool put_clipboard_image(AppState& app, PixelBuffer image) {
    SharedPixels shared(std::move(image));
    // The BMP is only made for a reader that asks for it: most take the PNG.
    auto bmp = [image = shared] {
        Result<std::vector<uint8_t>> bytes = catch_out_of_memory([&] { return encode_bmp(*image); });
        return bytes ? std::move(*bytes) : std::vector<uint8_t>();
    };
    const uint64_t id = clipboard_port(app).offer_image(encode_in_worker(shared), std::move(bmp));
    // The record of our own copy changes only after the clipboard accepts the offer, so a refusal
    // leaves the earlier copy's id and pixels in place. The PNG worker is already running by then
    // and finishes either way.
    if (id == 0) return false;
    app.clipboard.own_offer = id;
    app.clipboard.own_image = std::move(shared);
    return true;
}

std::optional<std::pair<uint64_t, uint64_t>> clipboard_bytes_size(std::string_view format,
                                                                   std::span<const uint8_t> bytes) {
    std::optional<PictureSize> size;
    if (is_bare_bitmap(format, bytes)) {
        // The size fields sit at the same place behind a file header: lend the first bytes one.
        std::vector<uint8_t> head(14, 0);
        head[0] = 'B';
        head[1] = 'M';
        // At most 40 bytes follow the borrowed header, so the size is read without copying the
        // whole picture; shorter input is copied as far as it goes.
        head.insert(head.end(), bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 40));
        size = read_picture_size(head);
    } else {
        size = read_picture_size(bytes);
    }
    if (!size) return std::nullopt;
    return std::pair{size->width, size->height};
}

Result<PixelBuffer> decode_clipboard_bytes(std::string_view format, std::span<const uint8_t> bytes) {
    if (is_bare_bitmap(format, bytes)) {
        Result<DecodedPicture> dib = decode_dib(bytes, std::nullopt, false);
        if (!dib) return std::move(dib).take_error();
        return std::move(dib->pixels);
    }
    return decode_picture(bytes, extension_of(format));
}

ClipboardPicture take_clipboard_picture(AppState& app, bool size_only) {
    using Kind = ClipboardPicture::Kind;
    platform::ClipboardImageData data = clipboard_port(app).read_image();
    // Returns before the kept pixels are touched: no answer says nothing about who owns the
    // clipboard, so our copy must survive it.
    if (data.status == platform::ClipboardStatus::Unavailable) return {Kind::Unavailable, {}, 0, 0};
    ClipboardConnection& conn = app.clipboard;
    // Once something else is on the clipboard, our kept pixels can no longer be pasted and their
    // share is released. This comes before the status test, so it also happens when there is no
    // picture to read.
    if (data.own_offer == 0 || data.own_offer != conn.own_offer) conn.own_image.reset();
    if (data.status != platform::ClipboardStatus::Ok) return {};

    // Our own copy comes back without any transfer or decoding, and the result shares the kept
    // pixels.
    if (data.own_offer != 0 && data.own_offer == conn.own_offer && conn.own_image) {
        const PixelBuffer& own = **conn.own_image;
        ClipboardPicture out = judged(own.width, own.height);
        if (out.kind == Kind::TooBig) return out;
        out.kind = Kind::Image;
        out.width = own.width;
        out.height = own.height;
        if (!size_only) out.image = *conn.own_image;
        return out;
    }
    if (data.own_offer != 0) {
        // Our own copy whose pixels are no longer kept: its PNG stands in for a transfer.
        data.format = "image/png";
        // Waits for the worker if the PNG is not finished yet.
        data.bytes = data.own_png.get();
    }

    const auto declared = clipboard_bytes_size(data.format, data.bytes);
    if (declared) {
        ClipboardPicture out = judged(declared->first, declared->second);
        if (out.kind == Kind::TooBig) return out;
        // Answers from the header alone, so the pixels may still fail to decode when the picture
        // is really taken.
        if (size_only) {
            out.kind = Kind::Image;
            // The limits checked just above make the narrowing to 32 bits lossless.
            out.width = static_cast<uint32_t>(declared->first);
            out.height = static_cast<uint32_t>(declared->second);
            return out;
        }
    }
    // Bytes that declared no size reach this point unjudged and rely on the decoder. Running out
    // of memory, a decoder error and an empty picture all end as kind None.
    Result<PixelBuffer> image = catch_out_of_memory([&] { return decode_clipboard_bytes(data.format, data.bytes); });
    if (!image || !image->valid() || image->empty()) return {};
    ClipboardPicture out;
    out.kind = Kind::Image;
    out.width = image->width;
    out.height = image->height;
    if (!size_only) out.image = SharedPixels(std::move(*image));
    return out;
}

bool clipboard_holds_picture(AppState& app) {
    return take_clipboard_picture(app, true).kind == ClipboardPicture::Kind::Image;
}

std::optional<std::string> take_clipboard_text(AppState& app, bool& unavailable) {
    platform::ClipboardTextData text = clipboard_port(app).read_text();
    // Written on every call, so the caller can tell an unanswered request from a clipboard without
    // text, both of which return nothing.
    unavailable = text.status == platform::ClipboardStatus::Unavailable;
    if (text.status != platform::ClipboardStatus::Ok) return std::nullopt;
    return std::move(text.text);
}

}  // namespace bw
