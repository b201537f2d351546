/*
 * Draws the layer buttons and rows and turns clicks into changes of visibility, selection and
 * name. The row helpers only draw and detect clicks; the rules sit in the click, start and finish
 * functions they call. The selection is one current layer plus a list of further ones. A rename
 * lives in the app state: a filled `rename_buffer` means one is running, `rename_layer` tells
 * whose row shows the text field, and finishing empties the buffer whatever the outcome.
 */
#include "app/panels/layers_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/canvas/eyedropper_tool.h"
#include "app/commands/command_conventions.h"
#include "app/commands/layer_commands.h"
#include "app/panels/panel_toggle_button.h"
#include "app/panels/toolbar.h"
#include "app/settings/theme.h"
#include "app/settings/ui_text.h"
#include "app/widgets/option_widgets.h"
#include "core/base/utf8.h"
#include "core/model/undo_history.h"
#include "core/render/layer_ops.h"
#include "imgui.h"
#include "imgui_stdlib.h"

namespace bw {
namespace {

constexpr float kEyeSize = 20.0f;

bool listed(const std::vector<LayerId>& ids, LayerId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Both places must be checked, because a Shift-click leaves the current layer out of the list.
bool is_selected(const Document& doc, LayerId id) {
    return doc.current_layer == id || listed(doc.selected_layers, id);
}

// One selected object layer makes its tool current; the pen's layer makes the Line tool.
void tool_for_selection(AppState& app) {
    const Document& doc = app.doc;
    const std::vector<LayerId> ids = selected_layer_ids(doc);
    // With several layers selected, or none, the tool stays as it is.
    if (ids.size() != 1) return;
    const Layer* layer = doc.find_layer(ids[0]);
    if (!layer) return;
    // A layer without a shape is taken to have pixels, since `pixels()` is used below without a
    // check. Plain pixel layers that are not ink match neither branch and keep the current tool.
    if (const ShapeObject* shape = layer->shape()) {
        make_tool_current(app, shape->tool);
        if (is_shape_tool(shape->tool)) app.last_shape_tool = shape->tool;
    } else if (layer->pixels()->ink || doc.ink_layer == layer->id) {
        app.current_tool = Tool::Pen;
    }
}

void eye_toggle(AppState& app, const Layer& layer) {
    ImGui::PushID("eye");
    const ImVec2 lo = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("##eye", ImVec2(kEyeSize, kEyeSize));
    ImGui::PopID();
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList* d = ImGui::GetWindowDrawList();
    const ImU32 c = layer.visible ? ImGui::GetColorU32(ImGuiCol_Text) : IM_COL32(110, 110, 110, 255);
    const ImVec2 m(lo.x + kEyeSize / 2, lo.y + kEyeSize / 2);
    ImVec2 outline[32];
    for (int i = 0; i < 32; ++i) {
        // 32 steps of 11.25° close the full turn, and the last factor converts degrees to radians.
        // Step 8 is 90°, which lies 4.8 below the centre because screen y grows downwards.
        const float a = static_cast<float>(i) * 11.25f * 0.017453292f;
        outline[i] = ImVec2(m.x + 0.44f * kEyeSize * std::cos(a), m.y + 0.24f * kEyeSize * std::sin(a));
    }
    d->AddPolyline(outline, 32, c, ImDrawFlags_Closed, 1.3f);
    if (layer.visible)
        d->AddCircleFilled(m, 0.13f * kEyeSize, c);
    else
        d->AddLine(ImVec2(lo.x + 4, lo.y + kEyeSize - 4), ImVec2(lo.x + kEyeSize - 4, lo.y + 4), c, 1.5f);
    if (hovered) ImGui::SetTooltip("%s", tr_c("Mostrar/ocultar (Alt: só esta camada)"));
    // Runs after the drawing, so the eye shows its old state until the next frame.
    if (clicked) click_layer_eye(app, layer.id, ImGui::GetIO().KeyAlt);
}

bool escape_in(const FrameContext& fx) {
    for (const InputEvent& e : fx.events)
        if (e.kind == InputEvent::Kind::KeyDown && e.key == Key::Escape) return true;
    return false;
}

// Needs `rename_buffer` to be filled, as `layer_row` checks; the field edits that string in place.
void rename_field(AppState& app, FrameContext& fx) {
    // The window's storage outlives the frame, which lets the field know whether it had the
    // keyboard last time.
    ImGuiStorage* memory = ImGui::GetStateStorage();
    const ImGuiID had_focus = ImGui::GetID("##rename_had_focus");
    ImGui::SetNextItemWidth(-1.0f);
    // Typing starts at once: the field asks for the keyboard when it had it neither now
    // nor in the previous frame.
    if (!memory->GetBool(had_focus, false)) ImGui::SetKeyboardFocusHere();
    ImGui::InputText("##rename", &*app.rename_buffer, ImGuiInputTextFlags_AutoSelectAll);
    memory->SetBool(had_focus, ImGui::IsItemActive());
    if (ImGui::IsItemDeactivated()) {
        // Finishing removes the field from the next frame, so the mark has to be cleared now for
        // the next rename to ask for the keyboard.
        memory->SetBool(had_focus, false);
        // Enter, Escape and a click elsewhere all deactivate the field alike; the frame's key
        // events tell a cancel from a confirmation.
        finish_layer_rename(app, escape_in(fx));
    }
}

void name_button(AppState& app, const Layer& layer, bool selected) {
    const ImVec2 lo = ImGui::GetCursorScreenPos();
    // `InvisibleButton` does not accept a zero width, so a row squeezed to nothing still gets 1.
    const float w = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const float h = ImGui::GetFrameHeight();
    // The name is drawn as text, never read as a label: any bytes may stand in it.
    const bool clicked = ImGui::InvisibleButton("##name", ImVec2(w, h));
    const bool hovered = ImGui::IsItemHovered(), held = ImGui::IsItemActive();
    const bool double_clicked = hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    ImDrawList* d = ImGui::GetWindowDrawList();
    const ImVec2 hi(lo.x + w, lo.y + h);
    const float rounding = ImGui::GetStyle().FrameRounding;
    if (selected) {
        const ThemeColour f = palette(app.prefs.night_theme).selection_fill;
        d->AddRectFilled(lo, hi, IM_COL32(f.r, f.g, f.b, f.a), rounding);
    } else if (held || hovered) {
        d->AddRectFilled(lo, hi, ImGui::GetColorU32(held ? ImGuiCol_ButtonActive : ImGuiCol_ButtonHovered), rounding);
    }
    if (selected || held || hovered) d->AddRect(lo, hi, ImGui::GetColorU32(ImGuiCol_Text, 0.5f), rounding);
    const ImVec2 pad = ImGui::GetStyle().FramePadding;
    // Text drawn straight into the draw list is not cut to the button, so a long name needs this
    // clip.
    d->PushClipRect(lo, hi, true);
    d->AddText(ImVec2(lo.x + pad.x, lo.y + pad.y), ImGui::GetColorU32(ImGuiCol_Text), layer.name.data(),
               layer.name.data() + layer.name.size());
    d->PopClipRect();
    // ImGui reports a double click on the second press but a plain click on release, so the first
    // click has already gone through `click_layer_name` and may have deselected this layer.
    // `start_layer_rename` makes it current again. Both calls may remove layers, so `layer` is not
    // used after them.
    if (double_clicked) {
        start_layer_rename(app, layer.id);
    } else if (clicked) {
        const ImGuiIO& io = ImGui::GetIO();
        click_layer_name(app, layer.id, Mods{.ctrl = io.KeyCtrl, .shift = io.KeyShift, .alt = io.KeyAlt});
    }
}

void layer_row(AppState& app, FrameContext& fx, const Layer& layer) {
    // ImGui takes int ids, so the layer id goes in as two halves. Ids 1 and 4294967297 share the
    // low half 1 and differ only in the high one, 0 against 1.
    ImGui::PushID(static_cast<int>(layer.id));
    ImGui::PushID(static_cast<int>(layer.id >> 32));
    const bool selected = is_selected(app.doc, layer.id);
    eye_toggle(app, layer);
    ImGui::SameLine();
    if (app.rename_buffer && app.rename_layer == layer.id)
        rename_field(app, fx);
    else
        name_button(app, layer, selected);
    ImGui::PopID();
    ImGui::PopID();
}

// A disabled ImGui button reports no click, so callers can act on the result without testing the
// condition again.
bool button(const char* label, bool enabled) {
    ImGui::BeginDisabled(!enabled);
    const bool clicked = ImGui::Button(label);
    ImGui::EndDisabled();
    return clicked;
}

// `hint()` gives the hover text; it is built only while the button is hovered.
template <class Hint>
bool button(const char* label, bool enabled, Hint hint) {
    const bool clicked = button(label, enabled);
    // Disabled items do not count as hovered by default; the flag lets a greyed button still
    // explain itself.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", std::string(hint()).c_str());
    return clicked;
}

}  // namespace

void click_layer_eye(AppState& app, LayerId id, bool alt) {
    Document& doc = app.doc;
    Layer* clicked = doc.find_layer(id);
    if (!clicked) return;
    if (!alt) {
        // The clicked layer sets the state for the whole group instead of each layer flipping: if
        // it is visible and another selected layer is hidden, both end up hidden. A click outside
        // the selection affects that layer alone.
        const bool show = !clicked->visible;
        const std::vector<LayerId> selected = selected_layer_ids(doc);
        const bool group = listed(selected, id);
        for (Layer& l : doc.layers)
            if (group ? listed(selected, l.id) : l.id == id) l.visible = show;
    } else if (doc.saved_visibility && doc.solo_layer == id) {
        // A second Alt-click on the layer shown alone brings back the saved state. Layers deleted
        // since are skipped, and layers added since keep the visibility they have.
        for (const auto& [lid, visible] : *doc.saved_visibility)
            if (Layer* l = doc.find_layer(lid)) l->visible = visible;
        doc.saved_visibility.reset();
    } else {
        // Saved only when nothing is saved yet. Alt-clicking A and then B keeps the state from
        // before A, so a further Alt-click on B restores that and not the view of A alone.
        if (!doc.saved_visibility) {
            std::vector<std::pair<LayerId, bool>> saved;
            for (const Layer& l : doc.layers) saved.emplace_back(l.id, l.visible);
            doc.saved_visibility = std::move(saved);
        }
        for (Layer& l : doc.layers) l.visible = l.id == id;
        doc.solo_layer = id;
    }
    ++doc.revision;
}

void click_layer_name(AppState& app, LayerId id, Mods mods) {
    // Ending a text edit can remove a layer, so it comes before any index is taken.
    end_text_editing(app);
    Document& doc = app.doc;
    doc.edit_merged = false;
    const auto current_index = doc.current_layer ? doc.layer_index(*doc.current_layer) : std::nullopt;
    const auto clicked_index = doc.layer_index(id);
    if (mods.shift && current_index && clicked_index) {
        // The current layer stays the fixed end of the range. With current index 4 and a click on
        // 2, layers 2 and 3 enter the list and 4 remains current, so the next Shift-click is
        // measured from 4 again.
        const size_t lo = std::min(*current_index, *clicked_index), hi = std::max(*current_index, *clicked_index);
        doc.selected_layers.clear();
        for (size_t i = lo; i <= hi; ++i)
            if (doc.layers[i].id != *doc.current_layer) doc.selected_layers.push_back(doc.layers[i].id);
    } else if (mods.ctrl) {
        std::vector<LayerId> ids = selected_layer_ids(doc);
        // Ctrl adds or removes just the clicked layer and leaves the others selected.
        if (listed(ids, id))
            std::erase(ids, id);
        else
            ids.push_back(id);
        set_layer_selection(doc, ids);
    } else if (!is_selected(doc, id) || !doc.selected_layers.empty()) {
        // Clicking one of several selected layers leaves only that one; clicking the sole selected
        // layer falls through to the last branch and clears the selection.
        set_layer_selection(doc, {id});
    } else {
        set_layer_selection(doc, {});
    }
    tool_for_selection(app);
}

void start_layer_rename(AppState& app, LayerId id) {
    end_text_editing(app);
    Document& doc = app.doc;
    // Looked up after the text edit has ended, since that may have removed this very layer; then
    // no rename starts.
    const Layer* layer = doc.find_layer(id);
    if (!layer) return;
    if (doc.current_layer != id) doc.edit_merged = false;
    doc.current_layer = id;
    doc.selected_layers.clear();
    app.rename_layer = id;
    // Typing goes into a copy, so a cancelled rename has nothing to undo in the document.
    app.rename_buffer = layer->name;
}

void finish_layer_rename(AppState& app, bool escape_pressed) {
    if (!app.rename_buffer) return;
    // The buffer is taken and emptied before any check, so each return below also ends the rename.
    const std::string typed = std::move(*app.rename_buffer);
    app.rename_buffer.reset();
    Document& doc = app.doc;
    const std::string name(trim_white_space(typed));
    const Layer* layer = doc.find_layer(app.rename_layer);
    // None of these cases leaves an undo step. Typing " Sky " for a layer already named "Sky"
    // counts as unchanged, because the spaces are trimmed first.
    if (escape_pressed || name.empty() || !layer || name == layer->name) return;
    // Taken before the write, so that undo brings back the old name.
    push_undo_snapshot(doc);
    doc.find_layer(app.rename_layer)->name = name;
}

void layers_panel(AppState& app, FrameContext& fx) {
    // A rename whose layer went away (undo, delete) ends without a change.
    if (app.rename_buffer && !app.doc.find_layer(app.rename_layer)) app.rename_buffer.reset();

    ImGui::AlignTextToFramePadding();
    heading_text(tr_c("Camadas"));
    // In a panel narrower than 24 the offset becomes 0, which `SameLine` reads as directly after
    // the heading.
    ImGui::SameLine(std::max(ImGui::GetContentRegionMax().x - 24.0f, 0.0f));
    if (panel_toggle_button(true)) app.side_panel_visible = false;

    const Document& doc = app.doc;
    const bool has_current = doc.current_layer.has_value();
    if (button(tr_c("Subir"), has_current)) move_layer_up(app);
    ImGui::SameLine();
    if (button(tr_c("Descer"), has_current)) move_layer_down(app);
    ImGui::SameLine();
    if (button(tr_c("Excluir"), has_current, [] { return tr("Del"); })) delete_selected_layers(app);

    const auto with_key = [](std::string_view text) {
        // Puts the command key's name in place of `{key}` after translation, so one translated
        // text serves whatever name the key has.
        return [text] { return tr_fmt(text, {{"key", std::string(kCommandKeyName)}}); };
    };
    const auto index = has_current ? doc.layer_index(*doc.current_layer) : std::nullopt;
    // The bottom layer has index 0 and nothing beneath it to merge into.
    if (button(tr_c("Mesclar Abaixo"), index && *index > 0,
               with_key("Mescla a camada selecionada com a de baixo  ({key}+E)")))
        merge_down(app, fx.time);
    ImGui::SameLine();
    if (button(tr_c("Duplicar"), has_current, with_key("Duplicar camada  ({key}+J)")))
        duplicate_layers(app, fx.time);
}

// Index 0 is the bottom layer, so the rows run backwards to show the top one first: three layers
// are drawn as 2, 1, 0. The test before the decrement stops the unsigned index from wrapping below
// zero.
void layer_rows(AppState& app, FrameContext& fx) {
    if (app.doc.layers.empty()) {
        ImGui::TextDisabled("%s", tr_c("Nenhuma camada"));
        return;
    }
    // A row's handlers run after it is drawn; ending a text edit there may remove a layer,
    // so the index is checked again for every row.
    for (size_t k = app.doc.layers.size(); k-- > 0;)
        if (k < app.doc.layers.size()) layer_row(app, fx, app.doc.layers[k]);
}

}  // namespace bw
