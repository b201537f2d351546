// Saving and exporting the current document: the save dialog's file types and proposed name,
// then the file written in the format its extension names (the notebook container, PSD, PDF,
// the icons or a flat picture) through a temporary file beside the target and a rename.
// After a save that keeps the page whole the document counts as saved and its autosave copy
// is retired.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.h"
#include "app/platform/file_dialog.h"

namespace bw {

// The eleven file types in their fixed order, the row whose key is `key` moved first.
std::vector<platform::FileFilter> save_filters(std::string_view key);

// "bwnb" when the document's file is a ".bwnb" (ASCII case ignored), else "psd".
std::string proposed_save_key(const AppState& app);

// The save dialog for `key`: its filters, the document's stem (or "imagem") with ".key",
// and the last folder used.
platform::FileDialogRequest save_dialog_request(const AppState& app, std::string_view key);

// The chosen path with ".key" added when it has no extension.
std::filesystem::path with_default_extension(std::filesystem::path path, std::string_view key);

// Writes the current document to `path` (already completed with its extension) in the format
// of its extension and does the bookkeeping of a save; true when the file was written. The
// status line says "Salvo: {path}" or "Erro ao salvar: {e}". On failure the document, its
// file, baselines, autosave copy and the recent files stay as they were.
bool export_document_to(AppState& app, const std::filesystem::path& path, double t);

}  // namespace bw
