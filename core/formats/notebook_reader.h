// Opening a ".bwnb" file: the container, "document.json", every layer, the page (derived
// from the content for notebooks), the undo history and the notebook settings, installed
// into a fresh document. Every refusal happens before the document is touched.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/base/result.h"
#include "core/formats/document_file.h"
#include "core/model/document.h"

namespace bw {

struct NotebookView {
    double x = 0, y = 0;  // page coordinates after placement
    float zoom = 1;
    bool operator==(const NotebookView&) const = default;
};

// What the caller restores besides the document.
struct NotebookViewState {
    std::optional<NotebookView> view;  // notebooks that stored one
    GridMode grid = GridMode::Off;     // always off for image pages
};

// Limits of what a loaded page may be.
inline constexpr uint32_t kImagePageMaxSide = 16384;
inline constexpr uint64_t kImagePageMaxArea = 120'000'000;
inline constexpr int64_t kLoadedNotebookMaxSide = 16'777'216;
inline constexpr uint64_t kNotebookMaxArea = 26'214'400;
inline constexpr int64_t kNotebookMargin = 128;
inline constexpr int64_t kNotebookOriginStep = 32;

// Fills `doc` (a fresh document) from the file's bytes and returns the view to restore, or
// the message of the refusal, already translated, with `doc` exactly as it was. Layers this
// version cannot show are left out and counted, and a history that cannot be read is
// dropped; `doc.message` then says so.
// The load may take `load_memory_bound()` bytes for what the document will hold; beyond
// that it is refused with "O arquivo é pesado demais para abrir neste aparelho." (a history
// beyond what is left is dropped), before anything is built.
Result<NotebookViewState> read_notebook_container(Document& doc, std::span<const uint8_t> bytes);
// The same with `memory` bytes instead of the machine's.
Result<NotebookViewState> read_notebook_container(Document& doc, std::span<const uint8_t> bytes, uint64_t memory);

}  // namespace bw
