// The object record of a notebook layer ("object" in "document.json"): an image, a shape or
// ink strokes, with their JSON form. Reading is lenient in form and strict in type, and a
// rejected record costs only its layer; turning records into layers is left to the loader.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/formats/json.h"
#include "core/model/objects.h"

namespace bw {

// How an image object's source is shown.
struct FileTransform {
    float w = 0, h = 0;  // shown size in page pixels
    float angle = 0;     // degrees
    // Resampling filter of the object (0 nearest, 1 bilinear, 2 bicubic, 3 Lanczos); written
    // as the optional key "filter" when it is not Lanczos, which a file without it means.
    uint8_t filter = 3;
    bool operator==(const FileTransform&) const = default;
};

struct FileImage {
    int64_t x = 0, y = 0;               // "pos"
    std::optional<std::string> file;    // image entry name; none: no pixels
    std::optional<FileTransform> transform;  // present exactly for an image object
    bool operator==(const FileImage&) const = default;
};

struct FileShape {
    int64_t x = 0, y = 0;  // "pos": floor of the smaller coordinates of the two points
    Tool tool = Tool::Rectangle;
    PointF a, b;           // relative to "pos"
    float angle = 0;
    std::string text;
    Style style;
    bool operator==(const FileShape&) const = default;
};

struct FileInk {
    int64_t x = 0, y = 0;   // "pos": top-left corner of the ink box
    uint32_t w = 0, h = 0;  // "size" of the ink box
    // The strokes with "at" relative to "pos"; an eraser stroke has its strength in `opacity`.
    StrokeList strokes;
    bool operator==(const FileInk&) const = default;
};

using FileObject = std::variant<FileImage, FileShape, FileInk>;

// The file names of the tools, by `Tool` value (all twelve are written; readers accept 2..9).
std::span<const std::string_view> tool_file_names();

// Reads a layer's "object" value. Nothing when the record is rejected: an unknown "type" or
// tool, a missing required key, a wrong JSON type, a number out of range, or stroke points
// that are not whole triples or run beyond ±2^28.
std::optional<FileObject> parse_file_object(const JsonValue& v);

// Writes the record with "type" first and the keys in their order. Values the reader would
// refuse are made readable first: floats that are not finite become their defaults, and
// stroke coordinates are held within the reader's ±2^28 sixteenths of a pixel.
void write_file_object(JsonWriter& w, const FileObject& object);

}  // namespace bw
