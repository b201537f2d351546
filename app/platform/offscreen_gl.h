// An OpenGL context on a hidden window of its own, for work that uploads textures without
// the program's window (benchmarks of the canvas's uploads). The window layer's context is
// in window.h.
#pragma once

#include <memory>

#include "core/base/result.h"

namespace bw::platform {

class OffscreenGl {
public:
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // A current OpenGL 3.3 context; fails without a display or a context of that version.
    static Result<std::unique_ptr<OffscreenGl>> open();

private:
    OffscreenGl() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace bw::platform
