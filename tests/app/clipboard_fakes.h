// A clipboard in memory for the command tests: it holds a picture of another program (format
// and bytes), a text, or the program's own PNG offer, and can refuse offers or not answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/state/app_state.h"
#include "app/platform/clipboard.h"
#include "core/formats/picture_decode.h"

namespace bw::test {

class FakeClipboard : public platform::Clipboard {
public:
    bool refuse = false;       // offers fail
    bool unavailable = false;  // reads find no clipboard
    std::string format;        // a picture of another program
    std::vector<uint8_t> bytes;
    std::optional<std::string> text;
    uint64_t own = 0;  // the program's offer that holds the clipboard, 0: none
    platform::PngBytes own_png;
    platform::BmpMaker own_bmp;
    int offers = 0;

    platform::ClipboardImageData read_image() override {
        platform::ClipboardImageData d;
        if (unavailable) {
            d.status = platform::ClipboardStatus::Unavailable;
        } else if (own) {
            d.status = platform::ClipboardStatus::Ok;
            d.format = "image/png";
            d.own_offer = own;
            d.own_png = own_png;
        } else if (!bytes.empty()) {
            d.status = platform::ClipboardStatus::Ok;
            d.format = format;
            d.bytes = bytes;
        }
        return d;
    }
    platform::ClipboardTextData read_text() override {
        if (unavailable) return {platform::ClipboardStatus::Unavailable, {}};
        if (!text) return {};
        return {platform::ClipboardStatus::Ok, *text};
    }
    uint64_t offer_image(platform::PngBytes png, platform::BmpMaker bmp) override {
        if (refuse) return 0;
        ++offers;
        hold_nothing();
        own = 1000 + static_cast<uint64_t>(offers);
        own_png = std::move(png);
        own_bmp = std::move(bmp);
        return own;
    }
    bool offer_text(std::string t) override {
        if (refuse) return false;
        hold_nothing();
        text = std::move(t);
        return true;
    }

    // Another program took the clipboard with a picture in `fmt` (and maybe a text beside it).
    void hold_picture(std::string fmt, std::vector<uint8_t> data) {
        hold_nothing();
        format = std::move(fmt);
        bytes = std::move(data);
    }
    void hold_text(std::string t) {
        hold_nothing();
        text = std::move(t);
    }
    void hold_nothing() {
        own = 0;
        own_png = {};
        own_bmp = {};
        format.clear();
        bytes.clear();
        text.reset();
    }
    // The picture of the program's own offer, decoded from the PNG it would hand out.
    std::optional<PixelBuffer> offered() const {
        if (!own) return std::nullopt;
        auto image = decode_picture(own_png.get(), "png");
        if (!image) return std::nullopt;
        return std::move(*image);
    }
};

// Gives the state a fake clipboard and returns it.
inline std::shared_ptr<FakeClipboard> fake_clipboard(AppState& app) {
    auto fake = std::make_shared<FakeClipboard>();
    app.clipboard.port = fake;
    return fake;
}

}  // namespace bw::test
