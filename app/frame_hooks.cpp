// Stand-ins for the frame's hooks whose owners have not arrived: each does nothing, or the
// least that keeps the program usable (quitting, showing the side panel again).
#include "app/frame_hooks.h"

#include "app/capture/capture_app.h"
#include "app/ui_text.h"
#include "imgui.h"

namespace bw {

void open_new_image_dialog(AppState&) {}
std::optional<PixelBuffer> read_clipboard_image(AppState&) { return std::nullopt; }

}  // namespace bw
