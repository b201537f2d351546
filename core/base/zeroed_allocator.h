// Memory that reads as zero without being written: large blocks come from calloc, which
// maps fresh pages that the system zeroes only when they are first touched, and elements
// are left uninitialised on construction (the zero bytes are their value). A stroke's
// coverage over a whole 4096 × 4096 layer then costs only the pages the stroke reaches.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace bw {

template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}

    T* allocate(size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) { std::free(p); }
    // Default construction keeps the zero bytes; any other construction is the usual one.
    template <class U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const { return true; }
};

// Floats that start at 0 without a pass over them (only for types whose zero bytes are 0).
using ZeroedFloats = std::vector<float, ZeroedAllocator<float>>;

}  // namespace bw
