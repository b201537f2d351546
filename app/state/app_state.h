// The one application state record. It holds the current document's working copy, the
// parked tabs, the preferences, the status line, the tool settings, the flow and dialog
// records and the canvas textures. Only the interface thread touches it; commands, menus,
// panels and dialogs take it by reference.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/state/autosave_state.h"
#include "app/state/canvas_state.h"
#include "app/state/canvas_textures.h"
#include "app/state/capture_session.h"
#include "app/state/clipboard_state.h"
#include "app/state/dialog_states.h"
#include "app/state/file_flows.h"
#include "app/state/document_action.h"
#include "app/state/document_record.h"
#include "app/platform/input_event.h"
#include "app/platform/texture.h"
#include "app/settings/preferences.h"
#include "core/formats/session_file.h"
#include "core/base/pixel_spare.h"
#include "core/model/document.h"

namespace bw {

// Where a colour picked on the screen waits for the frame: the capture worker writes it,
// the frame takes it.
struct PickedColourSlot {
    std::mutex mutex;
    bool fresh = false;
    Rgba colour{0, 0, 0, 0};
};

// A rectangle of the window in points.
struct ScreenRect {
    PointF min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
};

inline constexpr double kStatusSeconds = 6.0;

struct AppState {
    // --- The current document: its working copy and what travels with it between tabs.
    Document doc;
    std::optional<std::filesystem::path> doc_path;  // its own file; none for a new document
    AutosaveState autosave;
    std::optional<uint64_t> layered_save_fingerprint;  // opened from or saved to a layered format
    uint64_t baseline_revision = 0;                    // when created, opened or saved
    uint64_t baseline_layers_hash = 0;
    float view_zoom = 1.0f;  // screen points per image pixel
    PointF view_pan;         // the page's top-left corner relative to the canvas area
    bool fit_view = true;    // the canvas fits the page into the window at its next frame
    bool changes_dismissed = false;  // "don't save" answered while quitting

    // --- The tabs: the slot at `current_doc` is empty (taken by the working copy).
    std::vector<std::optional<DocumentRecord>> docs;
    size_t current_doc = 0;

    // --- Preferences: what the program works with, what the file holds, and where it is
    // (none: the preferences are used but never written).
    Config prefs;
    Config saved_prefs;
    std::optional<std::filesystem::path> prefs_path;

    // --- Status line: a text (already localised) shown for 6 seconds from `status_time`.
    std::string status_text;
    double status_time = 0;
    // A text left by a command that did not know the frame time; the frame stamps it.
    std::optional<std::string> pending_message;

    std::string window_title;           // the last title sent to the window
    std::deque<InputEvent> input_queue;  // synthetic events, injected one per frame
    std::optional<std::filesystem::path> documents_folder;
    std::optional<std::filesystem::path> session_path;
    // Recovery copies given up since the session file was last written: deleted, and their
    // locks let go, once the file no longer lists them.
    std::vector<RecoveryPath> copies_to_delete;
    // Copies given up and kept on disk (the copy became the saved file, or its job was still
    // running): not listed again from the file by the next write.
    std::vector<std::filesystem::path> released_copies;
    std::chrono::steady_clock::time_point start_instant = std::chrono::steady_clock::now();

    std::shared_ptr<PickedColourSlot> picked_colour = std::make_shared<PickedColourSlot>();
    uint64_t eyedrop_target = 0;  // identity of the colour control waiting for a screen pick
    CaptureSession capture;       // the capture flow, its size question and overlay windows
    ClipboardConnection clipboard;

    // --- Flows and dialogs: each present only while it runs or is shown.
    std::optional<DocumentAction> pending_action;  // waiting for the save-changes prompt
    std::optional<TextEditSession> text_edit;
    CanvasGesture gesture;
    std::optional<LayerTransform> layer_transform;
    std::optional<TransformRequest> transform_request;
    std::optional<NewImageDialogState> new_image_dialog;
    std::optional<ResizeDialogState> resize_dialog;
    std::optional<ColourDialogState> colour_dialog;
    std::optional<SelectionOpsDialogState> selection_ops_dialog;
    // The effective clicks of the colour dialog and the Applies of Modify selection, each one
    // undo step, so that the dialog's "Desfazer" can take them back; both belong to the
    // current document and are emptied when the dialog closes.
    std::vector<ColourClick> colour_click_history;
    std::vector<SelectionModify> selection_ops_history;
    bool about_open = false, whats_new_open = false, shortcuts_open = false;
    bool include_undo_history = false;  // the next notebook save takes the undo history
    FileFlows files;  // the open or save dialog, the replace question, the history count

    // --- Flags and view.
    bool full_screen = false;
    bool side_panel_visible = true;
    bool close_confirmed = false;  // the quit sequence allowed the window to close
    Tool current_tool = Tool::Move;
    Tool previous_tool = Tool::Move;
    Tool last_shape_tool = Tool::Arrow;  // the shape or text tool chosen last (2..9)
    // Renaming in the layers panel: the layer and the text typed so far; on while present.
    LayerId rename_layer = 0;
    std::optional<std::string> rename_buffer;
    ScreenRect canvas_rect;  // the canvas area of the last frame
    uint8_t grid_mode = 0;   // dot grid: 0 off, 1 background colour, 2 opposite colour

    // Made while the pen rests: a copy of the pen's layer for the next stroke to paint into,
    // or, when the next stroke makes a new layer, that layer's pixels and the stroke's own.
    PixelSpare pen_spare;
    PixelSpare pen_blank_layer, pen_blank_before;
    // What the last spare refused for lack of memory was for (buffer serial, history
    // revision, size); not weighed again until that changes.
    std::optional<std::array<uint64_t, 4>> pen_spare_refused;

    // --- Tool settings, taken from the preferences at start and copied back every frame.
    float eraser_size = 30.0f;
    float eraser_opacity = 100.0f;  // percent
    bool eraser_objects = false;
    uint8_t sel_shape = 0;
    uint8_t sel_mode = 0;
    float sel_radius = 0.0f;

    // --- Textures of the canvas and the panels; the layers' rectangles on the page.
    LayerTextureCache layer_texture_cache;
    PageComposite page_composite;
    std::unordered_map<LayerId, LayerRect> layer_rects;
    std::optional<platform::Texture> checker_texture;
    std::optional<PreviewTexture> preview_texture;
    std::unordered_map<uint64_t, platform::Texture> panel_texture_cache;
    std::optional<std::pair<uint64_t, std::string>> text_preview;  // object id, live text
    std::optional<std::pair<uint64_t, std::string>> font_preview;  // object id, hovered font family

    AppState() = default;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;
};

// A state at its start values for the given preferences: one empty document (0 × 0) in
// the only tab, the tool settings taken from the preferences.
std::unique_ptr<AppState> make_app_state(const Config& prefs);

// Seconds since `start_instant`; 0 when the clock reads earlier.
double frame_time_now(const AppState& app);

// Shows `text` (already localised) in the status line from frame time `time`.
void set_status(AppState& app, std::string text, double time);

// True while the status text is to be shown at frame time `time`.
bool status_visible(const AppState& app, double time);

// Moves a command's pending text (the state's or the document's) into the status line.
void flush_pending_status(AppState& app, double time);

// Removes the selection, keeps it as the previous one and records an undo step that still
// holds it, without counting as unsaved work. Nothing without a selection.
void deselect_with_undo(AppState& app);

// Copies the tool settings of the state into the preferences record (the keys the
// eraser and selection options own).
void copy_tool_settings_to_prefs(AppState& app);

}  // namespace bw
