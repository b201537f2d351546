/*
 * Builds the whole file in one growing byte vector. The pixels are compressed first, then the
 * objects are appended in number order while their start offsets are noted, and the
 * cross-reference table is made from those offsets at the end. The numbers inside the dictionaries
 * (2 0 R, 5 0 R) are literals, so the order of the object() calls has to match them.
 */
#include "core/formats/pdf_writer.h"

#include <charconv>
#include <string>
#include <string_view>

#include "core/formats/decoded_picture.h"
#include "core/formats/zlib_stream.h"

namespace bw {
namespace {

// PDF numbers are written with '.' whatever the locale: std::to_chars never consults it.
std::string decimal(uint64_t v) {
    // A uint64_t has at most 20 digits, so to_chars cannot run out of room and its error code is
    // not looked at.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Fixed notation is needed because PDF numbers have no exponent form. The largest float has 39
// digits before the point, so 64 bytes are enough.
std::string two_decimals(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

// libdeflate's level for the image streams: files as small as zlib's default level gave, in
// about half its time.
constexpr int kPdfDeflateLevel = 7;

struct PdfOut {
    std::vector<uint8_t> bytes;
    std::vector<size_t> offsets;  // one per object, in number order

    void text(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }

    // Appends object n = offsets.size() + 1 with its dictionary and an optional stream.
    void object(std::string_view dictionary, const std::vector<uint8_t>* stream = nullptr) {
        // Noted before anything is appended, so that it points at the object's own number; the
        // push also makes offsets.size() that number.
        offsets.push_back(bytes.size());
        text(decimal(offsets.size()) + " 0 obj\n");
        text(dictionary);
        if (stream) {
            text("\nstream\n");
            bytes.insert(bytes.end(), stream->begin(), stream->end());
            text("\nendstream");
        }
        text("\nendobj\n");
    }
};

Result<std::vector<uint8_t>> write(const PixelBuffer& img) {
    if (img.empty() || !img.valid()) return fail("imagem vazia");
    const uint32_t w = img.width, h = img.height;
    const size_t n = img.pixel_count();
    const uint8_t* px = img.data.data();
    bool has_alpha = false;
    for (size_t i = 0; i < n && !has_alpha; ++i) has_alpha = px[i * 4 + 3] != 255;

    // The RGB and alpha streams are taken from the RGBA pixels piece by piece as they are
    // compressed, so neither is ever held whole.
    auto rgb = zlib_compress(n * 3, [px](size_t off, size_t count, uint8_t* d) {
        // A piece may begin in the middle of a pixel: off 7 gives p 2 and c 1, the green of the
        // third pixel.
        size_t p = off / 3, c = off % 3;
        for (size_t i = 0; i < count; ++i) {
            d[i] = px[p * 4 + c];
            if (++c == 3) c = 0, ++p;
        }
    }, kPdfDeflateLevel);
    if (!rgb) return std::move(rgb).take_error();
    std::optional<std::vector<uint8_t>> alpha;
    if (has_alpha) {
        auto a = zlib_compress(n, [px](size_t off, size_t count, uint8_t* d) {
            for (size_t i = 0; i < count; ++i) d[i] = px[(off + i) * 4 + 3];
        }, kPdfDeflateLevel);
        if (!a) return std::move(a).take_error();
        alpha = std::move(*a);
    }

    // At 96 pixels per inch a pixel is 72 / 96 = 0.75 point, so 800 x 600 pixels make a page of
    // 600.00 x 450.00.
    const std::string W = two_decimals(float(w) * 0.75f), H = two_decimals(float(h) * 0.75f);
    PdfOut pdf;
    pdf.bytes.reserve(rgb->size() + (alpha ? alpha->size() : 0) + 2048);
    pdf.text("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    pdf.object("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + W + " " + H +
               "] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>");
    // An image is drawn into the unit square, so the matrix stretches it to the page; q and Q
    // confine that matrix to this drawing.
    const std::string content = "q " + W + " 0 0 " + H + " 0 0 cm /Im0 Do Q";
    const std::vector<uint8_t> content_bytes(content.begin(), content.end());
    pdf.object("<< /Length " + decimal(content.size()) + " >>", &content_bytes);
    const std::string image_head = "<< /Type /XObject /Subtype /Image /Width " + decimal(w) + " /Height " + decimal(h);
    // The mask is named before it exists: it becomes object 6 by being appended right after this
    // one, object 5.
    pdf.object(image_head + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
                   decimal(rgb->size()) + (alpha ? " /SMask 6 0 R" : "") + " >>",
               &*rgb);
    if (alpha)
        pdf.object(image_head + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length " +
                       decimal(alpha->size()) + " >>",
                   &*alpha);

    const size_t xref = pdf.bytes.size();
    // One more than the objects written, for the free entry 0 that heads the table.
    const std::string count = decimal(pdf.offsets.size() + 1);
    pdf.text("xref\n0 " + count + "\n0000000000 65535 f \n");
    for (size_t off : pdf.offsets) {
        std::string digits = decimal(off);
        // Readers seek within the table, so each entry must be exactly 20 bytes: the catalog's
        // offset 15 becomes 0000000015, and the line ends in two bytes, space and newline.
        pdf.text(std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits + " 00000 n \n");
    }
    pdf.text("trailer\n<< /Size " + count + " /Root 1 0 R >>\nstartxref\n" + decimal(xref) + "\n%%EOF\n");
    return std::move(pdf.bytes);
}

}  // namespace

Result<std::vector<uint8_t>> write_pdf(const PixelBuffer& rgba) {
    return catch_out_of_memory([&] { return write(rgba); });
}

}  // namespace bw
