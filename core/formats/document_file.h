// "document.json", the last entry of a notebook file: the document, its page, its layers and
// the undo history stored with it. Reading refuses the whole document on any fault of these
// records, but keeps each layer's "object" as a generic value for `parse_file_object`, so
// that an object this version does not understand costs only its layer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/formats/file_object.h"
#include "core/formats/json.h"

namespace bw {

// The dot grid of a notebook: a display setting saved with the file, not part of `Document`.
enum class GridMode : uint8_t { Off = 0, Auto = 1, Opposite = 2 };

inline constexpr std::string_view kNotebookFormat = "bwnb";
inline constexpr std::string_view kNotebookGenerator = "Brushwright 0.1226.67";

struct FileView {
    int64_t x = 0, y = 0;  // page pixels less the writer's offset
    float zoom = 1;
    bool operator==(const FileView&) const = default;
};

struct FilePage {
    bool notebook = false;
    uint32_t width = 0, height = 0;  // image pages only
    // Notebook pages only. "paper" holds whatever the file gave (the loader takes the first
    // three values, 255 for each missing); "grid" texts other than the two names read as off.
    std::vector<uint8_t> paper = std::vector<uint8_t>(3, 255);
    bool paper_export = true;
    GridMode grid = GridMode::Off;
    std::optional<FileView> view;
    bool operator==(const FilePage&) const = default;
};

// The most layers one stack of a file may hold: the page, each history step, and the pool
// of the history's records. Far beyond a stack made by hand, pasted or imported (a PSD
// brings at most 32,767 layers), and beyond the records the history of a save can hold
// (2 MiB of them). Records or indexes past it are read but not kept.
inline constexpr size_t kMaxStackLayers = 65'536;
// The most layer indexes kept of all the steps of one history list together: sixty full
// stacks. A list of more than kMaxStackLayers steps is not kept either.
inline constexpr uint64_t kMaxListLayers = 60 * uint64_t(kMaxStackLayers);

struct FileLayer {
    std::string name;
    bool visible = true;
    float opacity = 1.0f;
    JsonValue object;  // any value; judged by `parse_file_object`
};

struct FileStep {
    uint32_t width = 0, height = 0;  // "size"
    int64_t at_x = 0, at_y = 0;      // "at": the step's page corner in file positions
    std::vector<uint64_t> layers;    // indexes into the history's "objects", bottom first
    bool operator==(const FileStep&) const = default;
};

struct FileHistory {
    std::vector<FileLayer> objects;
    std::vector<FileStep> undo, redo;  // oldest first
    // The pool, a step or a list went past the limits above: nothing of the history is kept.
    bool over_limit = false;
};

struct FileDoc {
    std::string format;
    uint32_t version = 0;
    std::string generator;
    FilePage page;
    std::vector<FileLayer> layers;  // bottom first
    std::optional<FileHistory> history;
    bool layers_over_limit = false;  // more than kMaxStackLayers page layers: none is kept
};

// Reads "document.json": one `FileDoc`, then only white space, at most 127 levels deep
// (values skipped under unknown keys aside). Any fault refuses the whole text; the error
// says what and where, for logs only. No range checks beyond the JSON types and the layer
// counts above.
Result<FileDoc> parse_file_doc(std::string_view text);

// A layer record in the compact form ("layer_json"): the same keys in the same order as in
// "document.json", no white space. Opacity is written within 0..1 (not a number: 1).
std::string write_file_layer(std::string_view name, bool visible, float opacity, const FileObject& object);

// Compact layer texts, shared between saves, history steps and the writer's cache.
using LayerJson = std::shared_ptr<const std::string>;

// What the writer puts into "document.json", with every layer already in its compact form.
struct FileDocOut {
    FilePage page;
    std::vector<LayerJson> layers;
    struct History {
        std::vector<LayerJson> objects;
        std::vector<FileStep> undo, redo;
    };
    std::optional<History> history;
};

// The text of "document.json" in the pretty form (two-space indent, no final line end),
// with "format", "version" and "generator" of this program.
std::string write_file_doc(const FileDocOut& doc);

}  // namespace bw
