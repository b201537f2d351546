// Small builders shared by the canvas tests: pointer events, a page with layers, and a
// texture backend that records what it was asked to upload.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/state/app_state.h"
#include "app/canvas/layer_textures.h"
#include "app/settings/preferences.h"
#include "core/model/layer.h"

namespace bw::test {

inline InputEvent pointer(InputEvent::Kind kind, float x, float y, uint32_t button = kButtonPrimary, uint8_t clicks = 1) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.clicks = clicks;
    return e;
}
inline InputEvent down(float x, float y, uint32_t button = kButtonPrimary, uint8_t clicks = 1) {
    return pointer(InputEvent::Kind::PointerDown, x, y, button, clicks);
}
inline InputEvent up(float x, float y, uint32_t button = kButtonPrimary) {
    return pointer(InputEvent::Kind::PointerUp, x, y, button);
}
inline InputEvent move(float x, float y) { return pointer(InputEvent::Kind::PointerMove, x, y, 0); }
inline InputEvent key(Key k, Mods mods = {}, bool repeat = false) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = k;
    e.mods = mods;
    e.repeat = repeat;
    return e;
}

// A page of `w` × `h` with one opaque layer of that size, id 2, current; the canvas at
// (0, 0)–(1000, 800) with the page at zoom 1 in its corner.
inline std::unique_ptr<AppState> page_state(uint32_t w, uint32_t h) {
    auto app = make_app_state(default_preferences());
    Document& d = app->doc;
    d.width = w;
    d.height = h;
    Layer l;
    l.id = d.new_layer_id();
    l.name = "Fundo";
    PixelBuffer px(w, h, std::vector<uint8_t>(size_t{w} * h * 4, 255));
    l.content = PixelContent{SharedPixels(std::move(px)), std::nullopt, std::nullopt, 0, 0};
    d.layers.push_back(std::move(l));
    d.current_layer = d.layers.back().id;
    app->canvas_rect = {{0, 0}, {1000, 800}};
    app->view_zoom = 1;
    app->view_pan = {};
    app->fit_view = false;
    return app;
}

// Counts what the cache uploads; textures get increasing ids.
struct FakeGpu {
    struct Upload {
        uint32_t id, x, y, w, h;
    };
    static inline std::vector<Upload> uploads;
    static inline uint32_t next_id = 1;
    static inline uint32_t live = 0;
    static inline uint64_t bytes = 0;

    static void reset() {
        uploads.clear();
        next_id = 1;
        live = 0;
        bytes = 0;
    }
    static platform::Texture create(const uint8_t*, uint32_t w, uint32_t h, uint32_t, bool, bool) {
        uploads.push_back({next_id, 0, 0, w, h});
        bytes += uint64_t{w} * h * 4;
        ++live;
        return platform::Texture{next_id++, w, h};
    }
    static void update(const platform::Texture& t, const uint8_t*, uint32_t, uint32_t x, uint32_t y, uint32_t w,
                       uint32_t h) {
        uploads.push_back({t.id, x, y, w, h});
        bytes += uint64_t{w} * h * 4;
    }
    static void release(platform::Texture& t) {
        if (t.id) --live;
        t = {};
    }
    static TextureBackend backend(uint32_t max_size = 16384) { return {create, update, release, max_size}; }
};

}  // namespace bw::test

namespace bw::test {

// Offscreen pictures that record the window rectangles they were composed in.
struct FakeTargets {
    static inline std::vector<ScreenRect> composed;
    static inline uint32_t live = 0;

    static platform::RenderTarget create(uint32_t w, uint32_t h) {
        ++live;
        return platform::RenderTarget{platform::Texture{9000 + live, w, h}, 100 + live};
    }
    static void release(platform::RenderTarget& t) {
        if (t.fbo) --live;
        t = {};
    }
    static void render(const platform::RenderTarget&, ImDrawList&, float, float, float x0, float y0, float x1, float y1) {
        composed.push_back({{x0, y0}, {x1, y1}});
    }
    static void add_to(TextureBackend& gpu) {
        gpu.create_target = create;
        gpu.release_target = release;
        gpu.render_target = render;
    }
};

}  // namespace bw::test
