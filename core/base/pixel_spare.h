// A copy of a shared pixel buffer, or a transparent buffer, made ahead of time on a
// background thread for a writer that is about to need it. The pen gives every stroke the
// layer's pixels as they were before it (they become the undo step's) and paints into a
// copy, and a stroke that makes a new layer needs two transparent page-sized buffers; on a
// large page that alone would take a frame or two at the press that starts the stroke, so
// they are made while the pen rests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/base/pixel_buffer.h"

namespace bw {

class PixelSpare {
public:
    PixelSpare() = default;
    ~PixelSpare();
    PixelSpare(const PixelSpare&) = delete;
    PixelSpare& operator=(const PixelSpare&) = delete;
    PixelSpare(PixelSpare&&) noexcept = default;
    PixelSpare& operator=(PixelSpare&&) noexcept;

    // Starts copying `source` on a background thread, unless the spare already holds or
    // makes a copy of that very buffer. The spare shares `source` meanwhile, so a writer
    // that does not come through `hand_over` gets a copy of its own as usual.
    void prepare(const SharedPixels& source);
    // True when the spare holds or makes a copy of `source`.
    bool copies(const SharedPixels& source) const;
    // Starts making a transparent `width` × `height` buffer on a background thread, unless
    // the spare already holds or makes one of that size.
    void prepare_blank(uint32_t width, uint32_t height);
    // True when the spare holds or makes a transparent buffer of that size.
    bool makes_blank(uint32_t width, uint32_t height) const;
    // That buffer (waiting for it if it is still being made); nothing when the spare holds no
    // transparent buffer of that size. Either way the spare is empty afterwards.
    std::optional<PixelBuffer> take_blank(uint32_t width, uint32_t height);
    // True when the copy is made (or failed); false without one on its way.
    bool ready() const;
    // Waits until the copy on its way is made.
    void wait() const;
    // When `target` is the buffer the spare copies and other holders than the spare share
    // it, puts the copy in its place (waiting for it if it is still being made) and returns
    // true: `target` is then unique with the same pixels, and writing to it copies nothing.
    // Otherwise returns false with `target` left as it is. Either way the spare is empty
    // afterwards.
    bool hand_over(SharedPixels& target);
    // Lets go of the source and the copy; a copy still being made is finished and freed in
    // the background.
    void drop();

private:
    struct Job;
    static void make_copy(const std::shared_ptr<Job>& job);
    // Runs the job on a thread of its own and keeps it; without a thread the spare stays empty.
    void start(std::shared_ptr<Job> job);
    std::shared_ptr<Job> job_;
};

}  // namespace bw
