// glBlendFuncSeparate is past OpenGL 1.1: its prototype comes with the extension header.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <cmath>

#include "app/platform/texture.h"
#include "backends/imgui_impl_opengl3.h"
#include "imgui.h"

namespace bw::platform {

uint32_t max_texture_size() {
    // Stays 0 if the query writes nothing, and create_texture then refuses every size.
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    return max_size > 0 ? static_cast<uint32_t>(max_size) : 0;
}

// Leaves the new texture bound, which create_mipmapped_texture relies on when it adds levels. A
// null rgba reserves storage with undefined content, as create_render_target does.
Texture create_texture(const uint8_t* rgba, uint32_t width, uint32_t height, uint32_t stride, bool smooth, bool repeat) {
    Texture tex;
    if (width == 0 || height == 0 || stride < width * 4) return tex;
    const uint32_t max_size = max_texture_size();
    if (width > max_size || height > max_size) return tex;
    GLuint id = 0;
    glGenTextures(1, &id);
    if (id == 0) return tex;
    glBindTexture(GL_TEXTURE_2D, id);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // The default minifying filter expects mipmaps; without this line a texture with only level 0
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row length counts pixels, not bytes: a stride of 1024 is 256 pixels a row, however narrow
    // the picture is.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(stride / 4));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
    // This setting belongs to the context, so a value left here would skew later uploads that
    // expect packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    tex.id = id;
    tex.width = width;
    tex.height = height;
    return tex;
}

Texture create_mipmapped_texture(const uint8_t* rgba, uint32_t width, uint32_t height, uint32_t stride,
                                 uint32_t levels) {
    Texture tex = create_texture(rgba, width, height, stride, true);
    if (tex.id == 0) return tex;
    // Counts levels until both sides are 1: a 4 × 2 texture has 2 × 1 and 1 × 1 below it, so n is
    // at most 2.
    uint32_t n = 0;
    while (n < levels && (level_side(width, n) > 1 || level_side(height, n) > 1)) ++n;
    for (uint32_t k = 1; k <= n; ++k)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(k), GL_RGBA8, static_cast<GLsizei>(level_side(width, k)),
                     static_cast<GLsizei>(level_side(height, k)), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default maximum is 1000, with which a chain that stops short of 1 × 1 would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(n));
    if (n > 0) {
        // Replaces the GL_LINEAR from create_texture, which reads level 0 only.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        // Half a level towards the larger copy: a little zoomed out, text and lines keep
        // their edges; far out, blocks are still averaged enough for thin ink to show.
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.5f);
    }
    tex.levels = n;
    return tex;
}

void update_texture_level(const Texture& tex, uint32_t level, const uint8_t* rgba, uint32_t stride, uint32_t x,
                          uint32_t y, uint32_t w, uint32_t h) {
    if (tex.id == 0 || level > tex.levels) return;
    const uint32_t tw = level_side(tex.width, level), th = level_side(tex.height, level);
    // x and y are checked before the subtractions, which therefore cannot wrap, as x + w could. On
    // a level 100 wide, x = 90 leaves room for w up to 10.
    if (w == 0 || h == 0 || x > tw || y > th || w > tw - x || h > th - y || stride < w * 4) return;
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(stride / 4));
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(x), static_cast<GLint>(y),
                    static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void update_texture(const Texture& tex, const uint8_t* rgba, uint32_t stride, uint32_t x, uint32_t y, uint32_t w,
                    uint32_t h) {
    update_texture_level(tex, 0, rgba, stride, x, y, w, h);
}

void release_texture(Texture& tex) {
    if (tex.id != 0) {
        const GLuint id = tex.id;
        glDeleteTextures(1, &id);
    }
    // Clears the size and levels too, so a second release does nothing and update_texture_level
    // returns at once.
    tex = Texture{};
}

RenderTarget create_render_target(uint32_t width, uint32_t height) {
    RenderTarget t;
    // The stride is the packed row size because create_texture checks it even when there are no
    // pixels.
    t.tex = create_texture(nullptr, width, height, width * 4, false);
    if (t.tex.id == 0) return t;
    // The binding is saved and put back before the result is looked at, so both outcomes leave the
    // caller's framebuffer in place.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex.id, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        glDeleteFramebuffers(1, &fbo);
        release_texture(t.tex);
        return RenderTarget{};
    }
    t.fbo = fbo;
    return t;
}

void release_render_target(RenderTarget& t) {
    if (t.fbo != 0) {
        const GLuint fbo = t.fbo;
        glDeleteFramebuffers(1, &fbo);
    }
    release_texture(t.tex);
    t = RenderTarget{};
}

// Wraps one list in the draw data the backend expects for a whole frame. The backend sizes its
// viewport as DisplaySize times FramebufferScale: 800 points at scale 2 cover 1600 pixels.
void render_draw_list(ImDrawList& list, float x, float y, float w, float h, float scale_x, float scale_y) {
    ImDrawList* lists[1] = {&list};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list.VtxBuffer.Size;
    data.TotalIdxCount = list.IdxBuffer.Size;
    data.DisplayPos = ImVec2(x, y);
    data.DisplaySize = ImVec2(w, h);
    data.FramebufferScale = ImVec2(scale_x, scale_y);
    ImGui_ImplOpenGL3_RenderDrawData(&data);
}

void render_into_target(const RenderTarget& t, ImDrawList& list, float origin_x, float origin_y, float x0, float y0,
                        float x1, float y1) {
    if (t.fbo == 0) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    // Rows count from the bottom in the framebuffer.
    const GLint left = static_cast<GLint>(std::floor(x0 - origin_x));
    // Far sides round up and near sides down, so partly covered pixels are cleared too: 10.4 to
    // 20.2 clears columns 10 to 20.
    const GLint right = static_cast<GLint>(std::ceil(x1 - origin_x));
    const GLint top = static_cast<GLint>(std::floor(y0 - origin_y));
    const GLint bottom = static_cast<GLint>(std::ceil(y1 - origin_y));
    glEnable(GL_SCISSOR_TEST);
    // The scissor box is given by its lower left corner: in a target 100 high, top 10 and bottom
    // 30 give y = 70 and a height of 20.
    glScissor(left, static_cast<GLint>(t.tex.height) - bottom, right - left, bottom - top);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // The scissor above limited the clear alone; what the list draws is bounded by its own clip
    // rectangles.
    render_draw_list(list, origin_x, origin_y, static_cast<float>(t.tex.width), static_cast<float>(t.tex.height), 1, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

namespace {

// Runs when the backend reaches this point of the list, not when begin_premultiplied_blend is
// called. The source factor is one because the colour already holds its alpha; applying it again
// would darken soft edges.
void premultiplied_blend(const ImDrawList*, const ImDrawCmd*) {
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void no_blend(const ImDrawList*, const ImDrawCmd*) { glDisable(GL_BLEND); }

}  // namespace

void begin_opaque(ImDrawList* draw) {
    if (draw) draw->AddCallback(no_blend, nullptr);
}

void end_opaque(ImDrawList* draw) {
    // The backend takes this special value as a request to set up its whole render state again,
    // which turns blending back on.
    if (draw) draw->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

void begin_premultiplied_blend(ImDrawList* draw) {
    if (draw) draw->AddCallback(premultiplied_blend, nullptr);
}

void end_premultiplied_blend(ImDrawList* draw) {
    if (draw) draw->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

}  // namespace bw::platform
