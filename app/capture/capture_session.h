// Screen capture's part of the application state: the flow across frames, the capture
// size question, and the overlay windows with the frozen screen's texture.
#pragma once

#include <memory>
#include <optional>

#include "app/capture/capture_flow.h"
#include "app/capture/capture_ui.h"

namespace bw {

struct CaptureWindows;  // the overlay windows, made on first use

struct CaptureSession {
    CaptureFlow flow;
    std::optional<CaptureSizePrompt> capture_size_prompt;
    std::shared_ptr<CaptureWindows> windows;
};

}  // namespace bw
