/*
 * Turns a frame's keyboard, input method and clipboard events into edits of the open text session.
 * text_edit_keys first checks that the session still fits the current layer and tool, and closes
 * it if not; text_edit_events then offers each unconsumed event to take_event, which handles text
 * and the clipboard itself and passes other presses to key_press. Changes to the text go through
 * edit_text_range, and both sides count in code points, so positions here are never byte offsets.
 * An event that is not taken stays unconsumed for the shortcuts.
 */
#include "app/canvas/text_edit_keys.h"

#include <algorithm>

#include "app/canvas/text_session.h"
#include "app/commands/command_conventions.h"
#include "app/platform/clipboard.h"
#include "core/base/utf8.h"
#include "core/render/text_caret.h"
#include "core/render/text_words.h"

namespace bw {
namespace {

// Ctrl and Super count alike, so either one turns a letter into a command and an arrow into a word
// move.
bool command_held(const Mods& m) { return m.ctrl || m.super; }

// The keys the editor takes while the command key is held.
bool command_key_for_editor(Key k) {
    switch (k) {
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
        case Key::Backspace:
        case Key::Enter:
        case Key::KeypadEnter:
        case Key::Delete: return true;
        default: return k == key_of('a');
    }
}

// The first and last caret stop of the line that stop `index` lies on.
std::pair<size_t, size_t> line_ends(const TextBoxMetrics& m, size_t index) {
    const std::vector<CaretStop>& stops = m.caret_stops;
    const size_t i = std::min(index, stops.size() - 1);
    size_t first = i, last = i;
    while (first > 0 && stops[first - 1].line == stops[i].line) --first;
    while (last + 1 < stops.size() && stops[last + 1].line == stops[i].line) ++last;
    return {first, last};
}

// One key press; false when the editor leaves it to the shortcuts.
bool key_press(AppState& app, const InputEvent& e, double time) {
    const Mods& m = e.mods;
    if (command_held(m) && !command_key_for_editor(e.key)) return false;
    const ShapeObject& box = *edited_text(app);
    const TextEditSession& s = *app.text_edit;
    const std::u32string text = decode_utf8(box.text);
    const size_t length = text.size();
    // The stored caret may lie past the end of a text that has become shorter, so it is clamped
    // before any arithmetic.
    const size_t caret = std::min(s.caret, length);
    const auto [sel0, sel1] = text_selection(s, length);
    const bool selection = sel0 != sel1;
    // Alt also selects word steps, but it is no command key, so Alt with any key passes the filter
    // above.
    const bool word = m.ctrl || m.super || m.alt;
    switch (e.key) {
        case Key::Left: {
            // A word move wins over a selection; a plain Left collapses the selection to its
            // start; otherwise the caret steps back one and stops at 0. With 2 to 5 selected and
            // the caret at 5, Left goes to 2 and Shift+Left to 4.
            const size_t to = word ? previous_word_start(text, caret) : selection && !m.shift ? sel0 : caret > 0 ? caret - 1 : 0;
            move_text_caret(app, to, m.shift, time);
            return true;
        }
        case Key::Right: {
            const size_t to = word ? next_word_end(text, caret) : selection && !m.shift ? sel1 : std::min(caret + 1, length);
            move_text_caret(app, to, m.shift, time);
            return true;
        }
        case Key::Up:
        case Key::Down:
            move_text_caret(app, caret_vertical_move(text_box_metrics(box), caret, e.key == Key::Up ? -1 : 1), m.shift,
                            time);
            return true;
        case Key::Home:
        case Key::End: {
            // The caret doubles as an index into the caret stops, so the line's ends can be used
            // as caret positions directly.
            const auto [first, last] = line_ends(text_box_metrics(box), caret);
            move_text_caret(app, e.key == Key::Home ? first : last, m.shift, time);
            return true;
        }
        // A selection is deleted as it is, even with a word modifier held. At the start of the
        // text nothing changes, yet the press is still taken so that it cannot trigger a shortcut.
        case Key::Backspace:
            if (selection)
                edit_text_range(app, sel0, sel1, "", time);
            else if (caret > 0)
                edit_text_range(app, word ? previous_word_start(text, caret) : caret - 1, caret, "", time);
            return true;
        case Key::Delete:
            if (selection)
                edit_text_range(app, sel0, sel1, "", time);
            else if (caret < length)
                edit_text_range(app, caret, word ? next_word_end(text, caret) : caret + 1, "", time);
            return true;
        case Key::Enter:
        case Key::KeypadEnter:
            // Without a selection sel0 equals sel1, so replacing that empty range simply inserts
            // the line break at the caret.
            if (command_held(m))
                end_text_editing(app);
            else
                edit_text_range(app, sel0, sel1, "\n", time);
            return true;
        case Key::Escape: end_text_editing(app); return true;
        default:
            if (e.key == key_of('a') && command_held(m)) {
                // The caret goes to the end and the anchor to 0, so a following Shift+Left shrinks
                // the selection from its end.
                TextEditSession& w = *app.text_edit;
                w.anchor = 0;
                w.caret = length;
                w.last_edit = time;
            }
            return true;  // without the command key every key is the editor's
    }
}

// An empty selection makes this an insertion at the caret, and an empty `with` makes it a
// deletion.
void replace_selection(AppState& app, std::string_view with, double time) {
    const ShapeObject& box = *edited_text(app);
    const auto [start, end] = text_selection(*app.text_edit, utf8_length(box.text));
    edit_text_range(app, start, end, with, time);
}

// One event; true when the editor took it.
bool take_event(AppState& app, const InputEvent& e, double time, const TextClipboard& clipboard) {
    switch (e.kind) {
        case InputEvent::Kind::Text: {
            // The final text takes the place of the composed one, so the composition goes first,
            // even when typeable_text leaves nothing to insert.
            app.text_edit->composition.clear();
            const std::string typed = typeable_text(e.text);
            if (!typed.empty()) replace_selection(app, typed, time);
            return true;
        }
        case InputEvent::Kind::TextComposition:
            // Only the session holds the composition; the box's text stays as it is until a Text
            // event arrives.
            app.text_edit->composition = e.text;
            return true;
        case InputEvent::Kind::KeyUp:
            // Releases are judged by the same rule as presses in key_press, using the modifiers
            // held at the release.
            return !command_held(e.mods) || command_key_for_editor(e.key);
        case InputEvent::Kind::KeyDown: break;
        default: return false;
    }
    const bool cut = is_cut_command(e);
    // With nothing selected, or nothing to paste below, the press falls through to key_press,
    // which turns away command keys outside its list.
    if (is_copy_command(e) || cut) {
        const std::string chosen = selected_text(app);
        if (!chosen.empty()) {
            if (clipboard.write) clipboard.write(chosen);
            if (cut) replace_selection(app, "", time);
            return true;
        }
    } else if (is_paste_command(e)) {
        // A missing reader counts as an empty clipboard.
        const std::string pasted = clipboard.read ? pasted_text(clipboard.read()) : std::string();
        if (!pasted.empty()) {
            replace_selection(app, pasted, time);
            return true;
        }
    }
    return key_press(app, e, time);
}

std::string read_system_clipboard() { return platform::clipboard_text(); }
bool write_system_clipboard(std::string_view text) { return platform::set_clipboard_text(text); }

}  // namespace

TextClipboard system_text_clipboard() { return {read_system_clipboard, write_system_clipboard}; }

std::string typeable_text(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (size_t pos = 0; pos < typed.size();) {
        const char32_t c = next_code_point(typed, pos);
        // These ranges are control characters, including tab and line feed, so line breaks enter a
        // box through Enter or a paste. The test needs decoded characters: the second byte of "Ü"
        // is 156 and would be dropped by a test on bytes.
        if (c < 32 || (c >= 127 && c <= 159)) continue;
        append_utf8(out, c);
    }
    return out;
}

// Scanning bytes is enough, because a CR byte never occurs inside a multi-byte UTF-8 character.
// "a\r\nb\rc" becomes "a\nb\nc".
std::string pasted_text(std::string_view pasted) {
    std::string out;
    out.reserve(pasted.size());
    for (size_t i = 0; i < pasted.size(); ++i) {
        if (pasted[i] != '\r') {
            out.push_back(pasted[i]);
            continue;
        }
        out.push_back('\n');
        if (i + 1 < pasted.size() && pasted[i + 1] == '\n') ++i;
    }
    return out;
}

void text_edit_events(AppState& app, std::span<InputEvent> events, double time, const TextClipboard& clipboard) {
    for (InputEvent& e : events) {
        // Tested again for each event, because an earlier one such as Escape can end the session;
        // the events after it then stay unconsumed.
        if (!app.text_edit || !edited_text(app)) return;
        if (e.consumed) continue;
        if (take_event(app, e, time, clipboard)) e.consumed = true;
    }
}

void text_edit_keys(AppState& app, FrameContext& fx) {
    if (!app.text_edit) return;
    const bool matches = edited_text(app) && app.doc.current_layer == app.text_edit->layer &&
                         app.current_tool == Tool::Text && app.text_edit->state != TextEditSession::Closed;
    if (!matches) {
        end_text_editing(app);
        return;
    }
    // A focused text field elsewhere gets the keys; the session stays open meanwhile.
    if (fx.text_field_focused) return;
    text_edit_events(app, fx.events, fx.time, system_text_clipboard());
}

}  // namespace bw
