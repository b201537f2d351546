// The one copy-on-write handle of the program: pixel buffers, image objects and stroke
// lists are shared between the document, its undo steps and save snapshots through it.
// A writer asks for a unique value first; shared values are never changed.
#pragma once

#include <cassert>
#include <memory>
#include <utility>

namespace bw {

template <class T>
class Cow {
public:
    Cow() : p_(std::make_shared<T>()) {}
    explicit Cow(T value) : p_(std::make_shared<T>(std::move(value))) {}

    const T& operator*() const { return *p_; }
    const T* operator->() const { return p_.get(); }
    const T& get() const { return *p_; }

    // Gives write access, copying the value first when another holder shares it.
    T& make_unique() {
        if (p_.use_count() != 1) p_ = std::make_shared<T>(*p_);
        return const_cast<T&>(*p_);
    }

    bool shared() const { return p_.use_count() > 1; }
    long use_count() const { return p_.use_count(); }
    // Two handles to the same value.
    bool same(const Cow& o) const { return p_ == o.p_; }

private:
    std::shared_ptr<const T> p_;
};

}  // namespace bw
