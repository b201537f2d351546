/*
 * Paints the canvas through draw_page_picture, which shows a kept offscreen picture or, when
 * compose returns false, draws straight into the given list. Both ways run through
 * draw_everything. compose decides how much to repaint from two sources: composite_key covers the
 * view, the page and the layer stack, while the change marks on the layer texture entries cover
 * the layers' pixels. Whatever draw_everything comes to depend on has to reach one of the two, or
 * the kept picture goes stale.
 */
#include "app/canvas/page_composite.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "app/canvas/dot_grid.h"
#include "app/canvas/transform_frame.h"
#include "core/base/hash.h"
#include "imgui.h"

namespace bw {
namespace {

// The picture a shown layer has, if any.
const LayerTextureEntry* picture_of(const AppState& app, const Layer& l) {
    if (!l.visible) return nullptr;
    const auto it = app.layer_texture_cache.entries.find(l.id);
    return it != app.layer_texture_cache.entries.end() && it->second.place ? &it->second : nullptr;
}

ImU32 colour(Rgba c) { return IM_COL32(c[0], c[1], c[2], c[3]); }
ImVec2 im(PointF p) { return ImVec2(p.x, p.y); }

void draw_checkerboard(const AppState& app, ImDrawList* draw, const ScreenRect& page) {
    if (!app.checker_texture || app.checker_texture->id == 0) return;
    // Two texels a repeat, 16 points a repeat: 8-point squares whatever the zoom.
    draw->AddImage(app.checker_texture->imgui_id(), im(page.min), im(page.max), ImVec2(0, 0),
                   ImVec2(page.width() / 16.0f, page.height() / 16.0f));
}

// In paint order: background, an image's checkerboard and edge, the grid under a notebook's
// layers, the layers, the grid over an image's layers.
void draw_everything(const AppState& app, ImDrawList* draw, const CanvasView& view, const ScreenRect& clip,
                     const ScreenRect& page) {
    // The fill is opaque, so in a partial repaint it first covers what the picture held inside the
    // clip.
    draw->AddRectFilled(im(clip.min), im(clip.max), colour(canvas_background(app)));
    if (!app.doc.notebook) {
        draw_checkerboard(app, draw, page);
        if (page_needs_edge(app)) draw->AddRect(im(page.min), im(page.max), IM_COL32(0x8C, 0x8C, 0x8C, 255), 0.0f, 0, 1.0f);
    } else {
        draw_dot_grid(app, draw, page, clip);
    }
    platform::begin_premultiplied_blend(draw);
    for (const Layer& l : app.doc.layers) {
        if (l.visible && draw_transformed_layer(draw, app, l, view, clip)) continue;
        if (const LayerTextureEntry* e = picture_of(app, l)) draw_layer_texture(draw, *e, view, l.opacity, clip);
    }
    platform::end_premultiplied_blend(draw);
    if (!app.doc.notebook) draw_dot_grid(app, draw, page, clip);
}

void make_checker(AppState& app, const TextureBackend& gpu) {
    if (app.checker_texture || app.doc.notebook) return;
    const uint8_t dark = 205, light = 245;
    const uint8_t px[16] = {dark, dark, dark, 255, light, light, light, 255, light, light, light, 255, dark, dark, dark, 255};
    app.checker_texture = gpu.create(px, 2, 2, 8, false, true);
}

uint64_t composite_key(const AppState& app, const CanvasView& view, const ScreenRect& area) {
    SipHasher13 h;
    const auto f32 = [&](float v) { h.write_u32(std::bit_cast<uint32_t>(v)); };
    for (float v : {area.min.x, area.min.y, area.max.x, area.max.y, view.pan.x, view.pan.y, view.zoom}) f32(v);
    const Document& d = app.doc;
    h.write_u8(app.grid_mode);
    h.write_u8(d.notebook);
    const Rgba bg = canvas_background(app);
    h.write(bg.data(), bg.size());
    // Hashed by itself because it depends on the bottom layer's corner pixel: a stroke there can
    // bring or remove an edge around the whole page, far outside the changed rectangle.
    h.write_u8(page_needs_edge(app));
    h.write_u32(d.width);
    h.write_u32(d.height);
    if (app.grid_mode != 0) {
        const Rgba c = dot_grid_colour(app);  // chosen against the paper or the bottom layer
        h.write(c.data(), c.size());
    }
    // Ids go in by paint order, so adding, removing or reordering layers changes the key, as
    // hiding or fading one does.
    for (const Layer& l : d.layers) {
        h.write_u64(l.id);
        h.write_u8(l.visible);
        f32(l.opacity);
    }
    return h.finish();
}

// The smallest rectangle around both: x from 0 to 10 and from 50 to 60 gives 0 to 60, so two
// distant changes also repaint what lies between them.
ScreenRect unite(const std::optional<ScreenRect>& a, const ScreenRect& b) {
    if (!a) return b;
    return {{std::min(a->min.x, b.min.x), std::min(a->min.y, b.min.y)},
            {std::max(a->max.x, b.max.x), std::max(a->max.y, b.max.y)}};
}

// Composes the picture again where it is out of date; false when there is no picture.
bool compose(AppState& app, PageComposite& c, const CanvasView& view, const ScreenRect& area, const ScreenRect& page,
             const TextureBackend& gpu) {
    if (!gpu.create_target || !gpu.render_target || !gpu.release_target) return false;
    // Under an open transform the picture changes with every move of the frame: composing
    // it first would only add a pass.
    if (app.layer_transform) return false;
    const uint32_t w = static_cast<uint32_t>(std::lround(area.width()));
    const uint32_t h = static_cast<uint32_t>(std::lround(area.height()));
    // Like the returns above, this one leaves the change marks set, so the next picture composed
    // still learns of them.
    if (w == 0 || h == 0) return false;
    bool whole = false;
    if (c.target.fbo == 0 || c.target.tex.width != w || c.target.tex.height != h) {
        if (c.target.fbo != 0) gpu.release_target(c.target);
        c.target = gpu.create_target(w, h);
        if (c.target.fbo == 0) return false;
        whole = true;
    }
    const uint64_t key = composite_key(app, view, area);
    whole |= key != c.key;
    std::optional<ScreenRect> region;
    for (auto& [id, e] : app.layer_texture_cache.entries) {
        const Layer* l = app.doc.find_layer(id);
        const bool shown = l && l->visible;
        if (shown && e.changed_whole) whole = true;
        if (shown && !whole && e.changed_rect)
            if (std::optional<ScreenRect> r = changed_screen_rect(e, *e.changed_rect, view, area)) region = unite(region, *r);
        // Cleared for hidden layers too: showing one changes the key, which repaints everything
        // anyway.
        e.changed_whole = false;
        e.changed_rect.reset();
    }
    c.key = key;
    if (!whole && !region) return true;
    const ScreenRect clip = whole ? area : *region;
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushClipRect(ImVec2(clip.min.x, clip.min.y), ImVec2(clip.max.x, clip.max.y));
    // Filled shapes sample the white texel of the font atlas, and a list made by hand has no
    // texture set until one is pushed.
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    draw_everything(app, &list, view, clip, page);
    gpu.render_target(c.target, list, area.min.x, area.min.y, clip.min.x, clip.min.y, clip.max.x, clip.max.y);
    return true;
}

}  // namespace

// Alpha is 255 in every branch; draw_page_picture relies on that when it draws the picture as
// opaque.
Rgba canvas_background(const AppState& app) {
    if (app.doc.notebook) return {app.doc.paper[0], app.doc.paper[1], app.doc.paper[2], 255};
    return app.prefs.night_theme ? Rgba{0x0B, 0x0F, 0x17, 255} : Rgba{0x26, 0x26, 0x26, 255};
}

bool page_needs_edge(const AppState& app) {
    const Document& doc = app.doc;
    if (doc.notebook || doc.layers.empty()) return false;
    const PixelContent* px = doc.layers.front().pixels();
    if (!px || px->pixels->empty() || !px->pixels->valid()) return false;
    const uint8_t* p = px->pixels->pixel(0, 0);
    const Rgba bg = canvas_background(app);
    // Against the grey 0x26 (38), channel values from 26 to 50 are near; one channel outside its
    // range is enough for no edge.
    const auto near = [](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) <= 12; };
    return p[3] >= 201 && near(p[0], bg[0]) && near(p[1], bg[1]) && near(p[2], bg[2]);
}

std::optional<ScreenRect> changed_screen_rect(const LayerTextureEntry& e, const DirtyRect& r, const CanvasView& view,
                                              const ScreenRect& area) {
    if (!e.place || e.width == 0 || e.height == 0) return std::nullopt;
    const RectF& p = e.place->rect;
    // Page pixels per texture pixel: a texture 200 wide on a rectangle 400 wide gives 2, so column
    // 10 starts 20 from the left edge.
    const float sx = p.width() / static_cast<float>(e.width), sy = p.height() / static_cast<float>(e.height);
    PointF a = view.to_screen({p.left + static_cast<float>(r.x0) * sx, p.top + static_cast<float>(r.y0) * sy});
    PointF b = view.to_screen({p.left + static_cast<float>(r.x1) * sx, p.top + static_cast<float>(r.y1) * sy});
    if (e.place->angle != 0) {
        // A turned layer: its whole rectangle (turning keeps it within the circle about it).
        a = view.to_screen({p.left, p.top});
        b = view.to_screen({p.right, p.bottom});
        // Half the diagonal reaches every corner at any angle: 30 by 40 on screen gives 25, a box
        // of 50 by 50 about the centre.
        const float grow = std::hypot(b.x - a.x, b.y - a.y) / 2;
        const PointF c{(a.x + b.x) / 2, (a.y + b.y) / 2};
        a = {c.x - grow, c.y - grow};
        b = {c.x + grow, c.y + grow};
    }
    // Smooth sampling reaches a pixel's neighbours: one pixel more, and a point to round.
    // Zoomed out, the smaller copies drawn average blocks up to two points wide around the
    // change and blend with their neighbours too.
    const float pad = view.zoom < 1.0f ? 6.0f : view.zoom + 1.0f;
    ScreenRect s{{std::floor(std::max(std::min(a.x, b.x) - pad, area.min.x)), std::floor(std::max(std::min(a.y, b.y) - pad, area.min.y))},
                 {std::ceil(std::min(std::max(a.x, b.x) + pad, area.max.x)), std::ceil(std::min(std::max(a.y, b.y) + pad, area.max.y))}};
    // The cut leaves a change beyond the area with its ends reversed: a start at 896 with the area
    // ending at 800 puts max below min.
    if (!(s.max.x > s.min.x) || !(s.max.y > s.min.y)) return std::nullopt;
    return s;
}

void draw_page_picture(AppState& app, ImDrawList* draw, const CanvasView& view, const ScreenRect& area,
                       const TextureBackend& gpu) {
    if (!draw) return;
    // Made before either path, since draw_everything only reads the app and leaves the squares out
    // when there is no texture.
    make_checker(app, gpu);
    const Document& doc = app.doc;
    const ScreenRect page{view.to_screen({0, 0}),
                          view.to_screen({static_cast<float>(doc.width), static_cast<float>(doc.height)})};
    PageComposite& c = app.page_composite;
    if (!compose(app, c, view, area, page, gpu)) {
        draw_everything(app, draw, view, area, page);
        return;
    }
    // Opaque (the background is); the picture's rows run bottom to top.
    platform::begin_opaque(draw);
    // Drawn at the target's own whole size rather than the area's, so that one texel covers one
    // point even when the area's size was rounded.
    draw->AddImage(c.target.tex.imgui_id(), ImVec2(area.min.x, area.min.y),
                   ImVec2(area.min.x + static_cast<float>(c.target.tex.width),
                          area.min.y + static_cast<float>(c.target.tex.height)),
                   ImVec2(0, 1), ImVec2(1, 0));
    platform::end_opaque(draw);
}

void release_page_composite(AppState& app, const TextureBackend& gpu) {
    PageComposite& c = app.page_composite;
    if (c.target.fbo != 0 && gpu.release_target) gpu.release_target(c.target);
    // Forgetting the handle makes the next compose create a new target and repaint everything, and
    // keeps a second call from releasing the old one twice.
    c = PageComposite{};
}

}  // namespace bw
