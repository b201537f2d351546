// Screen capture's part of the application state: the flow across frames, the capture
// size question, and the overlay windows with the frozen screen's texture.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/state/capture_types.h"
#include "app/platform/desktop.h"
#include "core/base/channel.h"
#include "core/model/objects.h"

namespace bw {

enum class CaptureState : uint8_t {
    Idle,
    Waiting,  // a request was accepted and its delay runs
    Running,  // the worker runs; `CaptureFlow::receiver` waits for its result
};

// The frozen screen of a region or colour pick.
struct ScreenPicker {
    RgbaImage picker_image;
    uint64_t picker_texture = 0;  // 0 while the pixels still wait for upload
    int32_t picker_mode = 0;      // 0 region, not dragging; 1 region, dragging; 2 colour pick
    PointF drag_start;            // overlay points
    int32_t screen_x = 0, screen_y = 0;  // the frozen monitor's place on the desktop
};

struct AppList {
    enum class State : uint8_t { Closed, Loading, Loaded };
    State state = State::Closed;
    Receiver<AppListResult> receiver;  // while Loading
    std::vector<AppEntry> entries;     // while Loaded, in the order received
};

struct CaptureFlow {
    CaptureState capture_state = CaptureState::Idle;
    uint32_t capture_kind = 0;
    uint32_t capture_window_id = 0;
    double capture_started_at = 0;
    double capture_delay = 0;
    bool capture_minimised = false;
    std::string capture_app_name;
    std::optional<ScreenPicker> screen_picker;
    std::optional<std::string> capture_error;  // shown in the "Captura de tela" window
    Receiver<CaptureResult> receiver;
    AppList app_list;
    // Escape anywhere on the desktop during the delay: the main window may be minimised.
    std::unique_ptr<platform::EscapeWatch> escape_watch;
};

// The "Captura maior que a imagem" window.
struct CaptureSizePrompt {
    uint32_t capture_width = 0, capture_height = 0;
    bool fit = true;
    bool enlarge = false;
};

struct CaptureWindows;  // the overlay windows, made on first use

struct CaptureSession {
    CaptureFlow flow;
    std::optional<CaptureSizePrompt> capture_size_prompt;
    std::shared_ptr<CaptureWindows> windows;
};

}  // namespace bw
