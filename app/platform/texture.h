// Textures on the window's OpenGL context, for the canvas and panel previews. Made, updated
// and released on the interface thread while the window exists.
#pragma once

#include <algorithm>
#include <cstdint>

struct ImDrawList;

namespace bw::platform {

struct Texture {
    uint32_t id = 0;  // 0: no texture
    uint32_t width = 0, height = 0;
    uint32_t levels = 0;  // smaller copies after the texture's own pixels (see create_mipmapped_texture)

    // The handle Dear ImGui's image calls take.
    void* imgui_id() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }
};

// A texture of `width` × `height` RGBA8 pixels (`stride` bytes per row), or id 0 when the
// size is 0 or exceeds what the context allows. `smooth` picks linear over nearest sampling;
// `repeat` wraps coordinates outside 0..1 around instead of holding the edge pixels.
Texture create_texture(const uint8_t* rgba, uint32_t width, uint32_t height, uint32_t stride, bool smooth,
                       bool repeat = false);

// A smooth texture like `create_texture` that also keeps `levels` smaller copies of its
// pixels (level k: the size halved k times, rounded down, at least 1), so that drawn smaller
// it blends the two copies nearest in size instead of skipping pixels. The copies start
// undefined: fill each with `update_texture_level`. `levels` is cut where both sides reach 1.
Texture create_mipmapped_texture(const uint8_t* rgba, uint32_t width, uint32_t height, uint32_t stride,
                                 uint32_t levels);

// The side of level `level` of a texture side `side`.
inline uint32_t level_side(uint32_t side, uint32_t level) { return level >= 32 ? 1 : std::max(side >> level, 1u); }

// `update_texture` on one of the texture's copies (level 0: its own pixels).
void update_texture_level(const Texture& tex, uint32_t level, const uint8_t* rgba, uint32_t stride, uint32_t x,
                          uint32_t y, uint32_t w, uint32_t h);

// The largest texture side the context accepts; 0 without a context.
uint32_t max_texture_size();

// An offscreen picture the interface draws into and then shows as a texture.
struct RenderTarget {
    Texture tex;
    uint32_t fbo = 0;  // 0: no target
};

// A transparent target of `width` × `height` pixels, or fbo 0 when it cannot be made.
RenderTarget create_render_target(uint32_t width, uint32_t height);

// Frees the target and sets it to none.
void release_render_target(RenderTarget& target);

// Draws one draw list with the OpenGL backend into the bound framebuffer, whose top-left
// corner shows the point (x, y) and which is `w` × `h` points at `scale` pixels a point.
void render_draw_list(ImDrawList& list, float x, float y, float w, float h, float scale_x, float scale_y);

// Clears the window rectangle (x0, y0)–(x1, y1) of the target to transparent and draws
// `list` into it, the target's top-left corner being the window point (`origin_x`,
// `origin_y`); the rest of the target is kept. The texture's rows run bottom to top.
void render_into_target(const RenderTarget& target, ImDrawList& list, float origin_x, float origin_y, float x0,
                        float y0, float x1, float y1);

// Marks in a draw list: what is drawn between them blends as premultiplied colour (the
// layer pictures), what follows as straight colour again (the interface).
void begin_premultiplied_blend(ImDrawList* draw);
void end_premultiplied_blend(ImDrawList* draw);

// Marks in a draw list: what is drawn between them replaces what lies under it (an opaque
// picture needs no blending).
void begin_opaque(ImDrawList* draw);
void end_opaque(ImDrawList* draw);

// Replaces the rectangle (x, y, w, h) of the texture with pixels starting at `rgba`
// (`stride` bytes per row); nothing when the rectangle does not lie inside the texture.
void update_texture(const Texture& tex, const uint8_t* rgba, uint32_t stride, uint32_t x, uint32_t y,
                    uint32_t w, uint32_t h);

// Frees the texture and sets its id to 0.
void release_texture(Texture& tex);

}  // namespace bw::platform
