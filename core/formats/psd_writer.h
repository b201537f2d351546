// The layered PSD export: every layer of a page cropped to its non-transparent pixels, with
// its name (Pascal and Unicode), opacity and visibility, and the merged image, all as raw
// 8-bit RGBA channels. Writing the bytes to disk is the caller's.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/result.h"
#include "core/formats/byte_sink.h"
#include "core/formats/page_snapshot.h"

namespace bw {

// The file bytes of a version-1 PSD of the page; a notebook page also declares 150 pixels
// per inch. The layout is measured before anything is written, so the output is one buffer
// sized once. Fails, in this order, with "tamanho de imagem inválido para PSD" (a side
// outside 1..30000), "falha ao montar a imagem", "camadas demais para o formato PSD" (over
// 32767 layers), "camadas grandes demais para o formato PSD" (layer data over 4 GB), or the
// out-of-memory text.
Result<std::vector<uint8_t>> write_psd(const PageSnapshot& page, bool notebook);

// The same file streamed to `sink` in pieces of at most 32 MiB, so that a large file never
// sits whole in memory. Every check runs before the first byte is sent; a failing sink stops
// the writer and its error is returned.
Status write_psd(const PageSnapshot& page, bool notebook, const ByteSink& sink);

}  // namespace bw
