// The JSON form of a shape or text style, shared by the notebook file and the preferences
// file: 21 keys in a fixed order, every missing key at its default, colours as four
// integers, and the five style enumerations written as words.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/formats/json.h"
#include "core/model/style.h"

namespace bw {

// The names of each enumeration's values, in value order.
std::span<const std::string_view> fill_kind_names();
std::span<const std::string_view> poly_kind_names();
std::span<const std::string_view> arrow_kind_names();
std::span<const std::string_view> text_align_names();
std::span<const std::string_view> line_end_names();

// The position of a word value in `names`: a string holding one of the names (exact case),
// or an object whose only key is that name with null or {} as its value. Nothing otherwise.
std::optional<size_t> parse_word(const JsonValue& v, std::span<const std::string_view> names);

// Red, green, blue, alpha from an array of exactly four integers 0..255; nothing otherwise.
std::optional<Rgba> parse_rgba(const JsonValue& v);
void write_rgba(JsonWriter& w, const Rgba& c);

// A style from its object (unknown keys ignored, `rule` for keys given twice) or array form;
// missing keys take the defaults of `Style`. Nothing on any wrong type or word.
std::optional<Style> parse_style(const JsonValue& v, DuplicateKeys rule = DuplicateKeys::LastWins);

// Writes all 21 keys in their order. Floats that are not finite are written as their
// default, so that the record always reads back.
void write_style(JsonWriter& w, const Style& s);

}  // namespace bw
