#include "app/canvas/layer_textures.h"

#include "app/canvas/page_composite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/canvas/shape_tool.h"
#include "app/canvas/text_preview.h"
#include "app/canvas/transform_preview.h"
#include "core/base/numeric.h"
#include "core/model/fingerprint.h"
#include "core/render/flatten.h"
#include "core/render/layer_ops.h"
#include "core/render/shape_render.h"
#include "core/render/text_box.h"
#include "imgui.h"

namespace bw {

// What a text layer's picture was made from.
struct TextPictureSource {
    ShapeObject box;
    TextBoxMeasure measure;
};

namespace {

// A picture to upload: a layer's straight-alpha pixels or a premultiplied rendering. `data`
// holds the rows from `top` to `height`.
struct Source {
    const uint8_t* data = nullptr;
    uint32_t width = 0, height = 0;
    size_t stride = 0;
    bool premultiplied = false;
    uint32_t top = 0;
};

Source source_of(const PixelBuffer& px) { return {px.data.data(), px.width, px.height, size_t{px.width} * 4, false}; }

uint32_t tile_side(const TextureBackend& gpu) {
    // Room for the apron on both sides within the device's limit.
    return gpu.max_size > 2 ? std::min(kTextureTile, gpu.max_size - 2) : kTextureTile;
}

// The texture rectangle of a tile: its pixels and the apron, cut at the picture's edges.
uint32_t apron_end(uint32_t end, uint32_t size) { return std::min(size, end + 1); }

void release_tiles(LayerTextureEntry& e, const TextureBackend& gpu) {
    for (TextureTile& t : e.tiles)
        if (t.tex.id != 0) gpu.release(t.tex);
    e.tiles.clear();
}

void layout_tiles(LayerTextureEntry& e, uint32_t width, uint32_t height, const TextureBackend& gpu) {
    release_tiles(e, gpu);
    e.width = width;
    e.height = height;
    const uint32_t side = tile_side(gpu);
    for (uint32_t y = 0; y < height; y += side)
        for (uint32_t x = 0; x < width; x += side) {
            TextureTile t;
            t.x0 = x, t.y0 = y;
            t.x1 = std::min(width, x + side), t.y1 = std::min(height, y + side);
            t.ax = x > 0 ? x - 1 : 0, t.ay = y > 0 ? y - 1 : 0;
            e.tiles.push_back(t);
        }
}

// Copies [x0, x1) × [y0, y1) of the source into `scratch` as premultiplied rows; true when
// any pixel there is not fully transparent.
bool stage(const Source& src, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, std::vector<uint8_t>& scratch) {
    const size_t row_bytes = size_t{x1 - x0} * 4;
    scratch.resize(row_bytes * (y1 - y0));
    uint8_t any = 0;
    for (uint32_t y = y0; y < y1; ++y) {
        uint8_t* out = scratch.data() + row_bytes * (y - y0);
        std::memcpy(out, src.data + src.stride * (y - src.top) + size_t{x0} * 4, row_bytes);
        if (!src.premultiplied) premultiply_rgba_floor(out, x1 - x0);
        for (size_t i = 3; i < row_bytes; i += 4) any |= out[i];
    }
    return any != 0;
}

bool has_levels(const TextureBackend& gpu) { return gpu.create_mipmapped && gpu.update_level; }

platform::Texture make_tile_texture(const uint8_t* rgba, uint32_t w, uint32_t h, uint32_t stride,
                                    const TextureBackend& gpu) {
    if (has_levels(gpu)) return gpu.create_mipmapped(rgba, w, h, stride, kTileLevels);
    return gpu.create(rgba, w, h, stride, true, false);
}

// Premultiplied texels [x, x + w) × [y, y + h) of one level of a tile's texture.
struct LevelRows {
    std::vector<uint8_t> px;
    uint32_t x = 0, y = 0, w = 0, h = 0;
};

// The next level of `in`, whose level is `tw` × `th` texels: each texel the rounded mean of
// the 2 × 2 block under it (of its texels there are: a side of 1 stays 1). `in` starts on
// even texels, so its blocks are the level's own.
void halve(const LevelRows& in, uint32_t tw, uint32_t th, LevelRows& out) {
    out.x = in.x / 2, out.y = in.y / 2;
    const uint32_t x1 = std::min((in.x + in.w + 1) / 2, tw), y1 = std::min((in.y + in.h + 1) / 2, th);
    out.w = x1 > out.x ? x1 - out.x : 0;
    out.h = y1 > out.y ? y1 - out.y : 0;
    out.px.resize(size_t{out.w} * out.h * 4);
    const size_t in_stride = size_t{in.w} * 4;
    for (uint32_t oy = 0; oy < out.h; ++oy) {
        const uint32_t cy = (out.y + oy) * 2 - in.y;  // first row of the block in `in`
        const uint32_t ny = cy + 1 < in.h ? 2 : 1;
        uint8_t* o = out.px.data() + size_t{oy} * out.w * 4;
        for (uint32_t ox = 0; ox < out.w; ++ox, o += 4) {
            const uint32_t cx = (out.x + ox) * 2 - in.x;
            const uint32_t nx = cx + 1 < in.w ? 2 : 1;
            const uint32_t n = nx * ny;
            for (int c = 0; c < 4; ++c) {
                uint32_t sum = 0;
                for (uint32_t dy = 0; dy < ny; ++dy)
                    for (uint32_t dx = 0; dx < nx; ++dx) sum += in.px[(cy + dy) * in_stride + (cx + dx) * 4 + c];
                o[c] = static_cast<uint8_t>((sum + n / 2) / n);
            }
        }
    }
}

// Uploads the smaller copies of a tile's texture over the texels [x0, x1) × [y0, y1) of its
// own pixels that changed, made from `level0` (those texels and the blocks of 2^levels
// around them, starting on a multiple of 2^levels or reaching the texture's edges; used up).
// Each copy uploads only its texels over the change.
void upload_levels(const platform::Texture& tex, LevelRows& level0, uint32_t x0, uint32_t y0, uint32_t x1,
                   uint32_t y1, const TextureBackend& gpu) {
    // Kept between calls: a stroke refreshes the copies at every pointer event.
    static thread_local LevelRows spare;
    LevelRows* in = &level0;
    LevelRows* out = &spare;
    for (uint32_t k = 1; k <= tex.levels; ++k) {
        halve(*in, platform::level_side(tex.width, k), platform::level_side(tex.height, k), *out);
        if (out->w == 0 || out->h == 0) return;
        x0 /= 2, y0 /= 2, x1 = (x1 + 1) / 2, y1 = (y1 + 1) / 2;
        const uint32_t ux0 = std::max(x0, out->x), uy0 = std::max(y0, out->y);
        const uint32_t ux1 = std::min(x1, out->x + out->w), uy1 = std::min(y1, out->y + out->h);
        if (ux1 > ux0 && uy1 > uy0)
            gpu.update_level(tex, k, out->px.data() + (size_t{uy0 - out->y} * out->w + (ux0 - out->x)) * 4, out->w * 4,
                             ux0, uy0, ux1 - ux0, uy1 - uy0);
        std::swap(in, out);
    }
}

// After texels [x0, x1) × [y0, y1) of a tile's own pixels changed: the blocks of its smaller
// copies over them are averaged again from the source, which holds the rows they need.
void refresh_levels(const TextureTile& t, const Source& src, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1,
                    const TextureBackend& gpu) {
    if (t.tex.levels == 0 || !has_levels(gpu)) return;
    const uint32_t block = 1u << t.tex.levels;
    static thread_local LevelRows rows;
    rows.x = x0 / block * block;
    rows.y = y0 / block * block;
    const uint32_t rx1 = std::min((x1 + block - 1) / block * block, t.tex.width);
    uint32_t ry1 = std::min((y1 + block - 1) / block * block, t.tex.height);
    // Safety net: the rows the source holds (a text's changed lines come with rows to spare).
    rows.y = std::max(rows.y, src.top > t.ay ? src.top - t.ay : 0u);
    ry1 = std::min(ry1, src.height - t.ay);
    if (rx1 <= rows.x || ry1 <= rows.y) return;
    rows.w = rx1 - rows.x;
    rows.h = ry1 - rows.y;
    stage(src, t.ax + rows.x, t.ay + rows.y, t.ax + rx1, t.ay + ry1, rows.px);
    upload_levels(t.tex, rows, x0, y0, x1, y1, gpu);
}

// The smaller copies of a tile made whole from its staged pixels (`scratch`, given back).
void fill_levels(const TextureTile& t, std::vector<uint8_t>& scratch, const TextureBackend& gpu) {
    if (t.tex.levels == 0 || !has_levels(gpu)) return;
    LevelRows rows;
    rows.px.swap(scratch);
    rows.w = t.tex.width;
    rows.h = t.tex.height;
    upload_levels(t.tex, rows, 0, 0, rows.w, rows.h, gpu);
    scratch.swap(rows.px);
}

void upload_tile(TextureTile& t, const Source& src, const TextureBackend& gpu, std::vector<uint8_t>& scratch) {
    const uint32_t ax1 = apron_end(t.x1, src.width), ay1 = apron_end(t.y1, src.height);
    const uint32_t w = ax1 - t.ax, h = ay1 - t.ay;
    // An empty tile is told by its alpha alone, without staging it (a new layer is all empty).
    const RgbaView area{src.data + src.stride * (t.ay - src.top) + size_t{t.ax} * 4, w, h, src.stride};
    if (!any_alpha(area) || !stage(src, t.ax, t.ay, ax1, ay1, scratch)) {
        // Nothing to show: no texture (most of a notebook's pen layer is empty).
        if (t.tex.id != 0) gpu.release(t.tex);
        return;
    }
    if (t.tex.id != 0 && t.tex.width == w && t.tex.height == h) {
        gpu.update(t.tex, scratch.data(), w * 4, 0, 0, w, h);
    } else {
        if (t.tex.id != 0) gpu.release(t.tex);
        t.tex = make_tile_texture(scratch.data(), w, h, w * 4, gpu);
    }
    fill_levels(t, scratch, gpu);
}

void upload_all(LayerTextureEntry& e, const Source& src, const TextureBackend& gpu, std::vector<uint8_t>& scratch) {
    for (TextureTile& t : e.tiles) upload_tile(t, src, gpu, scratch);
}

// Uploads the rectangle of the picture into every tile (with its apron) that it touches.
void upload_rect(LayerTextureEntry& e, const Source& src, DirtyRect r, const TextureBackend& gpu,
                 std::vector<uint8_t>& scratch) {
    r.x1 = std::min(r.x1, src.width);
    r.y1 = std::min(r.y1, src.height);
    if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
    for (TextureTile& t : e.tiles) {
        const uint32_t ax1 = apron_end(t.x1, src.width), ay1 = apron_end(t.y1, src.height);
        const uint32_t x0 = std::max(r.x0, t.ax), y0 = std::max(r.y0, t.ay);
        const uint32_t x1 = std::min(r.x1, ax1), y1 = std::min(r.y1, ay1);
        if (x0 >= x1 || y0 >= y1) continue;
        if (t.tex.id == 0) {
            // The first paint on an empty tile: the tile is made whole.
            upload_tile(t, src, gpu, scratch);
            continue;
        }
        stage(src, x0, y0, x1, y1, scratch);
        gpu.update(t.tex, scratch.data(), (x1 - x0) * 4, x0 - t.ax, y0 - t.ay, x1 - x0, y1 - y0);
        refresh_levels(t, src, x0 - t.ax, y0 - t.ay, x1 - t.ax, y1 - t.ay, gpu);
    }
}

void refresh_pixel_layer(LayerTextureEntry& e, bool fresh, const PixelContent& content, const std::optional<DirtyRect>& dirty,
                         const TextureBackend& gpu, std::vector<uint8_t>& scratch) {
    const PixelBuffer& px = *content.pixels;
    const Source src = px.valid() ? source_of(px) : Source{};
    const bool same_size = !fresh && !e.object && e.width == src.width && e.height == src.height;
    bool changed = true;
    if (!same_size) {
        layout_tiles(e, src.width, src.height, gpu);
        upload_all(e, src, gpu, scratch);
    } else if (dirty) {
        // Painted in place, or painted right after a copy of the same pixels (a stroke's
        // first dab after its undo step): the rest of the texture still holds them.
        upload_rect(e, src, *dirty, gpu, scratch);
    } else if (e.serial != px.serial()) {
        upload_all(e, src, gpu, scratch);
    } else {
        changed = false;
    }
    e.object = false;
    e.text.reset();
    e.serial = px.serial();
    const float x = static_cast<float>(content.x), y = static_cast<float>(content.y);
    const LayerRect place{RectF{x, y, x + static_cast<float>(src.width), y + static_cast<float>(src.height)}, 0.0f};
    if (e.place != place || (changed && !(same_size && dirty))) {
        e.changed_whole = true;
    } else if (changed) {
        e.changed_rect = e.changed_rect ? join(*e.changed_rect, *dirty) : *dirty;
    }
    e.place = place;
}

uint64_t shape_key(const ShapeObject& shape, uint32_t width, uint32_t height) {
    // The page size clips the rendering, so it is part of what the picture was made from.
    return shape_fingerprint(shape) ^ (uint64_t{width} * 0x9E3779B97F4A7C15ull) ^ (uint64_t{height} * 0xC2B2AE3D27D4EB4Full);
}

// Uploads rows y0 .. y1 of a text layer's picture into the tiles they cross; `r` holds the
// rows from `r_top` on, those and any more the smaller copies need. A tile without a texture
// showed nothing, so its other rows are transparent: it gets a texture when the new rows
// bring something to show.
void upload_text_rows(LayerTextureEntry& e, const RenderedObject& r, uint32_t r_top, uint32_t y0, uint32_t y1,
                      const TextureBackend& gpu, std::vector<uint8_t>& scratch) {
    const size_t stride = size_t{r.image_width} * 4;
    for (TextureTile& t : e.tiles) {
        const uint32_t ax1 = apron_end(t.x1, e.width), ay1 = apron_end(t.y1, e.height);
        const uint32_t ry0 = std::max(y0, t.ay), ry1 = std::min(y1, ay1);
        if (ry0 >= ry1) continue;
        const uint8_t* rows = r.rgba.data() + (ry0 - r_top) * stride + size_t{t.ax} * 4;
        if (t.tex.id != 0) {
            gpu.update(t.tex, rows, static_cast<uint32_t>(stride), 0, ry0 - t.ay, ax1 - t.ax, ry1 - ry0);
            const Source src{r.rgba.data(), e.width, r_top + r.image_height, stride, true, r_top};
            refresh_levels(t, src, 0, ry0 - t.ay, ax1 - t.ax, ry1 - t.ay, gpu);
            continue;
        }
        const size_t row_bytes = size_t{ax1 - t.ax} * 4;
        scratch.assign(row_bytes * (ay1 - t.ay), 0);
        uint8_t any = 0;
        for (uint32_t y = ry0; y < ry1; ++y) {
            const uint8_t* in = rows + (y - ry0) * stride;
            std::memcpy(scratch.data() + row_bytes * (y - t.ay), in, row_bytes);
            for (size_t i = 3; i < row_bytes; i += 4) any |= in[i];
        }
        if (any) {
            t.tex = make_tile_texture(scratch.data(), ax1 - t.ax, ay1 - t.ay, static_cast<uint32_t>(row_bytes), gpu);
            fill_levels(t, scratch, gpu);
        }
    }
}

// A text box whose picture keeps its place and size: only the rows of the lines that
// changed are drawn and uploaded again. False when the whole picture must be made anew.
bool refresh_text_rows(LayerTextureEntry& e, const ShapeObject& box, const TextBoxMeasure& m, const Document& doc,
                       const TextureBackend& gpu, std::vector<uint8_t>& scratch) {
    if (!e.object || !e.text || !e.place || e.width == 0) return false;
    const auto rows = text_box_changed_rows(e.text->box, e.text->measure, box, m, doc.width, doc.height);
    if (!rows) return false;
    const auto [y0, y1] = *rows;
    if (y1 > y0) {
        // The smaller copies average blocks of up to 2^levels rows, aligned on the tiles:
        // the rows around the changed ones are drawn too to make them.
        const uint32_t spare = has_levels(gpu) ? (1u << kTileLevels) - 1 : 0;
        const uint32_t r0 = y0 > spare ? y0 - spare : 0, r1 = std::min(y1 + spare, e.height);
        const std::optional<RenderedObject> r = render_text_box_rows(box, m, doc.width, doc.height, r0, r1);
        if (!r || r->image_width != e.width) return false;
        upload_text_rows(e, *r, r0, y0, y1, gpu, scratch);
        const DirtyRect changed{0, y0, e.width, y1};
        e.changed_rect = e.changed_rect ? join(*e.changed_rect, changed) : changed;
    }
    return true;
}

void refresh_shape_layer(LayerTextureEntry& e, bool fresh, const ShapeObject& shape, const Document& doc,
                         const TextureBackend& gpu, std::vector<uint8_t>& scratch) {
    const uint64_t key = shape_key(shape, doc.width, doc.height);
    if (!fresh && e.object && e.shape_key == key) return;
    std::optional<RenderedObject> r;
    if (shape.tool == Tool::Text && shape.angle == 0.0f) {
        auto source = std::make_shared<TextPictureSource>(TextPictureSource{shape, measure_text_box(shape)});
        const bool rows_only = !fresh && refresh_text_rows(e, shape, source->measure, doc, gpu, scratch);
        e.text = std::move(source);
        if (rows_only) {
            e.shape_key = key;
            return;
        }
        r = render_text_box(shape, e.text->measure, doc.width, doc.height);
    } else {
        e.text.reset();
        r = render_object(shape, doc.width, doc.height);
    }
    e.object = true;
    e.shape_key = key;
    e.changed_whole = true;
    if (!r) {
        release_tiles(e, gpu);
        e.width = e.height = 0;
        e.place.reset();
        return;
    }
    layout_tiles(e, r->image_width, r->image_height, gpu);
    upload_all(e, Source{r->rgba.data(), r->image_width, r->image_height, size_t{r->image_width} * 4, true}, gpu,
               scratch);
    const float x = static_cast<float>(r->left), y = static_cast<float>(r->top);
    e.place = LayerRect{RectF{x, y, x + static_cast<float>(r->image_width), y + static_cast<float>(r->image_height)}, 0.0f};
}

// The kept source pixels of a transformed pixel layer live exactly as long as the
// transform: whatever closed it (apply, cancel, a tab change, a turn of the image), the
// texture goes at the next refresh.
void refresh_transform_source(AppState& app, const TextureBackend& gpu) {
    LayerTextureEntry& e = app.layer_texture_cache.transform_source;
    const std::optional<SharedPixels>* source = app.layer_transform ? &app.layer_transform->source : nullptr;
    if (!source || !*source || !(**source)->valid()) {
        if (e.serial != 0) {
            release_tiles(e, gpu);
            e = LayerTextureEntry{};
        }
        return;
    }
    const PixelBuffer& px = ***source;
    if (e.serial == px.serial()) return;
    layout_tiles(e, px.width, px.height, gpu);
    upload_all(e, source_of(px), gpu, app.layer_texture_cache.scratch);
    e.serial = px.serial();
    e.place = LayerRect{RectF{0, 0, static_cast<float>(px.width), static_cast<float>(px.height)}, 0.0f};
}

void refresh_preview(AppState& app, const TextureBackend& gpu) {
    if (app.preview_texture) {
        gpu.release(app.preview_texture->tex);
        app.preview_texture.reset();
    }
    const Document& doc = app.doc;
    if (!app.gesture.shape || doc.width == 0 || doc.height == 0) return;
    const std::optional<RenderedObject> r =
        render_object(pending_shape_object(*app.gesture.shape), doc.width, doc.height);
    if (!r || r->image_width > gpu.max_size || r->image_height > gpu.max_size) return;
    platform::Texture tex = gpu.create(r->rgba.data(), r->image_width, r->image_height, r->image_width * 4, true, false);
    if (tex.id == 0) return;
    const float x = static_cast<float>(r->left), y = static_cast<float>(r->top);
    app.preview_texture = PreviewTexture{tex, RectF{x, y, x + static_cast<float>(r->image_width),
                                                   y + static_cast<float>(r->image_height)}};
}

}  // namespace

TextureBackend gl_texture_backend() {
    static const uint32_t max_size = platform::max_texture_size();
    return TextureBackend{platform::create_texture,       platform::update_texture,         platform::release_texture,
                          max_size,                       platform::create_mipmapped_texture, platform::update_texture_level,
                          platform::create_render_target, platform::release_render_target, platform::render_into_target};
}

void refresh_layer_textures(AppState& app, const TextureBackend& gpu) {
    Document& doc = app.doc;
    LayerTextureCache& cache = app.layer_texture_cache;
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        if (doc.find_layer(it->first)) {
            ++it;
            continue;
        }
        release_tiles(it->second, gpu);
        it = cache.entries.erase(it);
    }
    std::erase_if(app.layer_rects, [&](const auto& kv) { return doc.find_layer(kv.first) == nullptr; });

    for (const Layer& layer : doc.layers) {
        auto [it, fresh] = cache.entries.try_emplace(layer.id);
        LayerTextureEntry& e = it->second;
        if (const PixelContent* px = layer.pixels()) {
            std::optional<DirtyRect> dirty;
            if (doc.dirty && doc.dirty->layer == layer.id) dirty = doc.dirty->rect;
            refresh_pixel_layer(e, fresh, *px, dirty, gpu, cache.scratch);
        } else if (const ShapeObject* shape = layer.shape()) {
            if (app.layer_transform && app.layer_transform->layer == layer.id) {
                // Keyed by the transformed copy: drawn again only when the frame changed.
                refresh_shape_layer(e, fresh, *transform_preview_shape(*app.layer_transform, layer), doc, gpu,
                                    cache.scratch);
            } else {
                // A text being composed, or a font being hovered, shows before it is stored.
                ShapeObject live;
                refresh_shape_layer(e, fresh, previewed_shape(app, layer.id, *shape, live), doc, gpu, cache.scratch);
            }
        }
        if (e.place)
            app.layer_rects[layer.id] = *e.place;
        else
            app.layer_rects.erase(layer.id);
    }
    doc.dirty.reset();
    refresh_transform_source(app, gpu);
    refresh_preview(app, gpu);
}

void clear_layer_textures(AppState& app, const TextureBackend& gpu) {
    release_page_composite(app, gpu);
    for (auto& [id, e] : app.layer_texture_cache.entries) release_tiles(e, gpu);
    app.layer_texture_cache.entries.clear();
    release_tiles(app.layer_texture_cache.transform_source, gpu);
    app.layer_texture_cache.transform_source = LayerTextureEntry{};
    app.layer_rects.clear();
    if (app.checker_texture) gpu.release(*app.checker_texture);
    app.checker_texture.reset();
    if (app.preview_texture) gpu.release(app.preview_texture->tex);
    app.preview_texture.reset();
}

const TextBoxMeasure* text_picture_measure(const AppState& app, LayerId layer, const ShapeObject& box) {
    const auto it = app.layer_texture_cache.entries.find(layer);
    if (it == app.layer_texture_cache.entries.end() || !it->second.text) return nullptr;
    const TextPictureSource& source = *it->second.text;
    // The layout depends on the text and the style alone; the place and the turn are the box's.
    if (source.box.text != box.text || !(source.box.style == box.style)) return nullptr;
    return &source.measure;
}

void draw_layer_texture(ImDrawList* draw, const LayerTextureEntry& e, const CanvasView& view, float opacity,
                        const ScreenRect& clip) {
    if (e.place) draw_layer_texture(draw, e, *e.place, view, opacity, clip);
}

void draw_layer_texture(ImDrawList* draw, const LayerTextureEntry& e, const LayerRect& place, const CanvasView& view,
                        float opacity, const ScreenRect& clip) {
    if (!draw || e.width == 0 || e.height == 0) return;
    const uint8_t t = round_to_byte(clamp01(finite_or(opacity, 0.0f)) * 255.0f);
    if (t == 0) return;
    const ImU32 tint = IM_COL32(t, t, t, t);  // premultiplied: fade every channel
    const RectF& r = place.rect;
    const float sx = r.width() / static_cast<float>(e.width), sy = r.height() / static_cast<float>(e.height);
    const float angle = place.angle * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    const PointF centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const auto turned = [&](float x, float y) {
        if (place.angle == 0) return view.to_screen({x, y});
        const float dx = x - centre.x, dy = y - centre.y;
        return view.to_screen({centre.x + dx * c - dy * s, centre.y + dx * s + dy * c});
    };
    for (const TextureTile& tile : e.tiles) {
        if (tile.tex.id == 0) continue;
        const float x0 = r.left + static_cast<float>(tile.x0) * sx, x1 = r.left + static_cast<float>(tile.x1) * sx;
        const float y0 = r.top + static_cast<float>(tile.y0) * sy, y1 = r.top + static_cast<float>(tile.y1) * sy;
        const float tw = static_cast<float>(tile.tex.width), th = static_cast<float>(tile.tex.height);
        const ImVec2 uv0(static_cast<float>(tile.x0 - tile.ax) / tw, static_cast<float>(tile.y0 - tile.ay) / th);
        const ImVec2 uv1(static_cast<float>(tile.x1 - tile.ax) / tw, static_cast<float>(tile.y1 - tile.ay) / th);
        if (place.angle == 0) {
            const PointF a = view.to_screen({x0, y0}), b = view.to_screen({x1, y1});
            if (b.x < clip.min.x || a.x > clip.max.x || b.y < clip.min.y || a.y > clip.max.y) continue;
            draw->AddImage(tile.tex.imgui_id(), ImVec2(a.x, a.y), ImVec2(b.x, b.y), uv0, uv1, tint);
        } else {
            const PointF p[4] = {turned(x0, y0), turned(x1, y0), turned(x1, y1), turned(x0, y1)};
            draw->AddImageQuad(tile.tex.imgui_id(), ImVec2(p[0].x, p[0].y), ImVec2(p[1].x, p[1].y), ImVec2(p[2].x, p[2].y),
                               ImVec2(p[3].x, p[3].y), uv0, ImVec2(uv1.x, uv0.y), uv1, ImVec2(uv0.x, uv1.y), tint);
        }
    }
}

std::optional<LayerId> object_at(const AppState& app, PointF p) {
    const Document& doc = app.doc;
    if (doc.layers.empty() || app.layer_rects.empty()) return std::nullopt;
    const auto hit = [&](const Layer& l) {
        if (!l.visible) return false;
        const auto it = app.layer_rects.find(l.id);
        if (it == app.layer_rects.end()) return false;
        const RectF& r = it->second.rect;
        return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
    };
    const std::vector<LayerId> selected = selected_layer_ids(doc);
    for (auto l = doc.layers.rbegin(); l != doc.layers.rend(); ++l)
        if (std::find(selected.begin(), selected.end(), l->id) != selected.end() && hit(*l)) return l->id;
    for (auto l = doc.layers.rbegin(); l != doc.layers.rend(); ++l)
        if (hit(*l)) return l->id;
    return std::nullopt;
}

}  // namespace bw
