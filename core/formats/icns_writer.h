// The ICNS export: one Mac icon file holding the picture as eleven PNG elements from 16 to
// 1024 pixels. Writing the bytes to disk is the caller's.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

// The file bytes: "icns" and the file length, then the elements icp4 (16), icp5 (32), icp6
// (64), ic07 (128), ic08 (256), ic09 (512), ic10 (1024), ic11 (32), ic12 (64), ic13 (256)
// and ic14 (512), each its type, its length with the 8-byte head, and the PNG. Fails as
// icon_pngs does.
Result<std::vector<uint8_t>> write_icns(const PixelBuffer& picture);

}  // namespace bw
