// Text boxes: the size and the picture of a shape object made with the text tool. The
// text is laid out by text_layout, drawn with imitated bold and italic where the face
// lacks them, underlined, on an optional rounded background, and turned by the box's angle.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/model/objects.h"
#include "core/render/rendered_object.h"
#include "core/render/text_font.h"
#include "core/render/text_layout.h"

namespace bw {

// Sizes below 6 or above 5000 pixels are drawn at those limits.
constexpr float kMinTextSize = 6.0f, kMaxTextSize = 5000.0f;
// Largest box image rendered, in pixels.
constexpr uint64_t kMaxTextImagePixels = 60'000'000;

// Everything the size, the picture and the caret of a box are computed from.
struct TextBoxMeasure {
    TextFont font;
    float size = 0;      // the clamped font size s
    float margin = 0;    // inner margin p, from the unclamped size
    float bold_width = 0;  // imitated bold thickening, 0 when the face is bold
    float slant = 0;     // imitated italic shear, 0 when the face is italic
    TextLayout layout;
    float width = 1, height = 1;  // the whole box, each at least 1
};

// Lays out the box and measures it.
TextBoxMeasure measure_text_box(const ShapeObject& box);
// The same in `font` instead of the box's own family (a face that is not in the font cache).
TextBoxMeasure measure_text_box(const ShapeObject& box, const TextFont& font);

// Width and height of the whole box, each at least 1.
std::pair<float, float> text_box_size(const ShapeObject& box);

// The box's picture within the page W × H, or nothing when none of it falls on the page,
// the box is not a valid rectangle, or its image would exceed kMaxTextImagePixels.
std::optional<RenderedObject> render_text_box(const ShapeObject& box, uint32_t page_w, uint32_t page_h);
// The same from a measure already made for the box.
std::optional<RenderedObject> render_text_box(const ShapeObject& box, const TextBoxMeasure& m, uint32_t page_w,
                                              uint32_t page_h);

// Rows y0..y1 (exclusive) of the picture `render_text_box` makes of an unturned box, drawn
// alone: the same pixels as those rows of the whole picture (`top` and `image_height` say
// which rows). Nothing for a turned box or rows outside its picture.
std::optional<RenderedObject> render_text_box_rows(const ShapeObject& box, const TextBoxMeasure& m, uint32_t page_w,
                                                   uint32_t page_h, uint32_t y0, uint32_t y1);

// The rows (y0, y1) of the picture of `after` that can differ from the picture of `before`,
// when the two unturned boxes differ only in their text and their pictures keep their place
// and size; an empty range when no row differs. Nothing when the picture is a new one.
std::optional<std::pair<uint32_t, uint32_t>> text_box_changed_rows(const ShapeObject& before,
                                                                    const TextBoxMeasure& mb,
                                                                    const ShapeObject& after,
                                                                    const TextBoxMeasure& ma, uint32_t page_w,
                                                                    uint32_t page_h);

}  // namespace bw
