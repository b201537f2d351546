/*
 * Opens an OpenGL 3.3 core context on a hidden 64 by 64 SDL window, storing each handle as soon as
 * it exists so that the destructor can release a partly opened object.
 */
#include <SDL.h>

#include <string>

#include "app/platform/offscreen_gl.h"

namespace bw::platform {

OffscreenGl::~OffscreenGl() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Result<std::unique_ptr<OffscreenGl>> OffscreenGl::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL_Init: ") + SDL_GetError());
    // From here an early return destroys `gl`, which balances SDL_InitSubSystem; the error text is
    // copied first.
    std::unique_ptr<OffscreenGl> gl(new OffscreenGl);
    // SDL reads these attributes when it creates the window and context, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* w = SDL_CreateWindow("offscreen", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return fail(std::string("SDL_CreateWindow: ") + SDL_GetError());
    gl->window_ = w;
    gl->context_ = SDL_GL_CreateContext(w);
    if (!gl->context_) return fail(std::string("SDL_GL_CreateContext: ") + SDL_GetError());
    SDL_GL_MakeCurrent(w, gl->context_);
    return gl;
}

}  // namespace bw::platform
