// The New image dialog's window: the notebook switch with its paper swatches, or the size
// presets, the size fields and the background (transparent, one colour, or a two-colour
// gradient with its direction and midpoint), then Create and Cancel. It edits the dialog's
// record in place; building the document is left to the frame's new-image step.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/state/dialog_states.h"

namespace bw {

struct SizePreset {
    const char* name;  // shown as it stands, untranslated
    uint32_t width, height;
};

inline constexpr std::array<SizePreset, 6> kSizePresets{{
    {"HD 1920×1080", 1920, 1080},
    {"Vertical HD 1080×1920", 1080, 1920},
    {"Quadrado 1080×1080", 1080, 1080},
    {"1280×720", 1280, 720},
    {"800×600", 800, 600},
    {"Ícone 512×512", 512, 512},
}};

struct PaperColour {
    const char* name;  // Portuguese key, translated when shown
    Rgba colour;
};

inline constexpr std::array<PaperColour, 5> kPaperColours{{
    {"Branco", {255, 255, 255, 255}},
    {"Amarelo claro", {255, 244, 212, 255}},
    {"Azul escuro", {0, 6, 31, 255}},
    {"Cinza escuro", {28, 29, 29, 255}},
    {"Preto", {0, 0, 0, 255}},
}};

// The size fields' limits.
inline constexpr uint32_t kNewImageMinSide = 1, kNewImageMaxSide = 10000;

// The combo's closed text: the preset's name, or `tr("Personalizado")` for any other index.
std::string size_preset_label(int32_t preset);

// A preset chosen: its size and index; an index outside the table changes nothing.
void choose_size_preset(NewImageDialogState& s, int32_t preset);

// A size typed or dragged into a field: held to 1..10000, and the size is custom from now on.
void set_new_image_size(NewImageDialogState& s, int64_t width, int64_t height);

// The "Opacidade %" slider: the alpha of both colours becomes round(percent / 100 × 255).
void set_background_opacity(NewImageDialogState& s, float percent);

struct NewImageAnswer {
    bool create = false;
    bool cancel = false;  // Cancel, or the window's close button
};

// Draws the window for this frame (Dear ImGui) and reports its buttons.
NewImageAnswer new_image_window(NewImageDialogState& s);

}  // namespace bw
