// The records of the dialogs that edit a document or make a new one. A dialog is shown
// exactly while its record is present in `AppState`; each dialog's code fills its record in.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/model/style.h"
#include "core/render/image_resize.h"
#include "core/render/selection_modify.h"
#include "core/render/selection_morphology.h"

namespace bw {

// The New image dialog: a fixed-size image (transparent, one colour or a gradient) or a
// notebook page with a paper colour. Application state, so it survives a tab switch.
struct NewImageDialogState {
    int32_t size_preset = 0;   // 0..5 in the preset table, −1 for a custom size
    uint32_t paper_index = 0;  // 0..4 in the paper colour table
    uint32_t width = 1920, height = 1080;
    Rgba colour_1{255, 255, 255, 255};  // the background, and the gradient's first colour
    Rgba colour_2{30, 120, 230, 255};
    float gradient_angle = 0.0f;  // degrees
    float gradient_mid = 50.0f;   // percent
    std::optional<std::pair<uint32_t, uint32_t>> clipboard_size;  // of the picture there at opening
    bool transparent = false;
    bool gradient = false;
    bool notebook = false;
    // Enter (true) or Esc (false), taken from this frame's keys before the interface.
    std::optional<bool> key_answer;
};

// "Tamanho da imagem": the size being typed and how the layers are resampled.
struct ResizeDialogState {
    uint32_t width = 1, height = 1;  // kept in 1..16384 by the dialog
    ResizeFilter filter = ResizeFilter::Auto;
    bool keep_ratio = true;  // "Manter proporção": the other side follows the page's ratio
};

// "Retirar/Selecionar cor": remove or select the pixels of the current layer near a colour.
struct ColourDialogState {
    bool link_channels = true;  // one tolerance for R, G and B
    bool compare_r = true, compare_g = true, compare_b = true;  // at least one stays on
    bool select_mode = false;  // true: select the pixels; false: make them transparent
    bool eyedropper_armed = false;  // the canvas takes `target_colour` from the next click
    uint8_t combine_mode = 0;  // select mode: 0 new, 1 add to, 2 subtract from the selection
    Rgba target_colour{255, 255, 255, 255};  // its alpha is not used
    uint8_t tolerance_r = 10, tolerance_g = 10, tolerance_b = 10;
};

// What a click of the colour dialog did; one entry per click that changed the document.
enum class ColourClick : uint8_t { Select, Remove };

enum class SelectionOpsKind : uint8_t { Modify = 0, Fill = 1, Stroke = 2 };

// "Modificar seleção", "Preencher seleção" or "Contornar seleção": one window, three kinds;
// each kind reads only its own fields.
struct SelectionOpsDialogState {
    SelectionOpsKind kind = SelectionOpsKind::Modify;
    SelectionModify op = SelectionModify::Expand;  // modify
    float amount = 10.0f;                          // modify: pixels ("Quanto")
    Rgba colour{230, 30, 40, 255};                 // fill and stroke ("Cor")
    float thickness = 4.0f;                        // stroke: pixels ("Espessura")
    BorderPlacement placement = BorderPlacement::Centred;  // stroke ("Posição")
};

}  // namespace bw
