// Opening a PDF file: its first pages drawn by the PDF page renderer on white, at up to 144
// pixels per inch within the picture limits and a pixel budget over all pages (see
// pdf_page_size.h). Turning the pictures into layers is the caller's.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

// The page pictures in page order (at least one; opaque RGBA8). Fails with "PDF inválido ou
// protegido por senha ({kind})", kind "Invalid" or "Decryption(PasswordProtected)"; with "o
// PDF não tem páginas que possam ser lidas"; with "este PDF usa recursos que ainda não são
// suportados" when the renderer gives up by throwing; or with the out-of-memory text.
Result<std::vector<PixelBuffer>> import_pdf(std::vector<uint8_t> bytes);

}  // namespace bw
