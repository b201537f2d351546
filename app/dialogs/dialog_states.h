// The records of the dialogs that edit a document or make a new one. A dialog is shown
// exactly while its record is present in `AppState`; each dialog's code fills its record in.
#pragma once

#include <cstdint>

#include "core/model/style.h"
#include "core/render/image_resize.h"
#include "core/render/selection_modify.h"
#include "core/render/selection_morphology.h"

namespace bw {

struct NewImageDialogState {};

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
