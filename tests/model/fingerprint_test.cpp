/*
 * Checks that fingerprints change whenever an edit needs to be noticed, and stay equal when
 * nothing did. Pixel content enters the layer fingerprint through the identity of its buffer, not
 * its bytes, so tests comparing separately built documents first make them share one buffer.
 * Painting in place and undo leave the layer fingerprint as it was; the document fingerprint tells
 * them apart through its revision counters. Most tests follow one pattern: take a base value,
 * change one thing, compare.
 */
#include "core/model/fingerprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

namespace bw {
namespace {

// Each call allocates a new pixel buffer, so two results have different fingerprints until one is
// given the other's buffer.
Document two_layers() {
    Document doc;
    doc.width = 64;
    doc.height = 32;
    Layer p;
    p.id = doc.new_layer_id();
    p.name = "tinta";
    p.content = PixelContent{SharedPixels(PixelBuffer(8, 8)), std::nullopt, std::nullopt, 3, 4};
    doc.layers.push_back(p);
    Layer s;
    s.id = doc.new_layer_id();
    s.name = "forma";
    s.content = ShapeObject{Tool::Arrow, {1, 2}, {30, 20}, 0, "", {}};
    doc.layers.push_back(s);
    return doc;
}

TEST(Fingerprint, EveryLayerChangeShows) {
    // Some edits are minimal on purpose. `nextafter` moves the opacity by one float step, which
    // rounding to a byte would hide; the new 8x8 buffer differs from the old one only in identity;
    // the swap changes nothing but the order.
    const std::function<void(Document&)> changes[] = {
        [](Document& d) { d.layers[0].name = "tinta 2"; },
        [](Document& d) { d.layers[0].visible = false; },
        [](Document& d) { d.layers[0].opacity = std::nextafter(1.0f, 0.0f); },
        [](Document& d) { d.layers[0].pixels()->x += 1; },
        [](Document& d) { d.layers[0].pixels()->pixels = SharedPixels(PixelBuffer(8, 8)); },
        [](Document& d) { d.layers[1].shape()->style.bg_radius = 0; },
        [](Document& d) { d.layers[1].shape()->text = "a"; },
        [](Document& d) { std::swap(d.layers[0], d.layers[1]); },
        [](Document& d) { d.width += 1; },
    };
    const Document base = two_layers();
    for (size_t i = 0; i < std::size(changes); ++i) {
        Document d = two_layers();
        d.layers[0].pixels()->pixels = base.layers[0].pixels()->pixels;
        // Shows that the two documents agree before the edit. Without this check a difference from
        // another source, such as a separate buffer, would make the comparisons below pass for the
        // wrong reason.
        ASSERT_EQ(layers_fingerprint(d), layers_fingerprint(base));
        changes[i](d);
        EXPECT_NE(layers_fingerprint(d), layers_fingerprint(base)) << i;
        EXPECT_NE(document_fingerprint(d), document_fingerprint(base)) << i;
    }
}

TEST(Fingerprint, EveryFieldOfAShapeShows) {
    // Each field of the object and of its style, changed alone: an edit of any of them has to
    // reach the recovery copy.
    const std::pair<const char*, void (*)(ShapeObject&)> changes[] = {
        {"tool", [](ShapeObject& s) { s.tool = Tool::Rectangle; }},
        {"a.x", [](ShapeObject& s) { s.a.x += 0.5f; }},
        {"a.y", [](ShapeObject& s) { s.a.y += 0.5f; }},
        {"b.x", [](ShapeObject& s) { s.b.x += 0.5f; }},
        {"b.y", [](ShapeObject& s) { s.b.y += 0.5f; }},
        {"stroke", [](ShapeObject& s) { s.style.stroke[3] = 254; }},
        {"width", [](ShapeObject& s) { s.style.width = 5; }},
        {"fill", [](ShapeObject& s) { s.style.fill = FillKind::Hatch; }},
        {"fill_color", [](ShapeObject& s) { s.style.fill_color[0] = 1; }},
        {"two_heads", [](ShapeObject& s) { s.style.two_heads = true; }},
        {"square", [](ShapeObject& s) { s.style.square = true; }},
        {"ellipse", [](ShapeObject& s) { s.style.ellipse = true; }},
        {"poly", [](ShapeObject& s) { s.style.poly = PolyKind::Hexagon; }},
        {"font", [](ShapeObject& s) { s.style.font = "Serif"; }},
        {"font_size", [](ShapeObject& s) { s.style.font_size = 29; }},
        {"arrow_kind", [](ShapeObject& s) { s.style.arrow_kind = ArrowKind::Open; }},
        {"shaft", [](ShapeObject& s) { s.style.shaft = 17; }},
        {"hatch_width", [](ShapeObject& s) { s.style.hatch_width = 3; }},
        {"hatch_gap", [](ShapeObject& s) { s.style.hatch_gap = 11; }},
        {"bold", [](ShapeObject& s) { s.style.bold = true; }},
        {"italic", [](ShapeObject& s) { s.style.italic = true; }},
        {"underline", [](ShapeObject& s) { s.style.underline = true; }},
        {"align", [](ShapeObject& s) { s.style.align = TextAlign::Justify; }},
        {"radius", [](ShapeObject& s) { s.style.radius = 2; }},
        {"bg_radius", [](ShapeObject& s) { s.style.bg_radius = 0; }},
        {"line_end", [](ShapeObject& s) { s.style.line_end = LineEnd::Point; }},
        {"text", [](ShapeObject& s) { s.text = "a"; }},
        {"angle", [](ShapeObject& s) { s.angle = 90; }},
    };
    // Taken by value because the document returned by `two_layers` is destroyed at the end of this
    // statement; a reference into it would dangle.
    const ShapeObject base = *two_layers().layers[1].shape();
    for (const auto& [field, change] : changes) {
        // Starting again from the base keeps edits from piling up, so a failure names the one
        // field that is not covered. A field added to the shape or its style needs its own row in
        // the table, with a value different from the one in `base`.
        ShapeObject s = base;
        change(s);
        EXPECT_NE(shape_fingerprint(s), shape_fingerprint(base)) << field;
    }
}

TEST(Fingerprint, PaintingInPlaceAndUndoShowThroughTheCounters) {
    Document doc = two_layers();
    // Both values are taken before painting, because the two fingerprints must react differently
    // to it.
    const uint64_t layers = layers_fingerprint(doc), whole = document_fingerprint(doc);
    // Painting an unshared buffer keeps its identity; the paint counter tells.
    layer_pixels_mut(*doc.layers[0].pixels()).pixel(0, 0)[3] = 255;
    // The test raises the counter itself, and it is the only thing that makes the document
    // fingerprint differ here. Code that paints in place without raising it would leave the change
    // unnoticed.
    ++doc.paint_revision;
    EXPECT_EQ(layers_fingerprint(doc), layers);
    EXPECT_NE(document_fingerprint(doc), whole);

    // Undo brings the layers back but never lowers `revision`.
    Document other = two_layers();
    // The clones share the pixel buffer with the live layers, so putting them back restores the
    // same identity and with it the same layer fingerprint.
    const std::vector<Layer> saved = clone_layers(other.layers);
    const uint64_t before = layers_fingerprint(other), doc_before = document_fingerprint(other);
    other.layers[1].shape()->a.x = 5;
    ++other.revision;
    other.layers = clone_layers(saved);
    // Undo counts as a change of its own: `revision` is now two above its starting value although
    // the layers are back as they were. That difference is what keeps the document fingerprint
    // from returning to `doc_before`.
    ++other.revision;
    EXPECT_EQ(layers_fingerprint(other), before);
    EXPECT_NE(document_fingerprint(other), doc_before);
    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and the braced list needs a single one.
    for (auto change : {+[](Document& d) { d.paper[3] = 0; }, +[](Document& d) { d.paper_export = false; },
                        +[](Document& d) { d.notebook = true; }}) {
        Document d = two_layers();
        d.layers[0].pixels()->pixels = other.layers[0].pixels()->pixels;
        const uint64_t f = document_fingerprint(d);
        // None of these edits raises a counter or touches a layer, so the difference must come
        // from the paper and notebook fields themselves.
        change(d);
        EXPECT_NE(document_fingerprint(d), f);
    }
}

}  // namespace
}  // namespace bw
