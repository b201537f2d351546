#include "core/base/pixel_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bw {
namespace {

TEST(ZeroBytesOnPool, ExactSizeAndAllZeroAboveAndBelowThePoolThreshold) {
    // Below the threshold, one page more than it, and a size that ends inside a page.
    for (size_t n : {size_t{0}, size_t{4097}, (size_t{8} << 20) + 4096, (size_t{9} << 20) + 123}) {
        const std::vector<uint8_t> bytes = zero_bytes_on_pool(n);
        ASSERT_EQ(bytes.size(), n);
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; })) << n;
    }
}

}  // namespace
}  // namespace bw
