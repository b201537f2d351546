// The PDF and PSD branches of opening a file: the pages of a PDF as pictures, and a PSD as
// layers or as one flattened picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/app_state.h"
#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

// The pictures of the PDF's pages in page order (at least one), or the error text that
// "Erro ao abrir PDF: {e}" shows.
Result<std::vector<PixelBuffer>> import_pdf(std::vector<uint8_t> bytes);

// Document mode (`as_layer` false): opens the PSD with its layers in a new tab, or reports
// "Erro ao abrir PSD: {e}"; returns nothing. Flatten mode: returns the flattened picture for
// the caller to place, or reports "Erro ao abrir: {e}" and returns nothing.
std::optional<PixelBuffer> import_psd(AppState& app, const std::filesystem::path& path, bool as_layer, double now);

}  // namespace bw
