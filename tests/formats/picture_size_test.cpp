#include "core/formats/picture_size.h"

#include <gtest/gtest.h>

#include "core/formats/bmp_codec.h"
#include "core/formats/gif_codec.h"
#include "core/formats/jpeg_codec.h"
#include "core/formats/png_codec.h"
#include "core/formats/tiff_codec.h"
#include "core/formats/webp_codec.h"

namespace bw {
namespace {

TEST(PictureSize, HeadersGiveTheSizeWithoutDecoding) {
    const PixelBuffer pic(37, 21);
    EXPECT_EQ(read_picture_size(*encode_png_export(pic)), (PictureSize{37, 21}));
    EXPECT_EQ(read_picture_size(*encode_jpeg(pic, 80)), (PictureSize{37, 21}));
    EXPECT_EQ(read_picture_size(*encode_gif(pic)), (PictureSize{37, 21}));
    EXPECT_EQ(read_picture_size(*encode_webp_lossless(pic)), (PictureSize{37, 21}));
    EXPECT_EQ(read_picture_size(*encode_bmp(pic)), (PictureSize{37, 21}));
    // Formats without a probe, and headers cut short, are left to the decoder.
    EXPECT_FALSE(read_picture_size(*encode_tiff(pic)));
    std::vector<uint8_t> cut = *encode_png_export(pic);
    cut.resize(20);
    EXPECT_FALSE(read_picture_size(cut));
    EXPECT_FALSE(read_picture_size({}));

    // A PNG header declaring a huge image costs nothing to read.
    std::vector<uint8_t> huge = *encode_png_export(pic);
    huge[16] = 0x7F;
    EXPECT_EQ(read_picture_size(huge)->width, 0x7F000025u);
}

}  // namespace
}  // namespace bw
