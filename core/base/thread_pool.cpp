/*
 * Spreads the indices of one job over a process-wide set of threads that starts at first use.
 * parallel_bands groups items into ranges and hands them to parallel_for, which posts copies of
 * one closure to the queue. Each copy claims indices from a shared counter until none is left. The
 * caller runs the same closure, so its job advances even when every worker is busy, then sleeps
 * until all pieces are counted as done.
 */
#include "core/base/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace bw {
namespace {

class Pool {
public:
    explicit Pool(size_t n) {
        for (size_t i = 0; i < n; ++i) threads_.emplace_back([this] { run(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void post(std::function<void()> f) {
        {
            std::lock_guard lock(m_);
            q_.push_back(std::move(f));
        }
        cv_.notify_one();
    }
    size_t size() const { return threads_.size(); }

private:
    void run() {
        for (;;) {
            std::function<void()> f;
            {
                std::unique_lock lock(m_);
                cv_.wait(lock, [this] { return stop_ || !q_.empty(); });
                // Stopping waits for an empty queue, so jobs posted before destruction still run.
                if (stop_ && q_.empty()) return;
                f = std::move(q_.front());
                q_.pop_front();
            }
            // Runs with the mutex released, so other workers can take jobs and `f` itself may
            // post.
            f();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> q_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

Pool& pool() {
    // hardware_concurrency may report 0, hence the floor of 1 before subtracting the caller's
    // share: 8 gives 7 workers, 0 or 1 gives none.
    static Pool p(std::max<size_t>(1, std::thread::hardware_concurrency()) - 1);
    return p;
}

}  // namespace

size_t pool_concurrency() { return pool().size() + 1; }

void parallel_for(size_t count, const std::function<void(size_t)>& fn) {
    if (count == 0) return;
    if (count == 1 || pool().size() == 0) {
        for (size_t i = 0; i < count; ++i) fn(i);
        return;
    }
    struct Shared {
        std::atomic<size_t> next{0};
        std::atomic<size_t> done{0};
        std::mutex m;
        std::condition_variable cv;
        std::exception_ptr error;  // the first piece that threw; guarded by m
    };
    // Shared ownership keeps the counters alive for a helper that starts after the caller has
    // returned.
    auto s = std::make_shared<Shared>();
    auto work = [s, count, &fn] {
        size_t finished = 0;
        for (size_t i; (i = s->next.fetch_add(1)) < count;) {
            try {
                fn(i);
            } catch (...) {
                std::lock_guard lock(s->m);
                if (!s->error) s->error = std::current_exception();
            }
            ++finished;
        }
        // Pieces are counted once per thread: with count 10 and 7 already done, a thread adding
        // its 3 sees 10 and wakes the caller. Taking the mutex keeps the signal from falling
        // between the caller's check and its sleep.
        if (finished && s->done.fetch_add(finished) + finished == count) {
            std::lock_guard lock(s->m);
            s->cv.notify_all();
        }
    };
    const size_t helpers = std::min(pool().size(), count - 1);
    // Helpers may start after the caller has finished everything: they then find no index
    // left and never touch `fn`, which is why `fn` is only used under the index check.
    for (size_t i = 0; i < helpers; ++i) pool().post(work);
    work();
    std::unique_lock lock(s->m);
    s->cv.wait(lock, [&] { return s->done.load() == count; });
    if (s->error) std::rethrow_exception(s->error);
}

void parallel_bands(size_t count, size_t min_band, const std::function<void(size_t, size_t)>& fn) {
    if (count == 0) return;
    const size_t wanted = pool_concurrency() * 4;
    // Rounded up and at least 1, so the division below is sound. With 8 threads, 1000 items and
    // min_band 1, wanted is 32 and band 32, giving 32 bands, the last one 992 to 1000.
    const size_t band = std::max<size_t>(std::max<size_t>(min_band, 1), (count + wanted - 1) / wanted);
    const size_t bands = (count + band - 1) / band;
    parallel_for(bands, [&](size_t i) { fn(i * band, std::min(count, (i + 1) * band)); });
}

}  // namespace bw
