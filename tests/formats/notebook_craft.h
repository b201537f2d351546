// Hand-made notebook files for the loader tests: a "document.json" text and image entries in
// a container laid out as our writer lays it out, or altered field by field.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/formats/png_codec.h"
#include "zip_craft.h"

namespace bw {

struct CraftImage {
    std::string name;
    std::vector<uint8_t> bytes;
};

inline ZipCraft notebook_zip(const std::string& json, const std::vector<CraftImage>& images = {}) {
    ZipCraft z;
    z.add("mimetype", bytes_of("application/vnd.brushwright.notebook"));
    for (const CraftImage& i : images) z.add(i.name, i.bytes);
    z.add("document.json", bytes_of(json), true);
    return z;
}

inline std::vector<uint8_t> notebook_file(const std::string& json, const std::vector<CraftImage>& images = {}) {
    return notebook_zip(json, images).build();
}

inline std::vector<uint8_t> png_of(const PixelBuffer& p) { return *encode_png_export(p); }

// A w × h picture of one colour.
inline PixelBuffer solid(uint32_t w, uint32_t h, Rgba c) {
    PixelBuffer p(w, h);
    for (size_t i = 0; i < p.pixel_count(); ++i)
        for (int k = 0; k < 4; ++k) p.data[i * 4 + k] = c[k];
    return p;
}

// The text of an image page document with the given layer records.
inline std::string image_doc(uint32_t w, uint32_t h, const std::string& layers, const std::string& extra = "") {
    return R"({"format": "bwnb", "version": 1, "page": {"kind": "image", "width": )" + std::to_string(w) +
           R"(, "height": )" + std::to_string(h) + R"(}, "layers": [)" + layers + "]" + extra + "}";
}

inline std::string notebook_doc(const std::string& layers, const std::string& page_extra = "",
                                const std::string& extra = "") {
    return R"({"format": "bwnb", "version": 1, "page": {"kind": "notebook")" + page_extra + R"(}, "layers": [)" +
           layers + "]" + extra + "}";
}

// A layer record holding an image object or painted pixels.
inline std::string image_layer(int64_t x, int64_t y, const std::string& file, const std::string& more = "",
                               const std::string& name = "L") {
    std::string obj = R"({"type": "image", "pos": [)" + std::to_string(x) + ", " + std::to_string(y) + "]";
    if (!file.empty()) obj += R"(, "file": ")" + file + "\"";
    return R"({"name": ")" + name + R"(", "object": )" + obj + more + "}}";
}

inline std::string shape_layer(int64_t x, int64_t y, const std::string& tool, const std::string& more = "") {
    return R"({"name": "S", "object": {"type": "shape", "pos": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "tool": ")" + tool + R"(", "a": [0, 0], "b": [10, 10])" + more + "}}";
}

}  // namespace bw
