// Opening a file by path, the one way every file arrives (command line, open dialog, recent
// files, dropped files, pasted file names): notebooks, PDF, PSD and pictures, as a document
// in a tab of its own or, for pictures, as a layer of the current document. Runs inside the
// frame; the outcome goes to the status line.
#pragma once

#include <cstdint>
#include <filesystem>

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

enum class FileKind : uint8_t { Notebook, Pdf, Psd, Picture };

// From the extension alone, ASCII case ignored: "bwnb", "pdf", "psd"; anything else (no
// extension, ".bwnb" alone, "..") is a picture, whose decoder looks at the content.
FileKind file_kind(const std::filesystem::path& path);

inline constexpr uint64_t kNotebookFileLimit = 4'294'967'296;  // bytes
inline constexpr uint64_t kPdfFileLimit = 268'435'456;         // bytes

// Opens the file as a document, or adds its picture as a layer when `as_layer` is set and the
// current document has a page, and returns true. On any failure the documents stay as they
// were, the status line says why ("Erro ao abrir: {e}" and its PDF and PSD forms) and the
// result is false. A picture whose texture would not fit in memory is refused with the
// out-of-memory text.
bool open_file(AppState& app, const std::filesystem::path& path, bool as_layer, double now);

// Opens the files dropped on the window in this frame, in order: as layers while the current
// document has a page (asked again before each file), else as documents. When some of them
// fail, the status ends on the first failure, with the file's name, rather than on the
// success of a later file.
void open_dropped_files(AppState& app, FrameContext& fx);

// Bookkeeping once a file has become the current document: its file, autosave copy, recent
// files, view fit, tool, baselines, layered-format marker and the status "Aberto: {path}".
// A non-empty `lost` tells that the document lacks part of the file: it becomes the status,
// and the document counts as unsaved, so that saving over the file is never taken as done.
void finish_open(AppState& app, const std::filesystem::path& path, double now, std::string_view lost = {});

}  // namespace bw
