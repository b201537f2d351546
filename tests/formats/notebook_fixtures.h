// Small documents for the notebook writer tests, and reading a written container back:
// the entry list through Python's zipfile, entries through the container reader, images
// through libspng.
#pragma once

#include <spng.h>

#include <cstring>

#include <string>
#include <vector>

#include "core/formats/container_reader.h"
#include "core/formats/document_file.h"
#include "core/formats/notebook_writer.h"
#include "formats/outside_tools.h"
#include "formats/test_files.h"

namespace bw::test {

// Copies the four bytes of the colour into each pixel in turn, in the order Rgba holds them.
inline PixelBuffer solid(uint32_t w, uint32_t h, Rgba c) {
    PixelBuffer b(w, h);
    for (size_t i = 0; i < b.pixel_count(); ++i) std::memcpy(b.data.data() + 4 * i, c.data(), 4);
    return b;
}

// Puts the layer on the end of the list with a fresh id from the document. Use the returned
// reference before adding another layer, since a later push_back may move the elements.
inline Layer& add_pixels(Document& doc, std::string name, PixelBuffer px, int32_t x = 0, int32_t y = 0) {
    Layer l;
    l.name = std::move(name);
    l.id = doc.new_layer_id();
    PixelContent c;
    c.pixels = SharedPixels(std::move(px));
    c.x = x;
    c.y = y;
    l.content = std::move(c);
    doc.layers.push_back(std::move(l));
    return doc.layers.back();
}

// Takes no position, unlike add_pixels: the shape's own points place it. The returned reference
// has the same limit.
inline Layer& add_shape(Document& doc, std::string name, ShapeObject s) {
    Layer l;
    l.name = std::move(name);
    l.id = doc.new_layer_id();
    l.content = std::move(s);
    doc.layers.push_back(std::move(l));
    return doc.layers.back();
}

inline Document image_doc(uint32_t w = 200, uint32_t h = 100) {
    Document d;
    d.width = w;
    d.height = h;
    return d;
}

// The caller owns the cache, so several saves can share it. A failed write fails the test and
// returns no bytes.
inline std::vector<uint8_t> save(Document& doc, SaveCache& cache, SaveRequest req = {}) {
    auto bytes = write_notebook_container(make_save_snapshot(doc, req), cache);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error());
    return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

// Starts from a new cache each time, so nothing carries over from an earlier save.
inline std::vector<uint8_t> save(Document& doc, SaveRequest req = {}) {
    SaveCache cache = new_save_cache();
    return save(doc, cache, req);
}

// Entry names in container order, with their method, as Python's zipfile reads them (it
// also checks every CRC).
inline std::string zip_entries(const std::vector<uint8_t>& zip) {
    TempDir dir;
    const auto path = dir.path / "t.bwnb";
    write_bytes(path, zip);
    int status = 0;
    // testzip gives the name of the first damaged entry, or None; the assert turns a name into a
    // non-zero exit status, and 2>&1 brings Python's message into the failure text. Each entry
    // prints as name:method, where 0 is stored and 8 is deflated, as in "mimetype:0".
    const std::string out = run(
        "python3 -c 'import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n"
        "print(\" \".join(f\"{i.filename}:{i.compress_type}\" for i in z.infolist()))' " +
            shell_quoted(path) + " 2>&1",
        &status);
    EXPECT_EQ(status, 0) << out;
    // Drops the newline that print adds.
    return out.empty() ? out : out.substr(0, out.size() - 1);
}

// A missing entry, or one over the limit, fails the test and gives an empty string.
inline std::string entry_text(const std::vector<uint8_t>& zip, std::string_view name) {
    auto reader = open_container(zip);
    EXPECT_TRUE(reader);
    if (!reader) return {};
    auto bytes = read_container_entry(*reader, name, kDocumentEntryLimit);
    EXPECT_TRUE(bytes) << name;
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

inline FileDoc read_doc(const std::vector<uint8_t>& zip) {
    auto doc = parse_file_doc(entry_text(zip, "document.json"));
    EXPECT_TRUE(doc) << (doc ? "" : doc.error());
    return doc ? std::move(*doc) : FileDoc{};
}

// The PNG entry decoded by libspng as RGBA8; an empty buffer when it fails.
inline PixelBuffer entry_image(const std::vector<uint8_t>& zip, std::string_view name) {
    auto reader = open_container(zip);
    if (!reader) return {};
    auto png = read_container_entry(*reader, name, kImageEntryLimit);
    if (!png) return {};
    // The decoder reads straight from png, which therefore has to outlive it. From here on a
    // failure falls through to spng_ctx_free instead of returning early.
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png->data(), png->size());
    spng_ihdr ihdr;
    size_t size = 0;
    PixelBuffer out;
    // ihdr is not initialised, so it may be used only once spng_get_ihdr has succeeded.
    if (spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
        std::vector<uint8_t> px(size);
        if (spng_decode_image(ctx, px.data(), size, SPNG_FMT_RGBA8, 0) == 0) out = PixelBuffer(ihdr.width, ihdr.height, std::move(px));
    }
    spng_ctx_free(ctx);
    return out;
}

// Parses the record's raw JSON into typed fields; a failure fails the test and gives a default
// object.
inline FileObject object_of(const FileLayer& l) {
    auto o = parse_file_object(l.object);
    EXPECT_TRUE(o);
    return o ? *o : FileObject{};
}

}  // namespace bw::test
