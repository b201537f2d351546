// An unbounded first-in-first-out channel between two threads, split into a sending and a
// receiving half. Sending never blocks; a channel closes for the receiver when every sender
// is gone and for senders when the receiver is gone, so either side can end the other.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace bw {

namespace detail {

template <class T>
struct ChannelCore {
    std::mutex m;
    std::condition_variable cv;
    std::deque<T> queue;
    long senders = 0;
    bool receiver_alive = true;
};

}  // namespace detail

template <class T>
class Receiver;

template <class T>
class Sender {
public:
    Sender() = default;
    Sender(const Sender& o) : core_(o.core_) { attach(); }
    Sender(Sender&& o) noexcept = default;
    Sender& operator=(Sender o) noexcept {
        std::swap(core_, o.core_);
        return *this;
    }
    ~Sender() { detach(); }

    // Queues the value; false (and the value dropped) when the receiver is gone.
    bool send(T value) const {
        if (!core_) return false;
        {
            std::lock_guard lock(core_->m);
            if (!core_->receiver_alive) return false;
            core_->queue.push_back(std::move(value));
        }
        core_->cv.notify_one();
        return true;
    }

    explicit operator bool() const { return core_ != nullptr; }

private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel();
    explicit Sender(std::shared_ptr<detail::ChannelCore<T>> core) : core_(std::move(core)) { attach(); }
    void attach() {
        if (!core_) return;
        std::lock_guard lock(core_->m);
        ++core_->senders;
    }
    void detach() {
        if (!core_) return;
        {
            std::lock_guard lock(core_->m);
            --core_->senders;
        }
        core_->cv.notify_all();
        core_.reset();
    }

    std::shared_ptr<detail::ChannelCore<T>> core_;
};

template <class T>
class Receiver {
public:
    Receiver() = default;
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    Receiver(Receiver&& o) noexcept = default;
    Receiver& operator=(Receiver&& o) noexcept {
        if (this != &o) {
            detach();
            core_ = std::move(o.core_);
        }
        return *this;
    }
    ~Receiver() { detach(); }

    // Waits for the next value; nothing once the channel is empty and every sender is gone.
    std::optional<T> recv() {
        std::unique_lock lock(core_->m);
        core_->cv.wait(lock, [&] { return !core_->queue.empty() || core_->senders == 0; });
        return take(lock);
    }

    // The next value if one has arrived, without waiting.
    std::optional<T> try_recv() {
        std::unique_lock lock(core_->m);
        return take(lock);
    }

    // Waits at most `timeout` for the next value.
    template <class Rep, class Period>
    std::optional<T> recv_for(std::chrono::duration<Rep, Period> timeout) {
        std::unique_lock lock(core_->m);
        core_->cv.wait_for(lock, timeout, [&] { return !core_->queue.empty() || core_->senders == 0; });
        return take(lock);
    }

    // True when no value is queued and no sender is left.
    bool closed() const {
        std::lock_guard lock(core_->m);
        return core_->queue.empty() && core_->senders == 0;
    }

    explicit operator bool() const { return core_ != nullptr; }

private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel();
    explicit Receiver(std::shared_ptr<detail::ChannelCore<T>> core) : core_(std::move(core)) {}
    std::optional<T> take(std::unique_lock<std::mutex>&) {
        if (core_->queue.empty()) return std::nullopt;
        std::optional<T> v(std::move(core_->queue.front()));
        core_->queue.pop_front();
        return v;
    }
    void detach() {
        if (!core_) return;
        std::deque<T> dropped;
        {
            std::lock_guard lock(core_->m);
            core_->receiver_alive = false;
            dropped.swap(core_->queue);  // values die outside the lock
        }
        core_.reset();
    }

    std::shared_ptr<detail::ChannelCore<T>> core_;
};

// A new channel: its one sender (copyable) and its one receiver.
template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto core = std::make_shared<detail::ChannelCore<T>>();
    return {Sender<T>(core), Receiver<T>(core)};
}

}  // namespace bw
