/*
 * Turns one frame's batch of window events into an overlay result, for the region drag and for the
 * colour pick. Both paths scan the whole batch for a cancel first, then walk it in order, moving
 * `pointer` along and returning at the first event that settles the result. The drag's state lives
 * in the picker, so press and release may arrive in different frames.
 */
#include "app/capture/overlay_input.h"

namespace bw {

namespace {

constexpr uint32_t kPrimaryButton = 1;

bool cancels(const platform::OverlayEvent& e) {
    return e.kind == platform::OverlayEvent::Kind::Escape || e.kind == platform::OverlayEvent::Kind::CloseRequest;
}

}  // namespace

// R 1, G 2, B 3, A 255 pack to 0xFF030201.
uint32_t packed_pixel(const RgbaImage& image, uint32_t x, uint32_t y) {
    const uint8_t* p = image.pixel(x, y);
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

OverlayResult region_overlay_input(const RectF& panel, ScreenPicker& picker,
                                   const std::vector<platform::OverlayEvent>& events, std::optional<PointF>& pointer) {
    using K = platform::OverlayEvent::Kind;
    // The closing rule comes first: Escape anywhere in the frame cancels, also mid-drag.
    for (const auto& e : events)
        if (cancels(e)) return {OverlayResult::Kind::Cancelled, {}, 0};
    const uint32_t W = picker.picker_image.width, H = picker.picker_image.height;
    for (const auto& e : events) {
        const PointF at{e.x, e.y};
        if (e.kind != K::Escape && e.kind != K::CloseRequest) pointer = at;
        // The right and bottom edges are exclusive. A second press during a drag fails the mode
        // test, so it cannot move the start.
        if (e.kind == K::PointerDown && e.button == kPrimaryButton && picker.picker_mode == 0 && at.x >= panel.left &&
            at.x < panel.right && at.y >= panel.top && at.y < panel.bottom) {
            // The drag starts where the button went down, not where the pointer is polled.
            picker.picker_mode = 1;
            picker.drag_start = at;
        } else if (e.kind == K::PointerUp && e.button == kPrimaryButton && picker.picker_mode == 1) {
            // Reset before the size test, so that a drag too small to mean an area also leaves no
            // drag running. The release may lie outside the panel, since drag_to_pixels cuts to
            // the image.
            picker.picker_mode = 0;
            auto area = drag_to_pixels(panel, picker.drag_start, at, W, H);
            if (!area) return {OverlayResult::Kind::Cancelled, {}, 0};
            return {OverlayResult::Kind::Area, *area, 0};
        }
    }
    return {};
}

OverlayResult colour_overlay_input(const RectF& panel, const ScreenPicker& picker,
                                   const std::vector<platform::OverlayEvent>& events, std::optional<PointF>& pointer) {
    using K = platform::OverlayEvent::Kind;
    for (const auto& e : events)
        if (cancels(e)) return {OverlayResult::Kind::Cancelled, {}, 0};
    const RgbaImage& img = picker.picker_image;
    for (const auto& e : events) {
        pointer = PointF{e.x, e.y};
        if (e.kind != K::PointerUp || e.button != kPrimaryButton) continue;
        // A click beside the image does nothing.
        if (auto px = pixel_under(panel, *pointer, img.width, img.height))
            return {OverlayResult::Kind::Colour, {}, packed_pixel(img, px->first, px->second)};
    }
    return {};
}

}  // namespace bw
