// The clipboard commands: copy the page, one layer or the selected part of the page or of one
// layer as a picture, and paste a picture (or open a picture file whose path the clipboard's
// text names) into the current document; also the keyboard's paste of plain text as a new
// text layer. Each takes `AppState` and the frame time and reports in the status line; a
// failed copy leaves the document and the clipboard as they were.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "app/state/app_state.h"

namespace bw {

// "Copiar": the visible layers composed on the whole page (transparent parts included).
// Nothing without a page.
void copy_page_image(AppState& app, double time);

// "Copiar camada": the current layer alone, made visible at its own opacity and cropped to its
// pixels whose alpha is not 0; "Esta camada está vazia." when it has none. Nothing without a
// current layer.
void copy_layer_image(AppState& app, double time);

// "Copiar Mesclado" (`merged`) or "Copiar apenas a camada": the composed page or the current
// layer alone, each alpha scaled by the selection mask (alpha × mask ÷ 255, rounded down), cut
// to the selection's bounds. Nothing without a selection.
void copy_selection_image(AppState& app, bool merged, double time);

// "Colar": the clipboard's picture as a new layer "Colagem" (the page of an empty document
// takes its size), or else the picture file the clipboard's text names, opened as a layer of a
// page or as the document. Otherwise the status says why nothing was pasted.
void paste_from_clipboard(AppState& app, double time);

// The Layers menu's "Nova pela Área de Transferência": the clipboard's picture as a new layer
// "Colagem n" at (0, 0) above the current one, with an undo step and the Move tool; the page
// keeps its size. Nothing on an empty page; otherwise the status says why nothing came.
void new_layer_from_clipboard(AppState& app, double time);

// The clipboard's picture when it holds one within the picture limits (1..16384 a side,
// 120,000,000 pixels) and it decodes; nothing otherwise, without a message.
std::optional<PixelBuffer> read_clipboard_image(AppState& app);

// The keyboard's paste: a text that is not blank becomes a new text layer unless the
// clipboard also holds a picture, which wins; anything else pastes as "Colar" does.
void paste_shortcut(AppState& app, double time);

// `text` as a new text box layer "Texto n" at the page's centre in the text preset's built-in
// style, with an undo step; refuses an empty page with "Abra ou crie uma imagem antes de colar
// texto." and a notebook that cannot grow for it silently.
void paste_text_as_layer(AppState& app, std::string_view text, double time);

// The picture file a pasted text names: blanks, then double quotes, trimmed from both ends; the
// file name's extension (with something before its dot) one of png, jpg, jpeg, bmp, gif, tif,
// tiff, webp, psd, ico, pdf, bwnb in any case; and an existing regular file, not a folder
// and not a symbolic link. Nothing otherwise.
std::optional<std::filesystem::path> image_file_named_by(std::string_view text);

}  // namespace bw
