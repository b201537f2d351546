#include "core/model/fingerprint.h"

#include <bit>

#include "core/base/hash.h"

namespace bw {
namespace {

// The encodings of the fingerprint stream: integers little-endian in their width, floats as
// their bit patterns, flags as one byte, texts followed by 0xFF, colours with their length
// first, enumeration values as 64-bit positions.
struct Feed {
    SipHasher13 h;
    void u32(uint32_t v) { h.write_u32(v); }
    void u64(uint64_t v) { h.write_u64(v); }
    void i32(int32_t v) { h.write_u32(static_cast<uint32_t>(v)); }
    void f32(float v) { h.write_u32(std::bit_cast<uint32_t>(v)); }
    void flag(bool v) { h.write_u8(v ? 1 : 0); }
    void text(const std::string& s) {
        h.write(s.data(), s.size());
        h.write_u8(0xFF);
    }
    void colour(const Rgba& c) {
        h.write_u64(4);
        h.write(c.data(), 4);
    }
    template <class E>
    void word(E e) {
        h.write_u64(static_cast<uint64_t>(e));
    }
};

}  // namespace

uint64_t shape_fingerprint(const ShapeObject& shape) {
    Feed f;
    f.word(shape.tool);
    f.f32(shape.a.x);
    f.f32(shape.a.y);
    f.f32(shape.b.x);
    f.f32(shape.b.y);
    const Style& s = shape.style;
    f.colour(s.stroke);
    f.f32(s.width);
    f.word(s.fill);
    f.colour(s.fill_color);
    f.flag(s.two_heads);
    f.flag(s.square);
    f.flag(s.ellipse);
    f.word(s.poly);
    f.text(s.font);
    f.f32(s.font_size);
    f.word(s.arrow_kind);
    f.f32(s.shaft);
    f.f32(s.hatch_width);
    f.f32(s.hatch_gap);
    f.flag(s.bold);
    f.flag(s.italic);
    f.flag(s.underline);
    f.word(s.align);
    f.f32(s.radius);
    f.f32(s.bg_radius);
    f.word(s.line_end);
    f.text(shape.text);
    f.f32(shape.angle);
    return f.h.finish();
}

uint64_t layers_fingerprint(const Document& doc) {
    Feed f;
    f.u32(doc.width);
    f.u32(doc.height);
    for (const Layer& l : doc.layers) {
        f.u64(l.id);
        f.text(l.name);
        f.flag(l.visible);
        f.f32(l.opacity);
        if (const PixelContent* px = l.pixels()) {
            // The buffer's serial stands for its identity: no two buffers ever share one.
            f.u64(px->pixels->serial());
            f.i32(px->x);
            f.i32(px->y);
        } else {
            f.u64(shape_fingerprint(*l.shape()));
        }
    }
    return f.h.finish();
}

uint64_t document_fingerprint(const Document& doc) {
    Feed f;
    f.u64(doc.revision);
    f.u64(layers_fingerprint(doc));
    f.u64(doc.paint_revision);
    f.flag(doc.notebook);
    f.colour(doc.paper);
    f.flag(doc.paper_export);
    return f.h.finish();
}

}  // namespace bw
