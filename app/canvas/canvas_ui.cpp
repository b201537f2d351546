// The canvas: the central panel's picture of the page and the pointer's tool actions.
// Paints, in order: background, (empty page: the hint, and nothing else), fit, zoom and
// pan, checkerboard, page edge, dot grid under the layers of a notebook, the layers, dot
// grid over the layers of an image, the shape preview, then the transform frame or the
// tools' overlays; then the frame's gestures go to the tools.
#include <algorithm>
#include <cmath>

#include "app/canvas/canvas_view.h"
#include "app/canvas/page_composite.h"
#include "app/canvas/layer_textures.h"
#include "app/canvas/pointer_gestures.h"
#include "app/canvas/tool_actions.h"
#include "app/canvas/tool_dispatch.h"
#include "app/canvas/canvas_ui.h"
#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr float kHintTextSize = 22.0f;

ImU32 colour(Rgba c) { return IM_COL32(c[0], c[1], c[2], c[3]); }
ImVec2 im(PointF p) { return ImVec2(p.x, p.y); }

void draw_hint(ImDrawList* draw, const ScreenRect& area) {
    const char* text = tr_c("Ctrl+V para colar um print\nCtrl+O para abrir um arquivo\nou arraste uma imagem para cá");
    ImFont* font = ImGui::GetFont();
    const ImVec2 size = font->CalcTextSizeA(kHintTextSize, FLT_MAX, 0.0f, text);
    const float cx = (area.min.x + area.max.x) / 2;
    float y = (area.min.y + area.max.y) / 2 - size.y / 2;
    // Each line centred on its own.
    for (const char* line = text; *line;) {
        const char* end = line;
        while (*end && *end != '\n') ++end;
        const float w = font->CalcTextSizeA(kHintTextSize, FLT_MAX, 0.0f, line, end).x;
        draw->AddText(font, kHintTextSize, ImVec2(std::round(cx - w / 2), std::round(y)), IM_COL32(0xAA, 0xAA, 0xAA, 255),
                      line, end);
        y += kHintTextSize;
        line = *end ? end + 1 : end;
    }
}

Mods frame_mods() {
    const ImGuiIO& io = ImGui::GetIO();
    return Mods{.ctrl = io.KeyCtrl, .shift = io.KeyShift, .alt = io.KeyAlt, .super = io.KeySuper};
}

void set_cursor(const AppState& app, CanvasPainter& painter, FrameContext& fx) {
    CanvasCursor c = painter.cursor;
    if (c == CanvasCursor::Default)
        c = app.current_tool == Tool::Move ? CanvasCursor::Move
            : app.current_tool == Tool::Text ? CanvasCursor::Text
                                             : CanvasCursor::Crosshair;
    switch (c) {
        case CanvasCursor::Hidden: ImGui::SetMouseCursor(ImGuiMouseCursor_None); break;
        case CanvasCursor::Move: ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll); break;
        case CanvasCursor::Text: ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput); break;
        case CanvasCursor::Crosshair: fx.requests.crosshair_cursor = true; break;
        case CanvasCursor::ResizeHorizontal: ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW); break;
        case CanvasCursor::ResizeVertical: ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS); break;
        case CanvasCursor::ResizeDiagonalDown: ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNWSE); break;
        case CanvasCursor::ResizeDiagonalUp: ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNESW); break;
        default: break;
    }
}

}  // namespace

void update_layer_textures(AppState& app) { refresh_layer_textures(app, gl_texture_backend()); }

void canvas_ui(AppState& app, FrameContext& fx, const ScreenRect& area) {
    const ToolEntryPoints& tools = canvas_tools();
    const TextureBackend gpu = gl_texture_backend();
    app.canvas_rect = area;  // 1
    // The canvas is one widget: a press on it makes it the active one, which takes the
    // keyboard from a text field of the panels, so shortcuts act on the document again.
    ImGui::SetCursorScreenPos(im(area.min));
    ImGui::InvisibleButton("##canvas", ImVec2(std::max(area.width(), 1.0f), std::max(area.height(), 1.0f)),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->PushClipRect(im(area.min), im(area.max), true);

    const PointerFrame pointer =
        track_pointer(app.gesture.pointer, PointerFrameInput{fx.events, area, hovered, fx.time, frame_mods()});
    Document& doc = app.doc;
    if (doc.width == 0 || doc.height == 0) {  // 2, 3
        draw->AddRectFilled(im(area.min), im(area.max), colour(canvas_background(app)));
        draw_hint(draw, area);
        draw->PopClipRect();
        return;
    }
    if (app.fit_view) fit_view_to_window(app, area, doc.width, doc.height);  // 4
    if (hovered && pointer.pointer)  // 5
        apply_hover_zoom_and_pan(app, ViewInput{*pointer.pointer, pointer.alt_wheel, 1.0f,
                                                pointer.mods.ctrl || pointer.mods.super, pointer.scroll});
    if (pointer.middle_delta.x != 0 || pointer.middle_delta.y != 0) pan_view(app, pointer.middle_delta);  // 6

    const CanvasView view = canvas_view(app);
    draw_page_picture(app, draw, view, area, gpu);  // 2, 7 to 11: background to dot grid
    if (app.preview_texture) {  // 12, premultiplied like the layers
        const RectF& r = app.preview_texture->rect;
        platform::begin_premultiplied_blend(draw);
        draw->AddImage(app.preview_texture->tex.imgui_id(), im(view.to_screen({r.left, r.top})),
                       im(view.to_screen({r.right, r.bottom})));
        platform::end_premultiplied_blend(draw);
    }

    CanvasPainter painter;
    painter.draw = draw;
    painter.view = view;
    painter.canvas = area;
    if (hovered && pointer.pointer) painter.hover = pointer.pointer;
    painter.mods = pointer.mods;
    painter.time = fx.time;
    painter.fx = &fx;

    if (app.layer_transform) {  // 13: the transform owns the canvas
        if (tools.transform_frame) tools.transform_frame(app, painter, pointer);
        if (hovered) set_cursor(app, painter, fx);
        draw->PopClipRect();
        return;
    }
    for (OverlayHandler overlay : {tools.move_frame, tools.text_editing, tools.selection, tools.guides,
                                   tools.gradient_line, tools.brush_circles})
        if (overlay) overlay(app, painter);

    DispatchState state;  // 14
    state.tool = app.current_tool;
    if (tools.colour_pick_keys) tools.colour_pick_keys(app, fx.events);
    state.colour_pick_armed = tools.colour_pick_armed && tools.colour_pick_armed(app);
    if (state.colour_pick_armed) painter.cursor = CanvasCursor::Crosshair;
    for (const CanvasAction& a : plan_canvas_actions(pointer, state))
        run_canvas_action(app, tools, a, fx.time, pointer.pressure);
    if (hovered) set_cursor(app, painter, fx);
    draw->PopClipRect();
}

}  // namespace bw
