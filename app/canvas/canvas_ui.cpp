// The canvas: the central panel's picture of the page and the pointer's tool actions.
// Paints, in order: background, (empty page: the hint, and nothing else), fit, zoom and
// pan, checkerboard, page edge, dot grid under the layers of a notebook, the layers, dot
// grid over the layers of an image, the shape preview, then the transform frame or the
// tools' overlays; then the frame's gestures go to the tools.
#include <algorithm>
#include <cmath>

#include "app/canvas/canvas_view.h"
#include "app/canvas/dot_grid.h"
#include "app/canvas/layer_textures.h"
#include "app/canvas/pointer_gestures.h"
#include "app/canvas/tool_actions.h"
#include "app/canvas/tool_dispatch.h"
#include "app/frame_hooks.h"
#include "app/ui_text.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr float kHintTextSize = 22.0f;

ImU32 colour(Rgba c) { return IM_COL32(c[0], c[1], c[2], c[3]); }
ImVec2 im(PointF p) { return ImVec2(p.x, p.y); }

Rgba canvas_background(const AppState& app) {
    if (app.doc.notebook) return {app.doc.paper[0], app.doc.paper[1], app.doc.paper[2], 255};
    return app.prefs.night_theme ? Rgba{0x0B, 0x0F, 0x17, 255} : Rgba{0x26, 0x26, 0x26, 255};
}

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

void draw_checkerboard(AppState& app, const TextureBackend& gpu, ImDrawList* draw, const ScreenRect& page) {
    if (!app.checker_texture) {
        const uint8_t dark = 205, light = 245;
        const uint8_t px[16] = {dark, dark, dark, 255, light, light, light, 255,
                                light, light, light, 255, dark, dark, dark, 255};
        app.checker_texture = gpu.create(px, 2, 2, 8, false, true);
    }
    if (app.checker_texture->id == 0) return;
    // Two texels a repeat, 16 points a repeat: 8-point squares whatever the zoom.
    draw->AddImage(app.checker_texture->imgui_id(), im(page.min), im(page.max), ImVec2(0, 0),
                   ImVec2(page.width() / 16.0f, page.height() / 16.0f));
}

// A pale page on a background of its own colour gets an edge.
void draw_page_edge(const AppState& app, ImDrawList* draw, const ScreenRect& page, Rgba bg) {
    const Document& doc = app.doc;
    if (doc.layers.empty()) return;
    const PixelContent* px = doc.layers.front().pixels();
    if (!px || px->pixels->empty() || !px->pixels->valid()) return;
    const uint8_t* p = px->pixels->pixel(0, 0);
    const auto near = [](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) <= 12; };
    if (p[3] < 201 || !near(p[0], bg[0]) || !near(p[1], bg[1]) || !near(p[2], bg[2])) return;
    draw->AddRect(im(page.min), im(page.max), IM_COL32(0x8C, 0x8C, 0x8C, 255), 0.0f, 0, 1.0f);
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
        default: break;
    }
}

}  // namespace

void update_layer_textures(AppState& app) { refresh_layer_textures(app, gl_texture_backend()); }

void canvas_ui(AppState& app, FrameContext& fx, const ScreenRect& area) {
    const ToolEntryPoints& tools = canvas_tools();
    const TextureBackend gpu = gl_texture_backend();
    app.canvas_rect = area;  // 1
    ImGui::SetCursorScreenPos(im(area.min));
    ImGui::InvisibleButton("##canvas", ImVec2(std::max(area.width(), 1.0f), std::max(area.height(), 1.0f)),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->PushClipRect(im(area.min), im(area.max), true);

    const Rgba bg = canvas_background(app);  // 2
    draw->AddRectFilled(im(area.min), im(area.max), colour(bg));

    const PointerFrame pointer =
        track_pointer(app.gesture.pointer, PointerFrameInput{fx.events, area, hovered, fx.time, frame_mods()});
    Document& doc = app.doc;
    if (doc.width == 0 || doc.height == 0) {  // 3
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
    const ScreenRect page{view.to_screen({0, 0}),
                          view.to_screen({static_cast<float>(doc.width), static_cast<float>(doc.height)})};
    if (!doc.notebook) {
        draw_checkerboard(app, gpu, draw, page);  // 7
        draw_page_edge(app, draw, page, bg);      // 8
    } else {
        draw_dot_grid(app, draw, page, area);  // 9
    }
    platform::begin_premultiplied_blend(draw);  // 10
    for (const Layer& layer : doc.layers) {
        if (!layer.visible) continue;
        const auto it = app.layer_texture_cache.entries.find(layer.id);
        if (it != app.layer_texture_cache.entries.end()) draw_layer_texture(draw, it->second, view, layer.opacity, area);
    }
    if (app.preview_texture) {  // 12 (premultiplied like the layers)
        const RectF& r = app.preview_texture->rect;
        draw->AddImage(app.preview_texture->tex.imgui_id(), im(view.to_screen({r.left, r.top})),
                       im(view.to_screen({r.right, r.bottom})));
    }
    platform::end_premultiplied_blend(draw);
    if (!doc.notebook) draw_dot_grid(app, draw, page, area);  // 11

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
        draw->PopClipRect();
        return;
    }
    for (OverlayHandler overlay : {tools.move_frame, tools.text_editing, tools.selection, tools.guides,
                                   tools.gradient_line, tools.brush_circles})
        if (overlay) overlay(app, painter);

    DispatchState state;  // 14
    state.tool = app.current_tool;
    state.colour_pick_armed = tools.colour_pick_armed && tools.colour_pick_armed(app);
    if (state.colour_pick_armed) painter.cursor = CanvasCursor::Crosshair;
    for (const CanvasAction& a : plan_canvas_actions(pointer, state))
        run_canvas_action(app, tools, a, fx.time, pointer.pressure);
    if (hovered) set_cursor(app, painter, fx);
    draw->PopClipRect();
}

}  // namespace bw
