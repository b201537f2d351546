// Pen pressure for the canvas. SDL reports no pressure for pens and tablets on X11, so the
// window layer reads it from XInput 2: the "Abs Pressure" valuator of each pen or tablet
// device, normalised by its range, handed to the pointer event that follows it as the
// event's force. A device without that valuator gives no force, and the canvas then
// takes the pointer's speed instead. The rules on the event's valuator list are plain
// functions, testable without a tablet.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

struct SDL_Window;
union SDL_Event;

namespace bw::platform {

// The pressure valuator of one device: its number and its range.
struct PressureAxis {
    int number = 0;
    double min = 0, max = 0;
};

// The value of valuator `number` in an event's compacted list, which holds one value per
// set bit of `mask` (`mask_len` bytes) in bit order; nothing when the event does not carry
// it (values are sent only when they change).
std::optional<double> valuator_value(const unsigned char* mask, int mask_len, const double* values, int number);

// `raw` as 0..1 of the axis's range (held to it); nothing for an empty or reversed range or
// a value that is not a number.
std::optional<float> normalise_pressure(double raw, const PressureAxis& axis);

// The pressure devices and the last pressure seen from each.
class PressureTracker {
public:
    void clear() { axes_.clear(), last_.clear(); }
    void add_device(int device, PressureAxis axis) { axes_[device] = axis; }
    bool has_device(int device) const { return axes_.count(device) != 0; }
    // The device's pressure after one of its events: the event's value when it carries one,
    // else the last one seen; nothing for an unknown device or before any value.
    std::optional<float> on_event(int device, const unsigned char* mask, int mask_len, const double* values);

private:
    std::unordered_map<int, PressureAxis> axes_;
    std::unordered_map<int, float> last_;
};

// What tells one SDL pointer event from another: its type, time and position.
struct PointerKey {
    uint32_t type = 0, timestamp = 0;
    int32_t x = 0, y = 0;
    bool operator==(const PointerKey&) const = default;
};

// The key of an SDL mouse motion or button event.
PointerKey pointer_key(const SDL_Event& ev);

// Pairs pen events with the pointer events that SDL makes of them: a pen event sets the
// force of the next pointer event queued, and each pointer event taken from the queue finds
// its force by its key. Events taken from the queue elsewhere only leave stale entries,
// which are dropped.
class PointerForces {
public:
    void pen_event(std::optional<float> force) { pending_ = force; }
    void pointer_event_queued(const PointerKey& key);
    // The force of the queued pointer event with this key; nothing when it had none.
    std::optional<float> take(const PointerKey& key);

    static constexpr size_t kMaxQueued = 256;

private:
    struct Entry {
        PointerKey key;
        std::optional<float> force;
    };
    std::optional<float> pending_;
    std::deque<Entry> queued_;
};

// The X11 reader for one window: selects the pen devices' events and watches SDL's event
// queue. Does nothing on another video driver or without XInput 2.
class PenPressureSource {
public:
    explicit PenPressureSource(SDL_Window* window);
    ~PenPressureSource();
    PenPressureSource(const PenPressureSource&) = delete;
    PenPressureSource& operator=(const PenPressureSource&) = delete;

    // The force of an SDL mouse motion or button event taken from the queue.
    std::optional<float> pointer_force(const PointerKey& key);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw::platform
