// The records that screen capture passes between the interface thread and its workers:
// the kinds of capture, a request, the one result a capture worker sends, and the
// entries of the list of capturable applications.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

enum class CaptureKind : uint32_t {
    FullScreen = 0,    // countdown, then the primary monitor; opens as an image
    Window = 1,        // one application window chosen in the app list, at once
    Region = 2,        // the primary monitor, then a rectangle dragged on the frozen screen
    ScreenColour = 3,  // the primary monitor, then a colour clicked on the frozen screen
    ClipTool = 4,      // the desktop's own area tool; the result arrives through the clipboard
};

struct CaptureRequest {
    uint32_t kind = 0;
    uint32_t window_id = 0;  // kind 1 only
};

// RGBA8, rows top to bottom.
using RgbaImage = PixelBuffer;

struct CaptureResult {
    enum class Kind : uint8_t { Failed, Image, PickerImage, Cancelled };
    Kind kind = Kind::Cancelled;
    std::string text;  // Failed: the detail shown to the user (Portuguese, not looked up)
    RgbaImage image;   // Image and PickerImage
    int32_t screen_x = 0, screen_y = 0;  // where the image's top-left pixel was on the desktop

    static CaptureResult failed(std::string text) { return {Kind::Failed, std::move(text), {}, 0, 0}; }
    static CaptureResult cancelled() { return {Kind::Cancelled, {}, {}, 0, 0}; }
};

struct AppEntry {
    std::string name;   // trimmed
    std::string title;  // may be empty
    uint32_t id = 0;    // the window a kind-1 request carries
    uint32_t width = 0, height = 0;
};

// What the listing worker sends: the list (possibly empty) or a failure text.
using AppListResult = Result<std::vector<AppEntry>>;

// The worker texts: Portuguese, shown as they stand in the "Captura de tela" window.
inline constexpr const char* kCaptureDenied =
    "Não consegui capturar a tela. Verifique se o sistema permite a captura de tela para o Brushwright.";
inline std::string capture_denied_detail(const std::string& err) {
    return std::string(kCaptureDenied) + " (detalhe: " + err + ")";
}

}  // namespace bw
