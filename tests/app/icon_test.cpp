/*
 * Decodes the window icon built into the program and checks its size, its byte count and its
 * corner's alpha.
 */
#include "app/shell/icon.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(WindowIcon, BuiltInPictureDecodes) {
    const auto icon = decode_window_icon();
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->width, 256u);
    EXPECT_EQ(icon->height, 256u);
    EXPECT_EQ(icon->rgba.size(), 256u * 256u * 4u);
    EXPECT_EQ(icon->rgba[3], 0) << "the corner outside the rounded square is transparent";
}

}  // namespace
}  // namespace bw
