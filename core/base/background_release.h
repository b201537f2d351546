// Letting go of large values off the calling thread. Freeing a 64 MB layer hands its pages
// back to the system, which takes several milliseconds: more than a frame can spare when it
// happens at the press that starts a stroke.
#pragma once

#include <system_error>
#include <thread>
#include <utility>

namespace bw {

// Destroys `value` on a thread of its own; inline when no thread can be started.
template <class T>
void release_in_background(T value) {
    try {
        std::thread([gone = std::move(value)]() mutable { T last = std::move(gone); }).detach();
    } catch (const std::system_error&) {
        // `value` (or what is left of it) is destroyed here instead.
    }
}

}  // namespace bw
