/*
 * Drives the copy, paste and shortcut commands on an AppState whose clipboard is a FakeClipboard,
 * then checks the offered picture, the layers, the undo steps and the status text. Copies reach
 * the fake as a PNG offer, which offered() decodes again; pastes read whatever hold_picture or
 * hold_text put there. Each hold call and each accepted offer first empties the fake, so only the
 * last one counts. Status texts are exact, and they often serve as the proof of which path a
 * command took.
 */
#include "app/documents/clipboard_commands.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/clipboard_fakes.h"
#include "app/commands/clipboard_image.h"
#include "app/document_fixtures.h"
#include "app/documents/document_actions.h"
#include "app/shell/shortcuts.h"
#include "core/formats/bmp_codec.h"
#include "core/formats/png_encoder.h"
#include "core/render/layer_ops.h"

namespace bw {
namespace {

using test::pixel_layer;
using test::solid;

// The pixels as a PNG file in memory, in the form another program would put on the clipboard.
std::vector<uint8_t> png_of(const PixelBuffer& p) { return *encode_png(view_of(p)); }

// A PNG that declares a size and holds nothing else: enough for the size check.
std::vector<uint8_t> png_header(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores sizes as four bytes, highest first: 12000 is 0x2EE0 and goes in as 0, 0, 0x2E,
    // 0xE0.
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// Returns the four channels by value, so one comparison covers colour and alpha. The position must
// lie inside the buffer.
Rgba at(const PixelBuffer& p, uint32_t x, uint32_t y) {
    const uint8_t* q = p.pixel(x, y);
    return {q[0], q[1], q[2], q[3]};
}

// A 6 × 4 page: an opaque red background and, above it, a layer with one blue 2 × 1 mark.
struct TwoLayerPage {
    std::unique_ptr<AppState> app = make_app_state(default_preferences());
    // Must be declared after app: members are initialized in order of declaration, and this one
    // dereferences app.
    std::shared_ptr<test::FakeClipboard> clip = test::fake_clipboard(*app);
    LayerId mark = 0;

    TwoLayerPage() {
        Document& doc = app->doc;
        doc.width = 6;
        doc.height = 4;
        // The first layer in the list is the bottom one, so the background goes in before the
        // mark.
        doc.layers.push_back(pixel_layer(doc.new_layer_id(), solid(6, 4, {200, 0, 0, 255})));
        PixelBuffer marks(6, 4);
        // Colours (3, 1) and (4, 1) only; the rest of the layer stays transparent.
        for (uint32_t x : {3u, 4u}) std::memcpy(marks.pixel(x, 1), Rgba{0, 0, 255, 255}.data(), 4);
        mark = doc.new_layer_id();
        doc.layers.push_back(pixel_layer(mark, std::move(marks), "Marca"));
        // Makes the mark the layer that the layer copies act on.
        doc.current_layer = mark;
    }
    // Selects columns x0 to x1 - 1 and rows y0 to y1 - 1 at strength value, from 0 to 255. So (2,
    // 1, 5, 3) takes columns 2 to 4 and rows 1 and 2. The far edges must stay within 6 and 4, or
    // the mask is written out of place.
    void select(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint8_t value) {
        std::vector<uint8_t> mask(6 * 4, 0);
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) mask[y * 6 + x] = value;
        set_selection_from_mask(app->doc, std::move(mask), 6, 4);
    }
};

TEST(ClipboardCopy, PageIsComposedWholeWithItsTransparentParts) {
    TwoLayerPage page;
    // With the red background hidden, everything but the mark must come out transparent.
    page.app->doc.layers[0].visible = false;
    copy_page_image(*page.app, 2.0);
    std::optional<PixelBuffer> out = page.clip->offered();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 6u);
    EXPECT_EQ(out->height, 4u);
    EXPECT_EQ(at(*out, 0, 0), (Rgba{0, 0, 0, 0})) << "nothing is cropped away";
    EXPECT_EQ(at(*out, 3, 1), (Rgba{0, 0, 255, 255}));
    // The bitmap beside the PNG holds the same pixels, transparency included.
    auto bmp = decode_picture(page.clip->own_bmp(), "bmp");
    ASSERT_TRUE(bmp);
    // Comparing the whole buffers shows that the alpha channel survives the bitmap as well.
    EXPECT_EQ(bmp->data, out->data);
    EXPECT_EQ(page.app->status_text, "Imagem copiada. Já pode colar (Ctrl+V) em outro app.");
    EXPECT_EQ(page.app->status_time, 2.0);

    // A document without layers gives neither an offer nor a status text.
    auto empty = make_app_state(default_preferences());
    auto clip = test::fake_clipboard(*empty);
    copy_page_image(*empty, 0);
    EXPECT_EQ(clip->offers, 0);
    EXPECT_EQ(empty->status_text, "");
}

TEST(ClipboardCopy, LayerIsCroppedAtItsOwnOpacityEvenWhenHidden) {
    TwoLayerPage page;
    Layer& mark = page.app->doc.layers[1];
    // Half of 255 is 127.5, which is why the alpha check below allows 128 ± 1.
    mark.opacity = 0.5f;
    mark.visible = false;
    copy_layer_image(*page.app, 0);
    std::optional<PixelBuffer> out = page.clip->offered();
    ASSERT_TRUE(out);
    // The crop keeps just the 2 × 1 mark, so (0, 0) of the result is (3, 1) of the page.
    EXPECT_EQ(out->width, 2u);
    EXPECT_EQ(out->height, 1u);
    const Rgba px = at(*out, 0, 0);
    EXPECT_EQ(px[2], 255);
    EXPECT_NEAR(px[3], 128, 1);
    EXPECT_EQ(page.app->status_text, "Camada copiada.");
}

TEST(ClipboardCopy, EmptyLayerLeavesTheClipboardAsItWas) {
    TwoLayerPage page;
    // A text that any offer would wipe, so finding it afterwards proves the clipboard was left
    // alone.
    page.clip->hold_text("kept");
    const LayerId blank = page.app->doc.new_layer_id();
    PixelBuffer clear(6, 4);
    // Red under zero alpha shows that a layer counts as empty by its alpha, whatever its colour
    // values are.
    for (size_t i = 0; i < clear.pixel_count(); ++i) clear.data[i * 4] = 255;  // colour, alpha 0
    page.app->doc.layers.push_back(pixel_layer(blank, std::move(clear), "Vazia"));
    page.app->doc.current_layer = blank;
    copy_layer_image(*page.app, 0);
    EXPECT_EQ(page.app->status_text, "Esta camada está vazia.");
    EXPECT_EQ(page.clip->offers, 0);
    EXPECT_EQ(page.clip->text, "kept");

    page.app->doc.current_layer.reset();
    // Removes the message of the first copy, which would otherwise hide that the second one says
    // nothing.
    page.app->status_text.clear();
    copy_layer_image(*page.app, 0);
    EXPECT_EQ(page.app->status_text, "") << "no current layer: nothing, silently";
}

TEST(ClipboardCopy, SelectionScalesAlphaByTheMaskAndCutsToItsBounds) {
    TwoLayerPage page;
    // The selection is 3 × 2, so the result has that size and its (0, 0) is (2, 1) of the page:
    // red background, just left of the mark.
    page.select(2, 1, 5, 3, 128);
    copy_selection_image(*page.app, true, 0);
    std::optional<PixelBuffer> merged = page.clip->offered();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->width, 3u);
    EXPECT_EQ(merged->height, 2u);
    EXPECT_EQ(at(*merged, 0, 0), (Rgba{200, 0, 0, 128})) << "255 × 128 ÷ 255";
    EXPECT_EQ(at(*merged, 1, 0), (Rgba{0, 0, 255, 128}));
    EXPECT_EQ(page.app->status_text, "Seleção mesclada copiada.");

    // False takes the current layer alone, where true blends the visible layers. The red at (0, 0)
    // is therefore gone.
    copy_selection_image(*page.app, false, 0);
    std::optional<PixelBuffer> layer = page.clip->offered();
    ASSERT_TRUE(layer);
    EXPECT_EQ(at(*layer, 0, 0), (Rgba{0, 0, 0, 0})) << "only the current layer";
    // This is (4, 1) of the page, the second pixel of the mark.
    EXPECT_EQ(at(*layer, 2, 0), (Rgba{0, 0, 255, 128}));
    EXPECT_EQ(page.app->status_text, "Seleção da camada copiada.");

    // The selection is still there, but without a current layer it has nothing to cut from.
    page.app->doc.current_layer.reset();
    copy_selection_image(*page.app, false, 0);
    EXPECT_EQ(page.app->status_text, "Nada para copiar.");
}

TEST(ClipboardCopy, RefusedClipboardSaysSoForEveryCopy) {
    struct Case {
        // The lambdas below capture nothing, so they convert to plain function pointers.
        void (*copy)(AppState&);
        const char* status;
    };
    const Case cases[] = {
        {[](AppState& a) { copy_page_image(a, 0); }, "Não consegui copiar para a área de transferência."},
        {[](AppState& a) { copy_layer_image(a, 0); }, "Não consegui copiar a camada."},
        {[](AppState& a) { copy_selection_image(a, true, 0); }, "Não consegui copiar."},
    };
    for (const Case& c : cases) {
        TwoLayerPage page;
        // Only the third case needs a selection; the page and layer copies do not use it.
        page.select(0, 0, 2, 2, 255);
        page.clip->refuse = true;
        c.copy(*page.app);
        EXPECT_EQ(page.app->status_text, c.status);
        // The fake returns 0 for a refused offer, and the state must not claim the clipboard after
        // that.
        EXPECT_EQ(page.app->clipboard.own_offer, 0u);
    }
}

TEST(ClipboardPaste, CopyAndPasteBackMakesAnEqualLayerWithOneUndoStep) {
    TwoLayerPage page;
    copy_page_image(*page.app, 0);
    // Taken now, because hold_picture further down drops the offer it is decoded from.
    const auto expected = page.clip->offered();
    const size_t undo = page.app->doc.undo.size();
    paste_from_clipboard(*page.app, 1.0);
    const Document& doc = page.app->doc;
    ASSERT_EQ(doc.layers.size(), 3u);
    EXPECT_EQ(doc.layers.back().name, "Colagem 1");
    EXPECT_EQ(doc.current_layer, doc.layers.back().id);
    EXPECT_EQ(doc.undo.size(), undo + 1);
    EXPECT_EQ(doc.layers.back().pixels()->pixels->data, expected->data);
    // While the clipboard still holds the program's own offer, the paste reuses the kept picture
    // instead of decoding the PNG, so both refer to the same pixels.
    EXPECT_TRUE(doc.layers.back().pixels()->pixels.same(*page.app->clipboard.own_image)) << "shared, not copied";

    // Once another program owns the clipboard, its picture is what pastes.
    page.clip->hold_picture("image/png", png_of(solid(3, 2, {1, 2, 3, 255})));
    paste_from_clipboard(*page.app, 1.0);
    EXPECT_EQ(page.app->doc.layers.back().pixels()->pixels->width, 3u);
    EXPECT_FALSE(page.app->clipboard.own_image) << "the kept copy is let go";
}

TEST(ClipboardPaste, PictureOnAnEmptyDocumentBecomesThePage) {
    // A new state has no layers, so the pasted picture decides the page size.
    auto app = make_app_state(default_preferences());
    auto clip = test::fake_clipboard(*app);
    clip->hold_picture("image/png", png_of(solid(7, 5, {9, 8, 7, 255})));
    paste_from_clipboard(*app, 0);
    EXPECT_EQ(app->doc.width, 7u);
    EXPECT_EQ(app->doc.height, 5u);
    ASSERT_EQ(app->doc.layers.size(), 1u);
    EXPECT_EQ(app->status_text, "Imagem colada. Escolha uma ferramenta e desenhe.");
}

TEST(ClipboardPaste, BitmapsWithAndWithoutFileHeaderAreRead) {
    PixelBuffer p = solid(4, 3, {10, 20, 30, 255});
    // One odd pixel in the top left corner reveals rows read in the wrong order, as bitmap files
    // can store the bottom row first.
    std::memcpy(p.pixel(0, 0), Rgba{250, 0, 0, 255}.data(), 4);
    const std::vector<uint8_t> bmp = *encode_bmp(p);
    // The file header of a bitmap is 14 bytes. Clipboard bitmaps can come without it, starting at
    // the info header.
    const std::vector<uint8_t> bare(bmp.begin() + 14, bmp.end());
    for (const auto& bytes : {bmp, bare}) {
        auto app = make_app_state(default_preferences());
        // The returned pointer is dropped at once; the copy in the state's clipboard port keeps
        // the fake alive.
        test::fake_clipboard(*app)->hold_picture("image/bmp", bytes);
        std::optional<PixelBuffer> image = read_clipboard_image(*app);
        ASSERT_TRUE(image) << bytes.size();
        EXPECT_EQ(image->width, 4u);
        EXPECT_EQ(at(*image, 0, 0), (Rgba{250, 0, 0, 255})) << "top row first";
        EXPECT_EQ(at(*image, 3, 2), (Rgba{10, 20, 30, 255}));
    }
}

TEST(ClipboardPaste, SizeLimitsAreJudgedFromTheHeaderBeforeDecoding) {
    struct Case {
        uint32_t w, h;
        bool fits;
    };
    // The cases sit on both sides of two limits. A side may be 16384 but not 16385, and 12000 ×
    // 10000 = 120,000,000 pixels fit while one more row, 120,012,000, does not.
    const Case cases[] = {{16385, 1, false}, {12000, 10001, false}, {12000, 10000, true}, {16384, 1, true}};
    for (const Case& c : cases) {
        TwoLayerPage page;
        page.clip->hold_picture("image/png", png_header(c.w, c.h));
        // The size alone (the New image dialog's look) decodes nothing.
        EXPECT_EQ(clipboard_holds_picture(*page.app), c.fits) << c.w << "×" << c.h;
        // A header that fits has no pixels behind it, so only the oversized ones go on to the
        // paste.
        if (c.fits) continue;
        paste_from_clipboard(*page.app, 0);
        EXPECT_EQ(page.app->status_text, "A imagem copiada é grande demais.");
        EXPECT_EQ(page.app->doc.layers.size(), 2u);
        EXPECT_FALSE(read_clipboard_image(*page.app));
    }
    // A header within the limits whose pixels are missing is no picture.
    TwoLayerPage page;
    page.clip->hold_picture("image/png", png_header(40, 30));
    paste_from_clipboard(*page.app, 0);
    EXPECT_EQ(page.app->status_text, "Não há imagem na área de transferência.");
}

TEST(ClipboardPaste, TextNamingAPictureFileOpensIt) {
    TempDir dir;
    // The capital extension checks that the match ignores case.
    const auto file = dir.path / "Foto.PNG";
    {
        // The enclosing block closes the stream, so the whole picture is on disk before it is
        // read.
        std::ofstream out(file, std::ios::binary);
        const auto bytes = png_of(solid(3, 3, {0, 200, 0, 255}));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A folder with a picture's name must not open.
    std::filesystem::create_directory(dir.path / "pasta.png");
    // The link leads to a valid picture and is refused all the same, so the refusal is about the
    // link, not the content.
    std::filesystem::create_symlink(file, dir.path / "link.png");
    {
        std::ofstream(dir.path / ".png") << "x";
    }
    struct Case {
        std::string text;
        bool opens;
    };
    // The first text has spaces, quotes and a line break around the path, all of which must be
    // stripped. The others fail for a name that is only an extension, a folder, a missing file, a
    // link, a wrong last extension and an empty text.
    const Case cases[] = {
        {"  \"" + file.string() + "\" \n", true},
        {(dir.path / ".png").string(), false},
        {(dir.path / "pasta.png").string(), false},
        {(dir.path / "falta.png").string(), false},
        {(dir.path / "link.png").string(), false},
        {file.string() + ".txt", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Checks the path test by itself first, then the same text through the whole paste.
        EXPECT_EQ(image_file_named_by(c.text).has_value(), c.opens) << c.text;
        TwoLayerPage page;
        page.clip->hold_text(c.text);
        paste_from_clipboard(*page.app, 0);
        if (c.opens) {
            EXPECT_EQ(page.app->doc.layers.size(), 3u) << "a picture file opens as a layer of the page";
        } else {
            EXPECT_EQ(page.app->status_text, "Não há imagem na área de transferência.") << c.text;
            EXPECT_EQ(page.app->doc.layers.size(), 2u);
        }
    }
}

TEST(ClipboardPaste, UnavailableClipboardIsReported) {
    TwoLayerPage page;
    page.clip->unavailable = true;
    paste_from_clipboard(*page.app, 0);
    EXPECT_EQ(page.app->status_text, "Área de transferência indisponível.");
    // Both commands report the same text, so the first must be cleared for the second to prove
    // anything.
    page.app->status_text.clear();
    paste_shortcut(*page.app, 0);
    EXPECT_EQ(page.app->status_text, "Área de transferência indisponível.");
    EXPECT_FALSE(read_clipboard_image(*page.app));
    EXPECT_EQ(page.app->doc.layers.size(), 2u);
}

TEST(ClipboardPaste, KeyboardPastesTextAsALayerUnlessAPictureIsThere) {
    TwoLayerPage page;
    page.clip->hold_text("Olá\nmundo");
    paste_shortcut(*page.app, 0);
    const Document& doc = page.app->doc;
    ASSERT_EQ(doc.layers.size(), 3u);
    // Points into the new layer, so it is only used before the next paste adds to the list.
    const ShapeObject* box = doc.layers.back().shape();
    ASSERT_TRUE(box);
    EXPECT_EQ(doc.layers.back().name, "Texto 1");
    EXPECT_EQ(box->tool, Tool::Text);
    EXPECT_EQ(box->text, "Olá\nmundo");
    EXPECT_EQ(box->a, (PointF{-4, -5}));
    EXPECT_EQ(box->b, (PointF{3, 2}));
    EXPECT_EQ(box->style, Styles::text_default());
    EXPECT_EQ(doc.current_layer, doc.layers.back().id);
    EXPECT_EQ(page.app->status_text, "Texto colado como camada nova.");

    // A picture beside the text wins.
    page.clip->hold_picture("image/png", png_of(solid(2, 2, {5, 5, 5, 255})));
    // Set directly and after hold_picture: hold_text would drop the picture, and hold_picture
    // would drop the text.
    page.clip->text = "texto";
    paste_shortcut(*page.app, 0);
    EXPECT_TRUE(page.app->doc.layers.back().pixels());

    // A blank text pastes as "Colar" does.
    page.clip->hold_text("  \n");
    // The text is only blanks, so it makes no text layer and the message is the one for a missing
    // picture.
    paste_shortcut(*page.app, 0);
    EXPECT_EQ(page.app->status_text, "Não há imagem na área de transferência.");

    auto empty = make_app_state(default_preferences());
    // Text needs a page to sit on, unlike a picture, which can become the page itself.
    test::fake_clipboard(*empty)->hold_text("texto");
    paste_shortcut(*empty, 0);
    EXPECT_EQ(empty->status_text, "Abra ou crie uma imagem antes de colar texto.");
    EXPECT_TRUE(empty->doc.layers.empty());
}

TEST(ClipboardPaste, NewImageFromTheClipboard) {
    TwoLayerPage page;
    new_image_from_clipboard(*page.app, 0);
    EXPECT_EQ(page.app->status_text, "Não há imagem na área de transferência.");
    EXPECT_EQ(page.app->docs.size(), 1u) << "no tab without a picture";

    page.clip->hold_picture("image/png", png_of(solid(9, 4, {1, 1, 1, 255})));
    // Starts from another tool, so the switch to Move below can be seen.
    page.app->current_tool = Tool::Pen;
    new_image_from_clipboard(*page.app, 0);
    // The old page keeps its tab, while app->doc is now the new 9-wide one.
    EXPECT_EQ(page.app->docs.size(), 2u);
    EXPECT_EQ(page.app->doc.width, 9u);
    EXPECT_EQ(page.app->doc.layers.size(), 1u);
    EXPECT_EQ(page.app->current_tool, Tool::Move);
    EXPECT_EQ(page.app->status_text, "Nova imagem criada pela área de transferência.");
}

TEST(ClipboardPaste, NewLayerFromTheClipboardGoesAboveTheCurrentLayer) {
    TwoLayerPage page;
    // With the bottom layer current, the new one must land at index 1, between background and
    // mark, rather than on top.
    page.app->doc.current_layer = page.app->doc.layers[0].id;
    page.app->current_tool = Tool::Pen;
    new_layer_from_clipboard(*page.app, 3.0);
    EXPECT_EQ(page.app->status_text, "Não há imagem na área de transferência.");
    EXPECT_EQ(page.app->doc.layers.size(), 2u);

    // Larger than the page: the page keeps its size, the layer its pixels.
    page.clip->hold_picture("image/png", png_of(solid(9, 2, {4, 5, 6, 255})));
    // Counted after the failed attempt, so the check covers the successful one alone: one step for
    // the whole command.
    const size_t undo = page.app->doc.undo.size();
    new_layer_from_clipboard(*page.app, 3.0);
    const Document& doc = page.app->doc;
    ASSERT_EQ(doc.layers.size(), 3u);
    EXPECT_EQ(doc.layers[1].name, "Colagem 1");
    EXPECT_EQ(doc.current_layer, doc.layers[1].id);
    EXPECT_EQ(doc.layers[1].pixels()->pixels->width, 9u);
    EXPECT_EQ(doc.width, 6u);
    EXPECT_EQ(doc.undo.size(), undo + 1);
    EXPECT_EQ(page.app->current_tool, Tool::Move);
    EXPECT_EQ(page.app->status_text, "Camada criada pela área de transferência.");
    EXPECT_EQ(page.app->status_time, 3.0);

    // A picture that is too large adds no layer, so the count stays at 3.
    page.clip->hold_picture("image/png", png_header(16385, 1));
    new_layer_from_clipboard(*page.app, 0);
    EXPECT_EQ(page.app->status_text, "A imagem copiada é grande demais.");
    EXPECT_EQ(page.app->doc.layers.size(), 3u);
}

InputEvent key(Key k, Mods m) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = k;
    e.mods = m;
    return e;
}

TEST(ClipboardShortcuts, CopyKeysFollowTheSelectionAndShift) {
    struct Case {
        InputEvent press;
        bool selection;
        const char* status;
    };
    // The status text tells which command ran. Ctrl+C copies the page, or the current layer's part
    // when there is a selection; Shift makes that the merged picture. Ctrl+L takes the layer even
    // with a selection present.
    const Case cases[] = {
        {key(key_of('c'), {.ctrl = true}), false, "Imagem copiada. Já pode colar (Ctrl+V) em outro app."},
        {key(Key::Insert, {.ctrl = true}), false, "Imagem copiada. Já pode colar (Ctrl+V) em outro app."},
        {key(key_of('c'), {.ctrl = true}), true, "Seleção da camada copiada."},
        {key(key_of('c'), {.ctrl = true, .shift = true}), true, "Seleção mesclada copiada."},
        {key(key_of('l'), {.ctrl = true}), true, "Camada copiada."},
        {key(key_of('v'), {.ctrl = true}), false, "Imagem colada. Escolha uma ferramenta e desenhe."},
        {key(Key::Insert, {.shift = true}), false, "Imagem colada. Escolha uma ferramenta e desenhe."},
    };
    for (const Case& c : cases) {
        TwoLayerPage page;
        // Gives the paste keys something to paste; the copy keys replace it with their own offer.
        page.clip->hold_picture("image/png", png_of(solid(2, 2, {5, 5, 5, 255})));
        if (c.selection) page.select(0, 0, 6, 4, 255);
        FrameContext fx;
        fx.events.push_back(c.press);
        handle_shortcuts(*page.app, fx);
        EXPECT_EQ(page.app->status_text, c.status) << static_cast<int>(c.press.key);
        // A handled key must be marked as consumed, so that code looking at the same events later
        // can tell it was used.
        EXPECT_TRUE(fx.events[0].consumed);
    }
}

}  // namespace
}  // namespace bw
