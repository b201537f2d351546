// The Selection menu's whole-page commands and the erasing of the selected pixels: select
// all, invert, restore the previous selection, crop the page to the selection, select a
// layer's content, and clear the selected pixels of the current layer. Each ends the text
// editing first, records its undo step and ends with the after-edit bookkeeping.
#pragma once

#include <cstdint>
#include <vector>

#include "app/state/app_state.h"

namespace bw {

// Selects the whole page ("Imagem inteira selecionada."); nothing on an empty page.
void select_all(AppState& app, double time);

// Inverts the selection's mask (unselected bytes become 255, every other byte 0).
void invert_selection(AppState& app, double time);

// Makes the previous selection (the last one deselected) the selection again ("Seleção
// anterior de volta."); it stays the previous selection until the next deselect replaces
// it. One of another page size is forgotten ("Não há seleção anterior.").
void restore_previous_selection(AppState& app, double time);

// Crops the page to the selection's bounds; layers move, their pixels are kept whole.
void crop_to_selection(AppState& app, double time);

// Selects the pixels of the current layer whose alpha is not 0, inside the page.
void select_layer_content(AppState& app, double time);

// Makes every pixel of the current layer that lies on a selected byte transparent (a shape
// layer becomes pixels first). Nothing without a selection and a current layer.
void erase_selection_content(AppState& app, double time);

// The mask with 0 turned into 255 and every other byte into 0.
std::vector<uint8_t> invert_selection_mask(const SelectionMask& selection);

}  // namespace bw
