/*
 * Turns raw valuator lists into pressures of 0..1 and hands them to pointer events.
 * `PressureTracker` unpacks, scales and remembers a value per device; `PointerForces` then holds
 * the force until its pointer event is taken by key.
 */
#include "app/platform/pen_pressure.h"

#include <cmath>

namespace bw::platform {

std::optional<double> valuator_value(const unsigned char* mask, int mask_len, const double* values, int number) {
    if (!mask || number < 0 || number >= mask_len * 8) return std::nullopt;
    if ((mask[number / 8] & (1u << (number % 8))) == 0) return std::nullopt;
    // The values are packed: one for each set bit below `number`, then ours.
    int index = 0;
    // With mask bits 0, 2 and 3 set, valuator 3 has two set bits below it, so its value is
    // values[2].
    for (int bit = 0; bit < number; ++bit)
        if (mask[bit / 8] & (1u << (bit % 8))) ++index;
    return values[index];
}

std::optional<float> normalise_pressure(double raw, const PressureAxis& axis) {
    // Written as a negation so that a NaN limit is refused too.
    if (!(axis.max > axis.min) || std::isnan(raw)) return std::nullopt;
    const double t = (raw - axis.min) / (axis.max - axis.min);
    return static_cast<float>(t < 0 ? 0 : t > 1 ? 1 : t);
}

std::optional<float> PressureTracker::on_event(int device, const unsigned char* mask, int mask_len,
                                               const double* values) {
    const auto axis = axes_.find(device);
    if (axis == axes_.end()) return std::nullopt;
    if (auto raw = valuator_value(mask, mask_len, values, axis->second.number))
        if (auto p = normalise_pressure(*raw, axis->second)) last_[device] = *p;
    const auto last = last_.find(device);
    if (last == last_.end()) return std::nullopt;
    return last->second;
}

void PointerForces::pointer_event_queued(const PointerKey& key) {
    queued_.push_back(Entry{key, pending_});
    // A force serves one pointer event; the next is queued with none unless another pen event
    // comes between.
    pending_.reset();
    if (queued_.size() > kMaxQueued) queued_.pop_front();
}

std::optional<float> PointerForces::take(const PointerKey& key) {
    for (auto it = queued_.begin(); it != queued_.end(); ++it) {
        if (!(it->key == key)) continue;
        // Copied out because the erase below destroys the entry.
        const std::optional<float> force = it->force;
        queued_.erase(queued_.begin(), it + 1);  // older ones were taken elsewhere
        return force;
    }
    return std::nullopt;
}

}  // namespace bw::platform
