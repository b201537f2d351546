/*
 * Turns the frame's key events into commands. `handle_shortcuts` goes through the stages in a
 * fixed order: clipboard keys, chords, then the single keys for tools, Escape, deletion, brush
 * size and nudging. The stages share the frame's event list, and a stage that uses an event marks
 * it consumed, which hides it from the later ones. Most matching goes through
 * `consume_shortcut_key`; the clipboard and arrow keys read the events themselves because they
 * accept several modifier combinations.
 */
#include "app/shell/shortcuts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/capture/capture_app.h"
#include "app/documents/clipboard_commands.h"
#include "app/commands/command_conventions.h"
#include "app/commands/layer_commands.h"
#include "app/commands/selection_commands.h"
#include "app/canvas/transform_commands.h"
#include "app/commands/undo_commands.h"
#include "app/documents/document_tabs.h"
#include "app/documents/file_dialogs.h"
#include "app/documents/document_actions.h"
#include "app/commands/full_screen.h"
#include "core/model/undo_history.h"
#include "core/render/layer_ops.h"

namespace bw {
namespace {

constexpr Mods kCmd{.ctrl = true};
constexpr Mods kCmdShift{.ctrl = true, .shift = true};
constexpr Mods kCmdAlt{.ctrl = true, .alt = true};
// Matching is exact, so this stands for no modifier held, not for any modifier: Shift with a tool
// letter picks no tool.
constexpr Mods kNone{};

using ChordAction = void (*)(AppState&, FrameContext&);

// One table row. The action is a plain function pointer, so the small functions below adapt each
// command to this one signature.
struct Chord {
    Mods mods;
    Key key;
    ChordAction action;  // none yet: the chord is left to the widgets
};

void redo(AppState& app, FrameContext&) { redo_step(app); }
void undo(AppState& app, FrameContext& fx) { undo_with_status(app, fx.time); }
// Ctrl+Y has two meanings: with a selection it crops, without one it redoes. Ctrl+Shift+Z redoes
// in both cases.
void redo_or_crop(AppState& app, FrameContext& fx) {
    if (app.doc.selection)
        crop_to_selection(app, fx.time);
    else
        redo_step(app);
}
void transform(AppState& app, FrameContext& fx) { transform_shortcut(app, fx.time); }
void invert(AppState& app, FrameContext& fx) { invert_selection(app, fx.time); }
void reselect(AppState& app, FrameContext& fx) { restore_previous_selection(app, fx.time); }
void deselect(AppState& app, FrameContext&) { deselect_with_undo(app); }
void select_everything(AppState& app, FrameContext& fx) { select_all(app, fx.time); }
void merge(AppState& app, FrameContext& fx) { merge_down(app, fx.time); }
void duplicate(AppState& app, FrameContext& fx) { duplicate_layers(app, fx.time); }
// Opening, creating, quitting and closing are requested, not done here; an intercepted window
// close sends its quit through the same function.
void open_file(AppState& app, FrameContext& fx) { request_document_action(app, {DocumentAction::Kind::OpenDialog, {}}, fx); }
void new_image(AppState& app, FrameContext& fx) { request_document_action(app, {DocumentAction::Kind::NewImage, {}}, fx); }
void quit(AppState& app, FrameContext& fx) { request_document_action(app, DocumentAction::quit(), fx); }
void close_image(AppState& app, FrameContext& fx) {
    request_document_action(app, {DocumentAction::Kind::CloseImage, {}}, fx);
}
void save(AppState& app, FrameContext& fx) { save_document(app, fx.time); }
void copy_layer(AppState& app, FrameContext& fx) { copy_layer_image(app, fx.time); }
// The previous and next tab, wrapping around; nothing with one document.
void previous_tab(AppState& app, FrameContext& fx) {
    const size_t n = app.docs.size();
    if (n <= 1) return;
    // Adding `n` before subtracting keeps the unsigned index from wrapping below zero: with 3 tabs
    // and the first one current, (0 + 3 - 1) % 3 = 2, the last.
    switch_document_tab(app, (app.current_doc + n - 1) % n);
    // Back and forth in one frame would be no switch at all: going back wins.
    (void)consume_shortcut_key(fx, kCmd, Key::Tab);
}
void next_tab(AppState& app, FrameContext&) {
    const size_t n = app.docs.size();
    if (n > 1) switch_document_tab(app, (app.current_doc + 1) % n);
}
void fit(AppState& app, FrameContext&) { app.fit_view = true; }
void actual_size(AppState& app, FrameContext&) {
    app.view_zoom = 1.0f;
    app.fit_view = false;
    app.view_pan = {};
}
void full_screen(AppState& app, FrameContext& fx) { toggle_full_screen(app, fx, !app.full_screen); }
void capture_screen(AppState& app, FrameContext& fx) {
    start_capture(app, static_cast<uint32_t>(CaptureKind::FullScreen), 0, fx);
}
void capture_app_list(AppState& app, FrameContext& fx) { open_app_list(app, fx); }
void capture_region(AppState& app, FrameContext& fx) {
    start_capture(app, static_cast<uint32_t>(CaptureKind::Region), 0, fx);
}

// Tested in this order; each chord fires at most once a frame.
const std::array<Chord, 25> kChords{{
    {kCmdAlt, key_of('s'), save},  // save as
    {kCmdShift, key_of('s'), capture_screen},
    {kCmdShift, key_of('i'), invert},
    {kCmdShift, key_of('d'), reselect},
    {kCmdShift, key_of('a'), capture_app_list},
    {kCmdShift, key_of('w'), capture_region},
    {kCmdShift, key_of('z'), redo},
    {kCmd, key_of('z'), undo},
    {kCmd, key_of('y'), redo_or_crop},
    {kCmd, key_of('s'), save},
    {kCmd, key_of('o'), open_file},
    {kCmd, key_of('l'), copy_layer},
    {kCmd, key_of('n'), new_image},
    {kCmd, key_of('q'), quit},
    {kCmd, key_of('w'), close_image},
    {kCmdShift, Key::Tab, previous_tab},
    {kCmd, Key::Tab, next_tab},
    {kCmd, key_of('e'), merge},
    {kCmd, key_of('j'), duplicate},
    {kCmd, key_of('t'), transform},
    {kCmd, key_of('d'), deselect},
    {kCmd, key_of('a'), select_everything},
    {kCmd, key_of('0'), fit},
    {kCmd, key_of('1'), actual_size},
    {kCmd, key_of('f'), full_screen},
}};

// The clipboard's keys: Ctrl+C or Ctrl+Insert copies, Ctrl+V or Shift+Insert pastes; Shift
// may be held with Ctrl (with a selection, Ctrl+Shift+C copies the merged pixels).
bool is_copy_key(const InputEvent& e) {
    return e.kind == InputEvent::Kind::KeyDown && (e.mods.ctrl || e.mods.super) && !e.mods.alt &&
           (e.key == key_of('c') || e.key == Key::Insert);
}
bool is_paste_key(const InputEvent& e) {
    if (e.kind != InputEvent::Kind::KeyDown || e.mods.alt) return false;
    if (e.key == key_of('v')) return e.mods.ctrl || e.mods.super;
    // Insert with Ctrl is a copy even when Shift is held too, so pasting with Insert requires Ctrl
    // and Super to be up.
    return e.key == Key::Insert && e.mods.shift && !e.mods.ctrl && !e.mods.super;
}

void clipboard_keys(AppState& app, FrameContext& fx) {
    // Every matching event is carried out, so two pastes arriving in one frame both happen,
    // whereas a chord fires once a frame.
    for (InputEvent& e : fx.events) {
        if (e.consumed) continue;
        if (is_copy_key(e)) {
            e.consumed = true;
            const bool shift = e.mods.shift;
            if (app.doc.selection)
                copy_selection_image(app, shift, fx.time);
            else
                copy_page_image(app, fx.time);
        } else if (is_paste_key(e)) {
            e.consumed = true;
            paste_shortcut(app, fx.time);
        }
    }
}

// Several letters may lead to the same tool: S and A both give the arrow, C and E both the circle.
struct ToolLetter {
    char letter;
    Tool tool;
};

// M, G and B are the letters the toolbar's hover texts and the shortcuts window give the
// Selection, Gradient and Eraser tools; they come first, so the others win a shared frame.
constexpr std::array<ToolLetter, 13> kToolLetters{{
    {'m', Tool::Select}, {'g', Tool::Gradient}, {'b', Tool::Eraser}, {'v', Tool::Move}, {'s', Tool::Arrow}, {'a', Tool::Arrow}, {'r', Tool::Rectangle}, {'c', Tool::Circle},
    {'e', Tool::Circle}, {'l', Tool::Line}, {'d', Tool::Pen}, {'p', Tool::Polygon}, {'t', Tool::Text},
}};

// Each press undoes only the outermost state that applies. In full screen with a selection and no
// help window open, the first press leaves full screen, the second deselects, and the third clears
// the layer selection and returns to the Move tool.
void escape(AppState& app, FrameContext& fx) {
    if (app.full_screen) {
        toggle_full_screen(app, fx, false);
    } else if (app.about_open || app.whats_new_open || app.shortcuts_open) {
        app.about_open = app.whats_new_open = app.shortcuts_open = false;
    } else if (app.doc.selection) {
        deselect_with_undo(app);
    } else {
        app.gesture.shape.reset();
        set_layer_selection(app.doc, {});
        app.current_tool = Tool::Move;
    }
}

void brush_size(AppState& app, FrameContext& fx) {
    float* size = app.current_tool == Tool::Pen ? &app.prefs.pen.size
                  : app.current_tool == Tool::Eraser ? &app.eraser_size
                                                      : nullptr;
    // With any other tool the bracket keys are left unconsumed.
    if (!size) return;
    // The two factors are reciprocal, so 10 goes to 8 and back to 10. The limits break that
    // symmetry: 450 grows to 500, not 562.5, and then shrinks to 400.
    if (consume_shortcut_key(fx, kNone, key_of('['))) *size = std::max(*size * 0.8f, 1.0f);
    if (consume_shortcut_key(fx, kNone, key_of(']'))) *size = std::min(*size * 1.25f, 500.0f);
}

// Arrow keys nudge the selected layers; holding a key repeats the move in one undo step.
void nudge_layers(AppState& app, FrameContext& fx) {
    Document& doc = app.doc;
    if (!doc.current_layer) return;
    bool left = false, right = false, up = false, down = false, fresh = false, alt = false, shift = false;
    for (InputEvent& e : fx.events) {
        if (e.consumed || e.kind != InputEvent::Kind::KeyDown) continue;
        bool* pressed = e.key == Key::Left ? &left : e.key == Key::Right ? &right : e.key == Key::Up ? &up
                        : e.key == Key::Down                                           ? &down
                                                                                       : nullptr;
        if (!pressed) continue;
        *pressed = true;
        // One first press among the frame's arrow events is enough to start a new undo step; a
        // frame with only repeats adds to the move already under way.
        fresh |= !e.repeat;
        alt |= e.mods.alt;
        shift |= e.mods.shift;
        e.consumed = true;
    }
    // Alt outranks Shift. The modifiers were gathered over all of the frame's arrow events, so one
    // step length serves both axes.
    const float step = alt ? 40.0f : shift ? 10.0f : 1.0f;
    const float dx = (right ? step : 0.0f) - (left ? step : 0.0f), dy = (down ? step : 0.0f) - (up ? step : 0.0f);
    // Opposite arrows cancel out. Leaving before the snapshot avoids an undo step that changes
    // nothing, though the events stay consumed.
    if (dx == 0 && dy == 0) return;
    // Taken before any layer moves, so that undo brings back the old positions.
    if (fresh) push_undo_snapshot(doc);
    for (LayerId id : selected_layer_ids(doc)) {
        Layer* layer = doc.find_layer(id);
        if (!layer) continue;
        if (PixelContent* px = layer->pixels()) {
            px->x += static_cast<int32_t>(std::lround(dx));
            px->y += static_cast<int32_t>(std::lround(dy));
        } else if (ShapeObject* s = layer->shape()) {
            // Both points shift by the same amount, which keeps the shape's size and direction.
            s->a = {s->a.x + dx, s->a.y + dy};
            s->b = {s->b.x + dx, s->b.y + dy};
        }
    }
}

}  // namespace

// Consumes the first unconsumed press of `key` with exactly these modifiers, and says whether
// there was one. Ctrl and Super count as the same modifier. Alt and Shift must match too, so
// Ctrl+Shift+Z never triggers the Ctrl+Z row. Repeats are accepted, so holding a key fires its
// action again in later frames.
bool consume_shortcut_key(FrameContext& fx, Mods mods, Key key) {
    const bool command = mods.ctrl || mods.super;
    for (InputEvent& e : fx.events) {
        if (e.consumed || e.kind != InputEvent::Kind::KeyDown || e.key != key) continue;
        if (e.mods.alt != mods.alt || e.mods.shift != mods.shift || (e.mods.ctrl || e.mods.super) != command) continue;
        e.consumed = true;
        return true;
    }
    return false;
}

void handle_shortcuts(AppState& app, FrameContext& fx) {
    // 1. A text field being edited takes every key.
    if (fx.text_field_focused) return;
    // 2. Another focused widget takes only the single keys.
    const bool widget_focused = fx.ui_wants_keyboard;
    clipboard_keys(app, fx);  // 3
    // 4. Chords.
    for (const Chord& c : kChords)
        if (c.action && consume_shortcut_key(fx, c.mods, c.key)) c.action(app, fx);
    // Chords work while a widget has the focus, but the letters, Escape, Delete, Backspace,
    // brackets and arrows below stay with that widget.
    if (widget_focused) return;  // 5
    for (const ToolLetter& t : kToolLetters)  // 6: the last letter pressed in this order wins
        if (consume_shortcut_key(fx, kNone, key_of(t.letter))) app.current_tool = t.tool;
    if (consume_shortcut_key(fx, kNone, Key::Escape)) escape(app, fx);  // 7
    // 8. Delete or Backspace: the selected pixels of the current layer; without a selection
    // the selected layers go (with the layer commands).
    const bool del = consume_shortcut_key(fx, kNone, Key::Delete);
    // When both keys arrive in one frame, Delete short-circuits the test and Backspace is not
    // consumed here, so only one deletion runs.
    if (del || consume_shortcut_key(fx, kNone, Key::Backspace)) {
        // Erasing pixels needs a current layer as well; a selection without one falls through to
        // deleting the selected layers.
        if (app.doc.selection && app.doc.current_layer)
            erase_selection_content(app, fx.time);
        else
            delete_selected_layers(app);
    }
    brush_size(app, fx);    // 9
    nudge_layers(app, fx);  // 10
}

}  // namespace bw
