#include "core/base/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

namespace bw {
namespace {

// Running out of memory inside a piece reaches the caller, after every other piece ran.
TEST(ThreadPool, ThrowingPieceReachesTheCaller) {
    std::atomic<int> ran{0};
    EXPECT_THROW(parallel_for(200,
                              [&](size_t i) {
                                  if (i == 7) throw std::bad_alloc();
                                  ++ran;
                              }),
                 std::bad_alloc);
    EXPECT_EQ(ran.load(), 199);
    // Nested inside another piece, and the pool still works afterwards.
    EXPECT_THROW(parallel_for(4,
                              [&](size_t) {
                                  parallel_for(50, [&](size_t j) {
                                      if (j == 3) throw std::bad_alloc();
                                  });
                              }),
                 std::bad_alloc);
    ran = 0;
    parallel_for(100, [&](size_t) { ++ran; });
    EXPECT_EQ(ran.load(), 100);
}

}  // namespace
}  // namespace bw
