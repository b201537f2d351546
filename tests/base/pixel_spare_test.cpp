/*
 * Exercises a spare that prepares a pixel copy or a blank buffer ahead of time and gives it up on
 * request. A prepare call names the source or size, and a later hand_over or take_blank succeeds
 * only if it asks for that same thing. Either way the spare is empty afterwards, so each use needs
 * a new prepare.
 */
#include "core/base/pixel_spare.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

SharedPixels striped(uint32_t w, uint32_t h) {
    PixelBuffer b(w, h);
    // i * 7 alone repeats every 256 bytes; the second term shifts the pattern every 4093 bytes, so
    // a block copied from an offset 4096 bytes away would differ.
    for (size_t i = 0; i < b.data.size(); ++i) b.data[i] = static_cast<uint8_t>(i * 7 + i / 4093);
    return SharedPixels(std::move(b));
}

TEST(PixelSpare, HandsOverACopyOfASharedBufferAndLeavesTheSourceAlone) {
    const SharedPixels source = striped(300, 200);
    const std::vector<uint8_t> before = source->data;
    SharedPixels live = source;  // the undo step keeps `source`, the layer paints into `live`
    PixelSpare spare;
    spare.prepare(live);
    EXPECT_TRUE(spare.copies(source));
    const uint64_t serial_before = source->serial();
    ASSERT_TRUE(spare.hand_over(live));
    EXPECT_FALSE(spare.copies(source));
    EXPECT_FALSE(live.same(source));
    EXPECT_FALSE(live.shared());
    EXPECT_EQ(live->width, 300u);
    EXPECT_EQ(live->height, 200u);
    EXPECT_EQ(live->data, before);
    // Equal bytes do not mean an equal serial: the copy counts as a new buffer.
    EXPECT_NE(live->serial(), serial_before);
    live.make_unique().data[0] ^= 0xff;  // in place: the source keeps its bytes
    EXPECT_EQ(source->data, before);
}

TEST(PixelSpare, KeepsTheTargetWhenItIsAnotherBufferOrWouldBeUniqueAnyway) {
    PixelSpare spare;
    const SharedPixels source = striped(64, 64);
    // Same size and same bytes as the source, but a separate buffer: the spare matches by
    // identity, not by content.
    SharedPixels other = striped(64, 64);
    spare.prepare(source);
    EXPECT_FALSE(spare.hand_over(other));
    EXPECT_FALSE(spare.copies(source)) << "a missed hand-over empties the spare";

    // Only the spare shares the buffer: once it lets go the writer works in place.
    SharedPixels single = striped(64, 64);
    spare.prepare(single);
    EXPECT_FALSE(spare.hand_over(single));
    EXPECT_FALSE(single.shared());
}

TEST(PixelSpare, MakesTransparentBuffersOfTheAskedSize) {
    PixelSpare spare;
    spare.prepare_blank(640, 480);
    EXPECT_TRUE(spare.makes_blank(640, 480));
    // Swapped sides need the same number of bytes, yet still do not match.
    EXPECT_FALSE(spare.makes_blank(480, 640));
    // A blank spare has no source, and an empty handle must not pass for one.
    EXPECT_FALSE(spare.copies(SharedPixels()));
    const std::optional<PixelBuffer> blank = spare.take_blank(640, 480);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->width, 640u);
    EXPECT_EQ(blank->height, 480u);
    EXPECT_EQ(blank->data, std::vector<uint8_t>(size_t{640} * 480 * 4, 0));
    EXPECT_FALSE(spare.makes_blank(640, 480)) << "taken";
    spare.prepare_blank(64, 64);
    EXPECT_FALSE(spare.take_blank(64, 65)) << "another size: none, and the spare is emptied";
    EXPECT_FALSE(spare.makes_blank(64, 64));
}

TEST(PixelSpare, DroppingOrPreparingAnewWhileACopyIsMadeIsSafe) {
    const SharedPixels a = striped(2048, 1024), b = striped(2048, 1024);
    // Each copy is 8 MiB (2048 × 1024 × 4), so it may still be under way when the next call comes.
    // Odd rounds drop it explicitly; even rounds leave that to the destructor.
    for (int i = 0; i < 20; ++i) {
        PixelSpare spare;
        spare.prepare(a);
        spare.prepare(b);  // a new source drops the copy on its way
        EXPECT_TRUE(spare.copies(b));
        if (i % 2) spare.drop();
    }
    PixelSpare spare;
    spare.prepare(a);
    // Without the wait, ready() would depend on how far the copy had got.
    spare.wait();
    EXPECT_TRUE(spare.ready());
    spare.drop();
    EXPECT_FALSE(spare.ready());
}

}  // namespace
}  // namespace bw
