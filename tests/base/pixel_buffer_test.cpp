#include "core/base/pixel_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bw {
namespace {

// Large buffers are zeroed and copied with the pool's help; the bytes are the same at every
// size: below the pool's threshold, just above it, and ending inside a page.
TEST(PixelBuffer, NewAndCopiedBytesAtEverySize) {
    for (uint32_t h : {1u, 512u, 2049u}) {
        SCOPED_TRACE(h);
        PixelBuffer a(1025, h);
        ASSERT_TRUE(a.valid());
        EXPECT_TRUE(std::all_of(a.data.begin(), a.data.end(), [](uint8_t b) { return b == 0; }));
        for (size_t i = 0; i < a.data.size(); ++i) a.data[i] = uint8_t(i * 131 + 7);
        const PixelBuffer b(a);
        EXPECT_EQ(b.data, a.data);
        EXPECT_NE(b.serial(), a.serial());
        PixelBuffer small(2, 2), big(1025, h + 9);
        small = a;
        big = a;
        EXPECT_EQ(small.data, a.data);
        EXPECT_EQ(big.data, a.data);
        EXPECT_EQ(big.height, h);
    }
}

}  // namespace
}  // namespace bw
