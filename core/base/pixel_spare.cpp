#include "core/base/pixel_spare.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "core/base/background_release.h"

namespace bw {

struct PixelSpare::Job {
    SharedPixels source;  // what is copied; unused for a blank
    bool blank = false;
    uint32_t width = 0, height = 0;  // of a blank
    std::optional<PixelBuffer> copy;  // none when the copy failed
    mutable std::mutex m;
    mutable std::condition_variable cv;
    bool done = false;
};

namespace {

// Lets go of `pixels` here when another holder keeps the buffer (only a count goes down),
// else frees it on another thread.
void let_go(SharedPixels& pixels) {
    if (pixels.use_count() > 1)
        pixels = SharedPixels();
    else
        release_in_background(std::move(pixels));
}

}  // namespace

void PixelSpare::make_copy(const std::shared_ptr<Job>& job) {
    std::optional<PixelBuffer> copy;
    try {
        if (job->blank)
            copy.emplace(blank_on_this_thread(job->width, job->height));
        else
            copy.emplace(copy_on_this_thread(*job->source));
    } catch (const std::bad_alloc&) {
        // No spare: the writer copies as it would without one (and reports a failure).
    }
    std::lock_guard lock(job->m);
    job->copy = std::move(copy);
    job->done = true;
    job->cv.notify_all();
}

PixelSpare::~PixelSpare() { drop(); }

PixelSpare& PixelSpare::operator=(PixelSpare&& o) noexcept {
    if (this != &o) {
        drop();
        job_ = std::move(o.job_);
    }
    return *this;
}

void PixelSpare::prepare(const SharedPixels& source) {
    if (copies(source)) return;
    drop();
    auto job = std::make_shared<Job>();
    job->source = source;
    start(std::move(job));
}

void PixelSpare::start(std::shared_ptr<Job> job) {
    try {
        std::thread([job] { make_copy(job); }).detach();
    } catch (const std::system_error&) {
        return;  // no thread: no spare
    }
    job_ = std::move(job);
}

bool PixelSpare::copies(const SharedPixels& source) const {
    return job_ && !job_->blank && job_->source.same(source);
}

void PixelSpare::prepare_blank(uint32_t width, uint32_t height) {
    if (makes_blank(width, height)) return;
    drop();
    auto job = std::make_shared<Job>();
    job->blank = true;
    job->width = width;
    job->height = height;
    start(std::move(job));
}

bool PixelSpare::makes_blank(uint32_t width, uint32_t height) const {
    return job_ && job_->blank && job_->width == width && job_->height == height;
}

std::optional<PixelBuffer> PixelSpare::take_blank(uint32_t width, uint32_t height) {
    if (!makes_blank(width, height)) {
        drop();
        return std::nullopt;
    }
    wait();
    std::shared_ptr<Job> job = std::move(job_);
    return std::move(job->copy);
}

bool PixelSpare::ready() const {
    if (!job_) return false;
    std::lock_guard lock(job_->m);
    return job_->done;
}

void PixelSpare::wait() const {
    if (!job_) return;
    std::unique_lock lock(job_->m);
    job_->cv.wait(lock, [this] { return job_->done; });
}

bool PixelSpare::hand_over(SharedPixels& target) {
    if (!copies(target)) {
        drop();
        return false;
    }
    wait();
    std::shared_ptr<Job> job = std::move(job_);
    // The target and the spare alone: once the spare lets go the target is unique and is
    // written in place, so the copy is not needed.
    const bool useful = job->copy && target.use_count() > 2;
    job->source = SharedPixels();  // the target still holds it: only a count goes down
    if (useful)
        target = SharedPixels(std::move(*job->copy));
    else if (job->copy)
        release_in_background(std::move(job->copy));
    return useful;
}

void PixelSpare::drop() {
    if (!job_) return;
    // A copy still being made is freed by its own thread; a made one is freed on another.
    std::shared_ptr<Job> job = std::move(job_);
    bool done;
    {
        std::lock_guard lock(job->m);
        done = job->done;
    }
    if (!done) return;
    let_go(job->source);
    if (job->copy) release_in_background(std::move(job->copy));
}

}  // namespace bw
