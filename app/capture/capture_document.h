// Captures into the document: a screen capture becomes the top layer of the current
// document, or the whole new image when the document is empty; a capture larger than
// the page can then enlarge the page. The interface-side effects (view fit, tool, file
// path, status) are left to the caller through the returned record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/state/capture_types.h"
#include "app/capture/capture_ui.h"
#include "core/model/document.h"

namespace bw {

struct CaptureAdded {
    std::string status;  // localised
    bool new_image = false;  // the document was empty and took the capture's size
    std::optional<CaptureSizePrompt> size_prompt;  // the capture is wider or higher than the page
};

// "{base} (n)" with the smallest n from 1 that no layer of the document is named.
std::string capture_layer_name(const Document& doc, std::string_view base);

// Adds the image as a new visible layer at (0, 0) on top of the stack, with an undo step,
// and makes it the current layer.
CaptureAdded add_capture_to_document(Document& doc, RgbaImage image, std::string_view base_name);

// Grows the page to hold the capture (layers keep their places), with an undo step; the
// status text when it grew, nothing when the page already held it.
std::optional<std::string> enlarge_page_for_capture(Document& doc, uint32_t capture_width, uint32_t capture_height);

}  // namespace bw
