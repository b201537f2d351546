// The PSD branch of opening a file: a PSD as layers in a tab of its own, or as one flattened
// picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/state/app_state.h"
#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

// Document mode (`as_layer` false): opens the PSD with its layers in a new tab, or reports
// "Erro ao abrir PSD: {e}"; returns nothing. Flatten mode: returns the flattened picture for
// the caller to place, or reports "Erro ao abrir: {e}" and returns nothing.
std::optional<PixelBuffer> import_psd(AppState& app, const std::filesystem::path& path, bool as_layer, double now);

}  // namespace bw
