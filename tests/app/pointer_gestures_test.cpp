// Gestures from raw pointer events: drag threshold, press position, clicks and double
// clicks, presses that do not belong to the canvas, the middle button and the wheel.
#include "app/canvas/pointer_gestures.h"

#include <gtest/gtest.h>

#include "canvas_fakes.h"

namespace bw {
namespace {

using namespace test;

// The input of one frame: its events in order, the clock, whether the canvas is under the pointer,
// and the modifier keys held. The defaults describe an ordinary frame over the canvas, so a case
// only writes what matters to it.
struct Frame {
    std::vector<InputEvent> events;
    double time = 0;
    bool hovered = true;
    Mods mods{};
};

// Everything is false unless named, so an empty entry demands that the frame reports no gesture at
// all.
struct Expect {
    bool started = false, dragging = false, stopped = false, clicked = false, double_clicked = false;
};

struct Case {
    const char* name;
    std::vector<Frame> frames;
    std::vector<Expect> expect;  // one per frame
    PointF press;                // of the gesture of the last frame
};

const ScreenRect kCanvas{{0, 0}, {800, 600}};

// The tracker is passed in because it carries the gesture from one frame to the next; frames of
// one gesture must use the same tracker, in order.
PointerFrame run(PointerTracker& t, const Frame& f) {
    return track_pointer(t, PointerFrameInput{f.events, kCanvas, f.hovered, f.time, f.mods});
}

TEST(PointerGestures, ClicksDragsAndWhereTheyStart) {
    // A press only becomes a drag at 6 points or after being held, and until then its frame
    // reports nothing. Moving from 100 to 104 is too little, while 106 is exactly enough. The
    // frame that ends a drag still reports `dragging`, together with `stopped`. A press that began
    // outside the canvas or under a popup stays foreign until release, even if the pointer moves
    // over the canvas later.
    const Case cases[] = {
        {"a press and release that hardly moves is a click",
         {{{down(100, 100), move(103, 102), up(104, 102)}}},
         {{.clicked = true}},
         {100, 100}},
        {"a drag starts once the pointer has moved 6 points, at the press position",
         {{{down(100, 100)}}, {{move(104, 100)}}, {{move(106, 100)}}, {{}}, {{up(130, 100)}}},
         {{}, {}, {.started = true, .dragging = true}, {.dragging = true}, {.dragging = true, .stopped = true}},
         {100, 100}},
        {"a quick drag within one frame starts and stops together",
         {{{down(10, 10), move(60, 10), up(60, 10)}}},
         {{.started = true, .dragging = true, .stopped = true}},
         {10, 10}},
        {"a press held still for long is a drag, however short",
         {{{down(10, 10)}, 0.0}, {{up(11, 10)}, 1.0}},
         {{}, {.started = true, .dragging = true, .stopped = true}},
         {10, 10}},
        {"the second press of a double click clicks twice",
         {{{down(50, 50), up(50, 50)}, 0.0}, {{down(51, 50, kButtonPrimary, 2), up(51, 50)}, 0.2}},
         {{.clicked = true}, {.clicked = true, .double_clicked = true}},
         {51, 50}},
        {"a press outside the canvas is not the canvas's",
         {{{down(900, 100)}}, {{move(700, 100)}}, {{up(700, 100)}}},
         {{}, {}, {}},
         {}},
        {"a press under a window or popup is not the canvas's",
         {{{down(100, 100)}, 0, false}, {{move(200, 100)}}, {{up(200, 100)}}},
         {{}, {}, {}},
         {}},
        {"right and middle presses start no tool gesture",
         {{{down(100, 100, kButtonSecondary), move(200, 100), up(200, 100, kButtonSecondary)}},
          {{down(100, 100, kButtonMiddle), up(100, 100, kButtonMiddle)}}},
         {{}, {}},
         {}},
        {"losing the window's focus ends a drag",
         {{{down(100, 100), move(150, 100)}}, {{pointer(InputEvent::Kind::FocusLost, 0, 0, 0)}}},
         {{.started = true, .dragging = true}, {.dragging = true, .stopped = true}},
         {100, 100}},
    };
    for (const Case& c : cases) {
        // A new tracker for each case, so that a press left open or a click just made cannot
        // affect the next one.
        PointerTracker t;
        // Checked first, because the loop reads both lists with the same index.
        ASSERT_EQ(c.frames.size(), c.expect.size()) << c.name;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const PointerFrame f = run(t, c.frames[i]);
            const Expect& e = c.expect[i];
            SCOPED_TRACE(testing::Message() << c.name << ", frame " << i);
            EXPECT_EQ(f.drag_started, e.started);
            EXPECT_EQ(f.dragging, e.dragging);
            EXPECT_EQ(f.drag_stopped, e.stopped);
            EXPECT_EQ(f.clicked, e.clicked);
            EXPECT_EQ(f.double_clicked, e.double_clicked);
            // The press position is compared only in the last frame, and only if that frame
            // starts, ends or clicks something; cases without a gesture leave it at its default.
            if (i + 1 == c.frames.size() && (e.started || e.clicked || e.stopped)) {
                EXPECT_EQ(f.press, c.press);
            }
        }
    }
}

TEST(PointerGestures, MiddleButtonPansAndTheWheelScrollsOrZooms) {
    PointerTracker t;
    // The press and the first move share a frame, and the movement already counts from the press
    // position: 110 − 100 = 10 and 95 − 100 = −5.
    Frame press{{down(100, 100, kButtonMiddle), move(110, 95)}};
    EXPECT_EQ(run(t, press).middle_delta, (PointF{10, -5}));
    // Movements within a frame add up, from where the last frame ended: 131 − 110 = 21 and 100 −
    // 95 = 5.
    Frame drag{{move(130, 95), move(131, 100)}};
    EXPECT_EQ(run(t, drag).middle_delta, (PointF{21, 5}));
    // The move after the release must not pan, so the total for this frame is zero. It still
    // updates the pointer position, which the last check of this test relies on.
    Frame release{{up(131, 100, kButtonMiddle), move(150, 100)}};
    EXPECT_EQ(run(t, release).middle_delta, (PointF{}));

    InputEvent wheel = pointer(InputEvent::Kind::Wheel, 0, 0, 0);
    wheel.wheel_y = 1;
    const PointerFrame plain = run(t, Frame{{wheel}});
    EXPECT_EQ(plain.scroll, (PointF{0, 50})) << "a notch scrolls the page down by 50 points";
    EXPECT_EQ(plain.alt_wheel, 0);
    const PointerFrame shifted = run(t, Frame{{wheel}, 0, true, Mods{.shift = true}});
    EXPECT_EQ(shifted.scroll, (PointF{50, 0})) << "Shift turns the wheel sideways";
    // Two notches in one frame add up to 2 × 50 = 100. With Alt held they go to `alt_wheel` and
    // leave the scroll at zero, so the page does not move as well.
    const PointerFrame alt = run(t, Frame{{wheel, wheel}, 0, true, Mods{.alt = true}});
    EXPECT_EQ(alt.alt_wheel, 100);
    EXPECT_EQ(alt.scroll, (PointF{}));
    // The wheel events were built with zeros for a position, and those must not replace the place
    // the pointer really was.
    EXPECT_EQ(alt.pointer, (PointF{150, 100})) << "the last position the pointer was seen at";
}

// When several events of a frame carry a force, the last one counts, so 0.7 replaces 0.2. The
// force does not carry over to the next frame: without a new one the pressure is empty, not 0.
TEST(PointerGestures, ThePenForceOfTheFrameIsKept) {
    PointerTracker t;
    InputEvent a = down(10, 10), b = move(40, 10);
    a.force = 0.2f;
    b.force = 0.7f;
    EXPECT_EQ(run(t, Frame{{a, b}}).pressure, 0.7f);
    EXPECT_FALSE(run(t, Frame{{move(50, 10)}}).pressure.has_value()) << "a mouse event has none";
}

}  // namespace
}  // namespace bw
