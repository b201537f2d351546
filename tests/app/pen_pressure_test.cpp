/*
 * Covers the way of a pen's pressure from a raw device event to the pointer event that uses it.
 * The value is first found in the packed valuator list, then scaled to 0..1 by the device's range,
 * then remembered for each device. Finally the force is tied to the pointer event queued after it
 * and handed out when that event is taken by its key. A missing pressure is an empty optional
 * throughout, which is not the same as a force of 0.
 */
#include "app/platform/pen_pressure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bw::platform {
namespace {

// A valuator mask with the given bits set, as XInput 2 sends it.
struct FakeValuators {
    unsigned char mask[4] = {};
    double values[32] = {};
    int count = 0;
    // Pairs must be listed with rising bit numbers: values are packed in list order, while a
    // reader finds them by counting set bits.
    FakeValuators(std::initializer_list<std::pair<int, double>> set) {
        for (const auto& [bit, value] : set) {
            mask[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8));
            values[count++] = value;  // given in bit order
        }
    }
};

TEST(PenPressure, ValuesAreCompactedOnePerSetBit) {
    // Four bits are set, so only four values are stored. Bit 9 is bit 1 of mask byte 1, and three
    // set bits lie below it, so its value is at index 3, not 9.
    const FakeValuators v{{0, 512.0}, {1, 300.0}, {2, 1024.0}, {9, 7.0}};
    EXPECT_EQ(valuator_value(v.mask, 4, v.values, 0), 512.0);
    EXPECT_EQ(valuator_value(v.mask, 4, v.values, 2), 1024.0);
    EXPECT_EQ(valuator_value(v.mask, 4, v.values, 9), 7.0) << "across a mask byte";
    EXPECT_FALSE(valuator_value(v.mask, 4, v.values, 3)) << "not sent: unchanged";
    EXPECT_FALSE(valuator_value(v.mask, 1, v.values, 9)) << "past the mask";
    // With no lower bits set, the value of bit 2 moves to index 0.
    const FakeValuators only_pressure{{2, 100.0}};
    EXPECT_EQ(valuator_value(only_pressure.mask, 4, only_pressure.values, 2), 100.0);
}

TEST(PenPressure, NormalisedByTheDevicesRange) {
    struct Case {
        double raw, min, max;
        std::optional<float> expected;
    };
    // The result is (raw − min) / (max − min), cut to 0..1: (150 − 100) / 100 = 0.5, and 4096 of
    // 2048 gives 1. An empty or reversed range and a raw value that is not a number give no
    // pressure.
    const Case cases[] = {
        {1024, 0, 2048, 0.5f}, {0, 0, 2048, 0.0f},   {4096, 0, 2048, 1.0f}, {-5, 0, 2048, 0.0f},
        {150, 100, 200, 0.5f}, {5, 10, 10, std::nullopt}, {5, 20, 10, std::nullopt},
        {std::nan(""), 0, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalise_pressure(c.raw, PressureAxis{2, c.min, c.max}), c.expected) << c.raw << " " << c.max;
}

TEST(PenPressure, EachDeviceKeepsItsLastPressure) {
    PressureTracker t;
    t.add_device(12, PressureAxis{2, 0, 1000});
    const FakeValuators moved{{0, 10}, {1, 20}};
    EXPECT_FALSE(t.on_event(12, moved.mask, 4, moved.values)) << "no pressure seen yet";
    // Here valuator 2 is sent, so 250 of 1000 becomes 0.25. The next event leaves it out and must
    // get the remembered value back.
    const FakeValuators pressed{{0, 10}, {2, 250}};
    EXPECT_EQ(t.on_event(12, pressed.mask, 4, pressed.values), 0.25f);
    EXPECT_EQ(t.on_event(12, moved.mask, 4, moved.values), 0.25f) << "unchanged values are not sent";
    EXPECT_FALSE(t.on_event(7, pressed.mask, 4, pressed.values)) << "a mouse has no pressure";
}

TEST(PenPressure, PointerEventsTakeTheForceOfThePenEventBeforeThem) {
    PointerForces f;
    // `b` and `c` differ in one field only, so a match has to compare the whole key.
    const PointerKey a{1024, 5, 10, 10}, b{1024, 6, 11, 10}, c{1024, 6, 12, 10};
    // A force waits for the next pointer event queued and is used up by it. So `a` gets 0.4, `b`
    // gets nothing, and `c` gets 0.9.
    f.pen_event(0.4f);
    f.pointer_event_queued(a);
    f.pointer_event_queued(b);  // a mouse event: no pen event came first
    f.pen_event(0.9f);
    f.pointer_event_queued(c);
    EXPECT_EQ(f.take(a), 0.4f);
    EXPECT_FALSE(f.take(b));
    EXPECT_EQ(f.take(c), 0.9f);
    EXPECT_FALSE(f.take(c)) << "taken once";

    // An entry taken from the queue elsewhere is passed over.
    f.pen_event(0.1f);
    f.pointer_event_queued(a);
    f.pen_event(0.2f);
    f.pointer_event_queued(b);
    // Taking `b` also drops the older `a` in front of it, so `a` finds nothing afterwards even
    // though it had a force.
    EXPECT_EQ(f.take(b), 0.2f);
    EXPECT_FALSE(f.take(a));
    for (size_t i = 0; i < PointerForces::kMaxQueued + 10; ++i) f.pointer_event_queued(PointerKey{1, static_cast<uint32_t>(i), 0, 0});
    EXPECT_FALSE(f.take(PointerKey{1, 0, 0, 0})) << "the oldest go first";
}

}  // namespace
}  // namespace bw::platform
