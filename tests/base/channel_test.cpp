#include "core/base/channel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace bw {
namespace {

TEST(Channel, DeliversInOrderAcrossThreads) {
    auto [tx, rx] = make_channel<int>();
    std::thread producer([tx = std::move(tx)] {
        for (int i = 0; i < 1000; ++i) ASSERT_TRUE(tx.send(i));
    });
    for (int i = 0; i < 1000; ++i) {
        std::optional<int> v = rx.recv();
        ASSERT_TRUE(v);
        EXPECT_EQ(*v, i);
    }
    producer.join();
    // The only sender has gone: the channel is closed and empty.
    EXPECT_FALSE(rx.recv());
    EXPECT_TRUE(rx.closed());
}

TEST(Channel, EitherSideEndsTheOther) {
    {
        auto [tx, rx] = make_channel<int>();
        EXPECT_TRUE(tx.send(1));
        Sender<int> copy = tx;
        { auto gone = std::move(tx); }
        // A copy keeps the channel open; queued values survive the senders.
        EXPECT_FALSE(rx.try_recv() == std::nullopt);
        EXPECT_FALSE(rx.try_recv());
        EXPECT_FALSE(rx.closed());
        { auto gone = std::move(copy); }
        EXPECT_TRUE(rx.closed());
    }
    {
        auto [tx, rx] = make_channel<std::shared_ptr<int>>();
        auto value = std::make_shared<int>(5);
        EXPECT_TRUE(tx.send(value));
        { auto gone = std::move(rx); }
        // Queued values die with the receiver, and sending reports the loss.
        EXPECT_EQ(value.use_count(), 1);
        EXPECT_FALSE(tx.send(value));
    }
}

TEST(Channel, BoundedWaitReturnsEmptyHanded) {
    auto [tx, rx] = make_channel<int>();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(rx.recv_for(std::chrono::milliseconds(30)));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(30));
    std::thread late([&tx] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tx.send(7);
    });
    EXPECT_EQ(rx.recv_for(std::chrono::seconds(10)), 7);
    late.join();
}

}  // namespace
}  // namespace bw
