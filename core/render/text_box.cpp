#include "core/render/text_box.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/base/numeric.h"
#include "core/base/thread_pool.h"
#include "core/render/glyph_raster.h"
#include "core/render/image_rotation.h"
#include "core/render/vector_canvas.h"
#include "core/render/vector_path.h"

namespace bw {
namespace {

constexpr float kSlant = 0.2126f;              // imitated italic: shear per pixel of height
constexpr int64_t kMaxImageWidth = 536'870'911;  // keeps a row's byte count within 31 bits

// A premultiplied image being painted, with its page position.
struct Canvas {
    int64_t left = 0, top = 0;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Cairo's image surfaces stop at 32767 pixels a side, so wide boxes are filled in tiles.
constexpr int32_t kBackgroundTile = 4096;

// The background: a rounded rectangle filled with one colour.
struct Background {
    VecPath path;
    Rgba color;
};

// Fills the background into rows y0..y1 of a zeroed premultiplied RGBA image `iw` wide whose
// first row in `rgba` is row `r0`.
void fill_background(const Background& bg, uint8_t* rgba, int32_t iw, int64_t r0, int64_t y0, int64_t y1) {
    const size_t stride = static_cast<size_t>(iw) * 4;
    for (int32_t tx = 0; tx < iw; tx += kBackgroundTile) {
        const int32_t tw = std::min(kBackgroundTile, iw - tx);
        VectorCanvas canvas(static_cast<uint32_t>(tw), static_cast<uint32_t>(y1 - y0));
        canvas.set_offset(-tx, -static_cast<double>(y0));
        canvas.fill(bg.path, bg.color);
        const std::vector<uint8_t> tile = canvas.take_rgba();
        const size_t tile_stride = static_cast<size_t>(tw) * 4;
        for (int64_t y = y0; y < y1; ++y)
            std::copy_n(tile.data() + static_cast<size_t>(y - y0) * tile_stride, tile_stride,
                        rgba + static_cast<size_t>(y - r0) * stride + static_cast<size_t>(tx) * 4);
    }
}

// Whether the box (left, top, w, h), turned by `angle` degrees about its centre, reaches
// into the page.
bool turned_box_meets_page(double left, double top, double w, double h, float angle, uint32_t page_w,
                           uint32_t page_h) {
    const double rad = static_cast<double>(angle) * 0.017453292;
    const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    const double hw = (c * w + s * h) / 2, hh = (s * w + c * h) / 2;
    const double cx = left + w / 2, cy = top + h / 2;
    return cx + hw > 0 && cx - hw < page_w && cy + hh > 0 && cy - hh < page_h;  // false for a NaN angle
}

// Adds coverage `c` at the fractional column v + f of a coverage row, shared between the
// two pixels it straddles and capped at 1.
inline void add_coverage(float* row, int32_t width, int64_t v, float f, float c) {
    if (v >= 0 && v < width && f < 1.0f) row[v] = std::min(row[v] + c * (1.0f - f), 1.0f);
    if (v + 1 >= 0 && v + 1 < width && f > 0.0f) row[v + 1] = std::min(row[v + 1] + c * f, 1.0f);
}

// round_to_byte for values known to be at least 0, without a library call per channel.
inline uint8_t round_nonnegative_to_byte(float v) {
    if (!(v < 255.0f)) return 255;
    const int t = static_cast<int>(v);
    return static_cast<uint8_t>(v - static_cast<float>(t) >= 0.5f ? t + 1 : t);
}

// One glyph's coverage, rasterised only over the part that can reach the image.
struct GlyphPiece {
    CoverageRaster raster;
    int64_t row0 = 0;  // image row of the raster's first row
    float col0 = 0;    // text-space column of the raster's first column (before slant and offset)
};

// Image rows handled by one task: glyph coverage, underline and compositing of a band
// touch only its own rows, so bands run in parallel and give the same pixels as one pass.
struct Band {
    int64_t y0, y1;
};

struct TextPainter {
    const TextBoxMeasure& m;
    const Style& style;
    float ox, oy;  // text origin in image pixels
    int32_t iw, ih;
    // The rows painted, r0 ≤ r1 ≤ ih; the output holds only these. Every row comes out as in
    // a painting of the whole image: each row's pixels depend on its own glyphs alone.
    int64_t r0 = 0, r1 = 0;

    float ey() const { return oy + m.layout.block_height; }

    // Rasterises a placed glyph over the window of its raster that may land in the image.
    bool rasterize(const PlacedGlyph& g, float scale, float max_offset, GlyphPiece& out) const {
        const GlyphOutline& outline = m.font.handle->outline(g.glyph_id);
        if (outline.empty()) return false;
        const float ix = std::trunc(g.pen_x), fx = g.pen_x - ix;
        const float iy = std::trunc(g.baseline_y), fy = g.baseline_y - iy;
        const float gl = std::floor(fx + outline.x_min * scale) + ix;
        const float gt = std::floor(fy - outline.y_max * scale) + iy;
        const float gr = std::ceil(fx + outline.x_max * scale) + ix;
        const float gb = std::ceil(fy - outline.y_min * scale) + iy;
        if (!(gr > gl && gb > gt)) return false;
        const double rw = static_cast<double>(gr) - gl, rh = static_cast<double>(gb) - gt;
        const int64_t row_base = sat_cast<int64_t>(std::floor(oy + gt));
        // Rows of the raster from the first one painted down to the image's bottom edge,
        // never to the last row painted: FreeType's coverage in the rows just above a cut
        // bottom edge differs from that of an uncut raster (a cut top edge changes nothing),
        // so painting some rows alone would not match the same rows of the whole image.
        const int64_t gy0 = std::clamp<int64_t>(r0 - row_base, 0, sat_cast<int64_t>(rh));
        const int64_t gy1 = std::clamp<int64_t>(ih - row_base, 0, sat_cast<int64_t>(rh));
        if (gy1 <= gy0 || row_base + gy0 >= r1) return false;
        // Visible columns, allowing for the slant across those rows and the bold offsets.
        const float y_first = static_cast<float>(row_base + gy0), y_last = static_cast<float>(row_base + gy1 - 1);
        const float shift_hi = ox + gl + m.slant * (ey() - y_first) + max_offset;
        const float shift_lo = ox + gl + m.slant * (ey() - y_last);
        const int64_t gx0 = std::clamp<int64_t>(sat_cast<int64_t>(std::floor(-1.0f - shift_hi)), 0, sat_cast<int64_t>(rw));
        const int64_t gx1 = std::clamp<int64_t>(sat_cast<int64_t>(std::ceil(iw - shift_lo)) + 1, 0, sat_cast<int64_t>(rw));
        if (gx1 <= gx0) return false;
        rasterize_outline(outline, scale, static_cast<double>(g.pen_x) - gl - static_cast<double>(gx0),
                          static_cast<double>(g.baseline_y) - gt - static_cast<double>(gy0),
                          static_cast<int32_t>(gx1 - gx0), static_cast<int32_t>(gy1 - gy0), out.raster);
        out.row0 = row_base + gy0;
        out.col0 = gl + static_cast<float>(gx0);
        return true;
    }

    // Adds the rows of a glyph that fall in `band` into `cov` (the band's rows) for one pass,
    // shifted right by `offset` pixels.
    void accumulate(const GlyphPiece& piece, float offset, Band band, float* cov) const {
        const CoverageRaster& r = piece.raster;
        const int64_t gy0 = std::max<int64_t>(band.y0 - piece.row0, 0);
        const int64_t gy1 = std::min<int64_t>(band.y1 - piece.row0, r.height);
        for (int64_t gy = gy0; gy < gy1; ++gy) {
            const int64_t y = piece.row0 + gy;
            float* row = cov + static_cast<size_t>(y - band.y0) * static_cast<size_t>(iw);
            // Rows keep whole pixels; the slant and offsets move columns by fractions.
            const float u0 = ox + piece.col0 + m.slant * (ey() - static_cast<float>(y)) + offset;
            const float v0 = std::floor(u0);
            const float f = u0 - v0;
            const int64_t v = sat_cast<int64_t>(v0);
            const uint8_t* src = r.coverage.data() + static_cast<size_t>(gy) * static_cast<size_t>(r.width);
            for (int32_t gx = 0; gx < r.width; ++gx)
                if (src[gx]) add_coverage(row, iw, v + gx, f, static_cast<float>(src[gx]) * (1.0f / 255.0f));
        }
    }

    void underline(Band band, float* cov) const {
        const float s = m.size;
        const float t = std::fmax(0.06f * s, 1.0f);
        for (const LineRecord& line : m.layout.lines) {
            const float top = oy + line.baseline_y + 0.1f * s;
            const float left = ox + line.start_x;
            const float right = left + line.line_width + m.bold_width;
            const int64_t y0 = std::max<int64_t>(sat_cast<int64_t>(std::floor(top)), band.y0);
            const int64_t y1 = std::min<int64_t>(sat_cast<int64_t>(std::ceil(top + t)), band.y1);
            for (int64_t y = y0; y < y1; ++y) {
                const float fy = static_cast<float>(y);
                const float cy = clamp01(std::min(fy + 1.0f, top + t) - std::max(top, fy));
                float* row = cov + static_cast<size_t>(y - band.y0) * static_cast<size_t>(iw);
                // Only the columns that reach the image; every step keeps the fraction of `left`.
                const float v0 = std::floor(left);
                const float f = left - v0;
                const int64_t first = sat_cast<int64_t>(v0);
                const int64_t n = sat_cast<int64_t>(std::ceil(right - left));
                const int64_t k0 = std::max<int64_t>(0, -1 - first);
                const int64_t k1 = std::min<int64_t>(n, iw - first);
                for (int64_t k = k0; k < k1; ++k) {
                    if (left + static_cast<float>(k) >= right) break;
                    add_coverage(row, iw, first + k, f, cy);
                }
            }
        }
    }

    // Source-over of the text colour with the coverage, in premultiplied form.
    void composite(Band band, const float* cov, uint8_t* rgba) const {
        const Rgba color = style.stroke;
        const float a = static_cast<float>(color[3]) / 255.0f;
        const size_t n = static_cast<size_t>(band.y1 - band.y0) * static_cast<size_t>(iw);
        uint8_t* base = rgba + static_cast<size_t>(band.y0 - r0) * static_cast<size_t>(iw) * 4;
        for (size_t i = 0; i < n; ++i) {
            if (!(cov[i] > 0.0f)) continue;
            const float ca = cov[i] * a;
            uint8_t* px = base + i * 4;
            for (int c = 0; c < 3; ++c)
                px[c] = round_nonnegative_to_byte(static_cast<float>(px[c]) * (1.0f - ca) +
                                                  ca * static_cast<float>(color[c]));
            px[3] = round_nonnegative_to_byte(static_cast<float>(px[3]) * (1.0f - ca) + ca * 255.0f);
        }
    }

    // Paints the background and the text into `rgba`. Imitated bold is three passes merged
    // with max, so that a translucent colour is never applied twice where passes overlap.
    void paint(const std::optional<Background>& background, uint8_t* rgba) const {
        const float scale = text_scale(*m.font.handle, m.size).scale;
        const bool bold = m.font.synthetic_bold;
        const float max_offset = bold ? m.bold_width : 0.0f;
        const auto& glyphs = m.layout.glyphs;

        std::vector<GlyphPiece> pieces(glyphs.size());
        constexpr size_t kGlyphChunk = 64;
        parallel_for((glyphs.size() + kGlyphChunk - 1) / kGlyphChunk, [&](size_t chunk) {
            const size_t end = std::min(glyphs.size(), (chunk + 1) * kGlyphChunk);
            for (size_t i = chunk * kGlyphChunk; i < end; ++i)
                if (!rasterize(glyphs[i], scale, max_offset, pieces[i])) pieces[i] = {};
        });
        std::erase_if(pieces, [](const GlyphPiece& p) { return p.raster.coverage.empty(); });

        // Pieces in text order: within a band every pixel sees the glyphs in the same order
        // as in one pass over the whole image, so the capped sums come out the same.
        parallel_bands(static_cast<size_t>(r1 - r0), 16, [&](size_t row_begin, size_t row_end) {
            const Band band{r0 + static_cast<int64_t>(row_begin), r0 + static_cast<int64_t>(row_end)};
            if (background) fill_background(*background, rgba, iw, r0, band.y0, band.y1);
            const size_t n = static_cast<size_t>(band.y1 - band.y0) * static_cast<size_t>(iw);
            std::vector<float> total(n, 0.0f), pass(bold ? n : 0);
            const auto in_band = [&](const GlyphPiece& p) {
                return p.row0 < band.y1 && p.row0 + p.raster.height > band.y0;
            };
            if (!bold) {
                // One pass: its coverage is the total.
                for (const GlyphPiece& p : pieces)
                    if (in_band(p)) accumulate(p, 0.0f, band, total.data());
            } else {
                for (const float offset : {0.0f, 0.5f, 1.0f}) {
                    std::fill(pass.begin(), pass.end(), 0.0f);
                    for (const GlyphPiece& p : pieces)
                        if (in_band(p)) accumulate(p, m.bold_width * offset, band, pass.data());
                    for (size_t i = 0; i < n; ++i) total[i] = std::max(total[i], pass[i]);
                }
            }
            if (style.underline) underline(band, total.data());
            composite(band, total.data(), rgba);
        });
    }
};

// Paints the background and the text of a box whose top-left corner lies at (bx, by) in
// page pixels into rows r0..r1 of `canvas` (its buffer holds only those rows).
void paint_box(const ShapeObject& box, const TextBoxMeasure& m, float bx, float by, Canvas& canvas, int64_t r0,
               int64_t r1) {
    const Style& st = box.style;
    const float x = bx - static_cast<float>(canvas.left), y = by - static_cast<float>(canvas.top);
    std::optional<Background> background;
    if (st.fill == FillKind::Solid) {
        const float r = st.bg_radius < 0 ? m.margin : st.bg_radius;
        const auto rect = rect_from_ltrb(x, y, x + m.width, y + m.height);
        auto path = rect ? rounded_rect_path(*rect, std::fmin(r, std::fmin(m.height / 2, m.width / 2))) : std::nullopt;
        if (path) background = Background{std::move(*path), st.fill_color};
    }
    const TextPainter painter{m, st, x + m.margin, y + m.margin, canvas.width, canvas.height, r0, r1};
    painter.paint(background, canvas.rgba.data());
}

void paint_box(const ShapeObject& box, const TextBoxMeasure& m, float bx, float by, Canvas& canvas) {
    paint_box(box, m, bx, by, canvas, 0, canvas.height);
}

// The picture of an unturned box: the box cut to the page, without pixels yet; nothing when
// it misses the page, is not a valid rectangle or would be too large.
std::optional<Canvas> unturned_picture(const ShapeObject& box, const TextBoxMeasure& m, uint32_t page_w,
                                       uint32_t page_h) {
    const float bx = std::round(box.a.x), by = std::round(box.a.y);
    if (box.angle != 0.0f || !std::isfinite(bx) || !std::isfinite(by) || !std::isfinite(bx + m.width) ||
        !std::isfinite(by + m.height))
        return std::nullopt;
    Canvas c;
    c.left = std::max<int32_t>(sat_cast<int32_t>(bx), 0);
    c.top = std::max<int32_t>(sat_cast<int32_t>(by), 0);
    const int64_t x1 = std::min<int64_t>(sat_cast<int32_t>(std::ceil(bx + m.width)), page_w);
    const int64_t y1 = std::min<int64_t>(sat_cast<int32_t>(std::ceil(by + m.height)), page_h);
    if (x1 <= c.left || y1 <= c.top) return std::nullopt;
    const int64_t w = x1 - c.left, h = y1 - c.top;
    if (static_cast<uint64_t>(w * h) > kMaxTextImagePixels || w > kMaxImageWidth) return std::nullopt;
    c.width = static_cast<int32_t>(w), c.height = static_cast<int32_t>(h);
    return c;
}

bool same_glyph(const PlacedGlyph& a, const PlacedGlyph& b) {
    return a.glyph_id == b.glyph_id && a.pen_x == b.pen_x && a.baseline_y == b.baseline_y && a.scale_x == b.scale_x &&
           a.scale_y == b.scale_y;
}

// The glyphs of each line: glyphs come in line order, each on its line's baseline.
std::vector<std::pair<size_t, size_t>> line_glyphs(const TextLayout& l) {
    std::vector<std::pair<size_t, size_t>> out;
    out.reserve(l.lines.size());
    size_t g = 0;
    for (const LineRecord& line : l.lines) {
        const size_t first = g;
        while (g < l.glyphs.size() && l.glyphs[g].baseline_y == line.baseline_y) ++g;
        out.emplace_back(first, g);
    }
    return out;
}

RenderedObject to_rendered(Canvas&& c) {
    RenderedObject out;
    out.rgba = std::move(c.rgba);
    out.image_width = static_cast<uint32_t>(c.width);
    out.image_height = static_cast<uint32_t>(c.height);
    out.left = static_cast<int32_t>(c.left);
    out.top = static_cast<int32_t>(c.top);
    return out;
}

// The part of `img` (at page position left, top) that lies on the page, or nothing.
std::optional<RenderedObject> clip_to_page(const PixelBuffer& img, int64_t left, int64_t top, uint32_t page_w,
                                           uint32_t page_h) {
    const int64_t x0 = std::max<int64_t>(left, 0), y0 = std::max<int64_t>(top, 0);
    const int64_t x1 = std::min<int64_t>(left + img.width, page_w), y1 = std::min<int64_t>(top + img.height, page_h);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    RenderedObject out;
    out.image_width = static_cast<uint32_t>(x1 - x0);
    out.image_height = static_cast<uint32_t>(y1 - y0);
    out.left = static_cast<int32_t>(x0);
    out.top = static_cast<int32_t>(y0);
    out.rgba.resize(static_cast<size_t>(out.image_width) * out.image_height * 4);
    const size_t row_bytes = static_cast<size_t>(out.image_width) * 4;
    for (int64_t y = y0; y < y1; ++y)
        std::copy_n(img.pixel(static_cast<uint32_t>(x0 - left), static_cast<uint32_t>(y - top)), row_bytes,
                    out.rgba.data() + static_cast<size_t>(y - y0) * row_bytes);
    return out;
}

}  // namespace

TextBoxMeasure measure_text_box(const ShapeObject& box) {
    return measure_text_box(box, text_font(box.style.font, box.style.bold, box.style.italic));
}

TextBoxMeasure measure_text_box(const ShapeObject& box, const TextFont& font) {
    const Style& st = box.style;
    TextBoxMeasure m;
    m.font = font;
    // A size that is not a number is drawn at the smallest size.
    m.size = st.font_size >= kMinTextSize ? std::min(st.font_size, kMaxTextSize) : kMinTextSize;
    m.margin = std::fmax(st.font_size * 0.25f, 3.0f);
    m.bold_width = m.font.synthetic_bold ? std::fmax(m.size * 0.045f, 0.6f) : 0.0f;
    m.slant = m.font.synthetic_italic ? kSlant : 0.0f;
    m.layout = layout_text(*m.font.handle, m.size, box.text, st.align);
    const TextLayout& l = m.layout;
    m.width = std::fmax(1.0f, std::ceil(l.block_width + std::ceil(m.slant * l.block_height) + std::ceil(m.bold_width) +
                                        2 * m.margin));
    m.height = std::fmax(1.0f, std::ceil(l.block_height + 2 * m.margin));
    return m;
}

std::pair<float, float> text_box_size(const ShapeObject& box) {
    const TextBoxMeasure m = measure_text_box(box);
    return {m.width, m.height};
}

std::optional<RenderedObject> render_text_box(const ShapeObject& box, uint32_t page_w, uint32_t page_h) {
    return render_text_box(box, measure_text_box(box), page_w, page_h);
}

std::optional<RenderedObject> render_text_box(const ShapeObject& box, const TextBoxMeasure& m, uint32_t page_w,
                                              uint32_t page_h) {
    const float bx = std::round(box.a.x), by = std::round(box.a.y);
    if (!std::isfinite(bx) || !std::isfinite(by) || !std::isfinite(bx + m.width) || !std::isfinite(by + m.height))
        return std::nullopt;

    if (box.angle == 0.0f) {
        std::optional<Canvas> c = unturned_picture(box, m, page_w, page_h);
        if (!c) return std::nullopt;
        c->rgba.assign(static_cast<size_t>(c->width) * static_cast<size_t>(c->height) * 4, 0);
        paint_box(box, m, bx, by, *c);
        return to_rendered(std::move(*c));
    }

    // A turned box is drawn whole and turned about its own centre before the page cuts it,
    // so that it does not shift while it crosses the page edge and keeps the parts that turn
    // into the page; the caret rotates about the same centre.
    const int64_t w = sat_cast<int64_t>(m.width), h = sat_cast<int64_t>(m.height);
    if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxTextImagePixels || w > kMaxImageWidth)
        return std::nullopt;
    Canvas c;
    c.left = sat_cast<int32_t>(bx), c.top = sat_cast<int32_t>(by);
    c.width = static_cast<int32_t>(w), c.height = static_cast<int32_t>(h);
    if (!turned_box_meets_page(static_cast<double>(c.left), static_cast<double>(c.top), static_cast<double>(w),
                               static_cast<double>(h), box.angle, page_w, page_h))
        return std::nullopt;
    c.rgba.assign(static_cast<size_t>(w * h) * 4, 0);
    paint_box(box, m, bx, by, c);

    PixelBuffer straight(static_cast<uint32_t>(w), static_cast<uint32_t>(h), std::move(c.rgba));
    constexpr size_t kPixelBand = 1 << 16;
    parallel_bands(straight.pixel_count(), kPixelBand, [&](size_t begin, size_t end) {
        unpremultiply_rgba(straight.data.data() + begin * 4, end - begin);
    });
    PixelBuffer turned = rotate_image(straight, box.angle);
    if (turned.empty() || turned.width > kMaxImageWidth) return std::nullopt;
    // Integer division truncates toward zero, as for every other centred image.
    const int64_t left = c.left + (w - static_cast<int64_t>(turned.width)) / 2;
    const int64_t top = c.top + (h - static_cast<int64_t>(turned.height)) / 2;
    auto out = clip_to_page(turned, left, top, page_w, page_h);
    if (!out) return std::nullopt;
    parallel_bands(out->rgba.size() / 4, kPixelBand, [&](size_t begin, size_t end) {
        uint8_t* px = out->rgba.data() + begin * 4;
        for (size_t i = begin; i < end; ++i, px += 4) {
            if (px[3] == 255) continue;
            for (int k = 0; k < 3; ++k) px[k] = premultiply_exact(px[k], px[3]);
        }
    });
    return out;
}

std::optional<RenderedObject> render_text_box_rows(const ShapeObject& box, const TextBoxMeasure& m, uint32_t page_w,
                                                   uint32_t page_h, uint32_t y0, uint32_t y1) {
    std::optional<Canvas> c = unturned_picture(box, m, page_w, page_h);
    if (!c || y0 >= y1 || y1 > static_cast<uint32_t>(c->height)) return std::nullopt;
    c->rgba.assign(static_cast<size_t>(c->width) * (y1 - y0) * 4, 0);
    paint_box(box, m, std::round(box.a.x), std::round(box.a.y), *c, y0, y1);
    RenderedObject out = to_rendered(std::move(*c));
    out.image_height = y1 - y0;
    out.top += static_cast<int32_t>(y0);
    return out;
}

std::optional<std::pair<uint32_t, uint32_t>> text_box_changed_rows(const ShapeObject& before,
                                                                    const TextBoxMeasure& mb,
                                                                    const ShapeObject& after,
                                                                    const TextBoxMeasure& ma, uint32_t page_w,
                                                                    uint32_t page_h) {
    if (before.tool != after.tool || !(before.style == after.style) || before.a != after.a ||
        before.angle != after.angle || mb.font.handle != ma.font.handle ||
        mb.font.synthetic_bold != ma.font.synthetic_bold || mb.font.synthetic_italic != ma.font.synthetic_italic ||
        mb.size != ma.size || mb.layout.lines.size() != ma.layout.lines.size() ||
        mb.layout.block_width != ma.layout.block_width)
        return std::nullopt;
    const std::optional<Canvas> pb = unturned_picture(before, mb, page_w, page_h);
    const std::optional<Canvas> pa = unturned_picture(after, ma, page_w, page_h);
    if (!pb || !pa || pb->left != pa->left || pb->top != pa->top || pb->width != pa->width ||
        pb->height != pa->height)
        return std::nullopt;

    // Rows a line's glyphs and underline can reach, with room to spare for rounding:
    // painting a row again gives the same pixels, so a generous band costs only time.
    const OutlineFont& font = *ma.font.handle;
    const float scale = text_scale(font, ma.size).scale;
    const float oy = std::round(after.a.y) - static_cast<float>(pa->top) + ma.margin;
    const float underline_bottom = 0.1f * ma.size + std::fmax(0.06f * ma.size, 1.0f);
    int64_t y0 = std::numeric_limits<int64_t>::max(), y1 = std::numeric_limits<int64_t>::min();
    const auto reach = [&](const TextLayout& l, size_t line, std::pair<size_t, size_t> glyphs) {
        const float base = oy + l.lines[line].baseline_y;
        float top = base, bottom = base + (after.style.underline ? underline_bottom : 0.0f);
        for (size_t g = glyphs.first; g < glyphs.second; ++g) {
            const GlyphOutline& o = font.outline(l.glyphs[g].glyph_id);
            if (o.empty()) continue;
            top = std::fmin(top, base - o.y_max * scale);
            bottom = std::fmax(bottom, base - o.y_min * scale);
        }
        y0 = std::min(y0, sat_cast<int64_t>(std::floor(top)) - 2);
        y1 = std::max(y1, sat_cast<int64_t>(std::ceil(bottom)) + 2);
    };
    const auto gb = line_glyphs(mb.layout), ga = line_glyphs(ma.layout);
    for (size_t l = 0; l < ga.size(); ++l) {
        const LineRecord &lb = mb.layout.lines[l], &la = ma.layout.lines[l];
        bool same = lb.baseline_y == la.baseline_y && lb.start_x == la.start_x && lb.line_width == la.line_width &&
                    gb[l].second - gb[l].first == ga[l].second - ga[l].first;
        for (size_t i = 0; same && i < ga[l].second - ga[l].first; ++i)
            same = same_glyph(mb.layout.glyphs[gb[l].first + i], ma.layout.glyphs[ga[l].first + i]);
        if (same) continue;
        reach(mb.layout, l, gb[l]);
        reach(ma.layout, l, ga[l]);
    }
    if (y0 > y1) return std::pair<uint32_t, uint32_t>{0, 0};
    const int64_t h = pa->height;
    const auto top = static_cast<uint32_t>(std::clamp<int64_t>(y0, 0, h));
    const auto bottom = static_cast<uint32_t>(std::clamp<int64_t>(y1, 0, h));
    return std::pair<uint32_t, uint32_t>{top, std::max(top, bottom)};
}

}  // namespace bw
