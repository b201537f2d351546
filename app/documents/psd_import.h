// The PSD branch of opening a file: a PSD as layers in a tab of its own, or as one flattened
// picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/state/app_state.h"
#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

// A PSD flattened for the caller to place.
struct FlatPsd {
    PixelBuffer picture;
    std::string lost;  // the status telling which layers were left out; empty when none
};

// What `import_psd` did.
struct PsdOpen {
    bool opened = false;          // a tab holds the file's layers now, or `flat` is set
    std::optional<FlatPsd> flat;  // flatten mode: the picture
};

// Document mode (`as_layer` false): opens the PSD with its layers in a new tab, or reports
// "Erro ao abrir PSD: {e}". Flatten mode: gives the flattened picture for the caller to
// place, or reports "Erro ao abrir: {e}". Layers that cannot be read are left out and the
// status says so; a file of which no layer can be read opens its merged image instead, and
// a document opened without all of the file's layers never counts as saved.
PsdOpen import_psd(AppState& app, const std::filesystem::path& path, bool as_layer, double now);

}  // namespace bw
