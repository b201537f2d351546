// The drawing of the capture windows with Dear ImGui: the countdown digit, the region and
// colour overlays over the frozen screen (with the loupe), the app list, the Capture menu
// and the capture's message and size windows. Each draws into the current Dear ImGui
// context and reports what the user did; the capture flow acts on it.
#pragma once

#include <cstdint>
#include <optional>

#include "app/capture/capture_flow.h"

namespace bw {

// The countdown window's content: n, large and white, on a rounded dark panel.
void countdown_content(const CountdownFace& face);

// The region overlay over the whole window: the frozen screen, the shade outside the
// selection, its outline and pixel size, or the hint while nothing is dragged.
void region_overlay_content(const ScreenPicker& picker, void* texture, std::optional<PointF> pointer);

// The colour overlay: the frozen screen, and the loupe beside the pointer over a pixel.
void colour_overlay_content(const ScreenPicker& picker, void* texture, std::optional<PointF> pointer);

// The 21 × 21 loupe around pixel (px, py) with the picked colour's swatch and readout.
void draw_loupe(const RectF& panel, PointF p, const RgbaImage& image, uint32_t px, uint32_t py);

// The "Capturar app" window while the list loads or is shown; reports the user's choice.
AppListOutcome app_list_window(const AppList& list);

// What the Capture menu asked for in this frame.
struct CaptureMenuChoice {
    std::optional<uint32_t> start_kind;  // a capture to start
    bool open_app_list = false;
};

// The Capture menu's entries (drawn inside the open menu). `busy` disables the capture
// entries; `clip_tool` tells whether the desktop has an area tool to hand off to.
CaptureMenuChoice capture_menu_entries(bool busy, bool clip_tool, bool& minimize_on_capture);

// The "Captura de tela" window with a failure's detail; true when OK was pressed.
bool capture_message_window(const std::string& text);

enum class SizePromptAnswer : uint8_t { None, Apply, Leave };
SizePromptAnswer capture_size_window(CaptureSizePrompt& prompt, uint32_t page_width, uint32_t page_height);

}  // namespace bw
