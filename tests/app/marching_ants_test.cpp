// The ants' dashes: where they fall and which colour they take.
#include "app/canvas/marching_ants.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw {
namespace {

struct Dash {
    float from, to;
    bool black;
    bool operator==(const Dash&) const = default;
};

// Both ends lie at y = 3, so a dash is kept by its x range and colour alone.
std::vector<Dash> horizontal(float a, float b, float phase) {
    std::vector<Dash> out;
    axis_dashes({a, 3}, {b, 3}, phase, [&](const AntDash& d) { out.push_back({d.a.x, d.b.x, d.black}); });
    return out;
}

TEST(MarchingAnts, ThePhaseRuns14PointsASecondAndRepeatsEvery8) {
    EXPECT_FLOAT_EQ(marching_ants_phase(0), 0);
    EXPECT_FLOAT_EQ(marching_ants_phase(0.25), 3.5f);
    // 14 points into a pattern of 8 leave 6.
    EXPECT_FLOAT_EQ(marching_ants_phase(1), 6);
    // 1 4/7 seconds make 22 points, and 22 - 16 is 6 again.
    EXPECT_FLOAT_EQ(marching_ants_phase(1 + 4.0 / 7), 6);
}

TEST(MarchingAnts, OutlineDashesFollowTheScreenPosition) {
    // Black and white take 4 points each; the piece ends at 10, which cuts the third dash to 2
    // points.
    EXPECT_EQ(horizontal(0, 10, 0), (std::vector<Dash>{{0, 4, true}, {4, 8, false}, {8, 10, true}}));
    // A phase of 2 shifts the pattern towards larger x: the white dash from -2 to 2 shows only its
    // second half.
    EXPECT_EQ(horizontal(0, 10, 2), (std::vector<Dash>{{0, 2, false}, {2, 6, true}, {6, 10, false}}));
    // Pieces meeting end to end continue one pattern.
    const std::vector<Dash> joined = horizontal(0, 5, 2);
    const std::vector<Dash> rest = horizontal(5, 10, 2);
    EXPECT_TRUE(joined.back().black && rest.front().black) << "the dash from 2 to 6 goes on";
    EXPECT_EQ(joined.back().to, 5);
    EXPECT_EQ(rest.front().to, 6);
    std::vector<AntDash> up;
    axis_dashes({7, 10}, {7, 2}, 0, [&](const AntDash& d) { up.push_back(d); });
    // The pieces are 2 to 4, 4 to 8 and 8 to 10, in rising y although the call runs from 10 down
    // to 2.
    ASSERT_EQ(up.size(), 3u) << "vertical pieces run along y, either way";
    EXPECT_EQ(up[0].a, (PointF{7, 2}));
    EXPECT_EQ(up[0].b, (PointF{7, 4}));
    EXPECT_TRUE(up[0].black);
}

TEST(MarchingAnts, PolylinesCountTheLengthWalked) {
    const PointF corner[] = {{0, 0}, {6, 0}, {6, 6}};
    std::vector<AntDash> out;
    polyline_dashes(corner, 0, ScreenRect{{-100, -100}, {100, 100}}, [&](const AntDash& d) { out.push_back(d); });
    ASSERT_EQ(out.size(), 4u);
    // The walk is 12 points long. The white dash covers lengths 4 to 8 and the corner lies at 6,
    // so it comes out as two pieces, making four in all.
    EXPECT_EQ(out[1].b, (PointF{6, 0}));
    EXPECT_FALSE(out[1].black);
    EXPECT_EQ(out[2].b, (PointF{6, 2})) << "the white dash goes on round the corner";
    EXPECT_FALSE(out[2].black);
    EXPECT_TRUE(out[3].black);

    // Only what the canvas shows is walked through, dash by dash.
    const PointF long_line[] = {{-1e7f, 5}, {1e7f, 5}};
    size_t n = 0;
    polyline_dashes(long_line, 0, ScreenRect{{0, 0}, {40, 40}}, [&](const AntDash&) { ++n; });
    // 40 visible points hold 10 dashes of 4, or 11 when the pattern starts partway through one;
    // the whole line would give millions.
    EXPECT_LE(n, 11u);
}

}  // namespace
}  // namespace bw
