#include "core/formats/layer_from_record.h"

#include <algorithm>
#include <cmath>

#include "core/base/numeric.h"
#include "core/base/thread_pool.h"
#include "core/base/tr.h"
#include "core/base/available_memory.h"
#include "core/formats/json.h"
#include "core/formats/notebook_png_decode.h"
#include "core/formats/picture_size.h"
#include "core/render/image_rotation.h"
#include "core/render/ink_paint.h"
#include "core/render/resample.h"

namespace bw {
namespace {

// Ink is replayed in bands of rows on the thread pool; each band replays only the dabs that
// reach it, and the bands together give exactly the pixels of one replay of the whole box.
constexpr uint32_t kInkBandRows = 128;

using DataKey = std::tuple<uint64_t, uint64_t, uint64_t, uint32_t, uint16_t>;

bool within_record_limits(uint64_t w, uint64_t h) {
    return w >= 1 && h >= 1 && w <= kRecordMaxSide && h <= kRecordMaxSide && w * h <= kRecordMaxArea;
}

// The size `rotate_image` gives an image of w × h turned by `degrees` (a normalised angle).
std::pair<uint64_t, uint64_t> rotated_size(uint64_t w, uint64_t h, float degrees) {
    if (degrees == 0 || degrees == 180) return {w, h};
    if (degrees == 90 || degrees == 270) return {h, w};
    const double r = degrees * (M_PI / 180.0);
    const double c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    const double rw = std::ceil(c * double(w) + s * double(h)), rh = std::ceil(s * double(w) + c * double(h));
    return {std::max<uint64_t>(1, uint64_t(rw)), std::max<uint64_t>(1, uint64_t(rh))};
}

// What an image object shows: the target size and angle its transform asks for.
struct Shown {
    uint32_t w = 1, h = 1;
    float angle = 0;
};

Shown shown_size(const FileTransform& t) {
    // Rounded, at least 1, then scaled down as a whole to the limits.
    uint64_t w = std::max<uint64_t>(1, round_sat<uint32_t>(t.w));
    uint64_t h = std::max<uint64_t>(1, round_sat<uint32_t>(t.h));
    const double s = std::min({16384.0 / double(w), 16384.0 / double(h),
                               std::sqrt(double(kRecordMaxArea) / (double(w) * double(h))), 1.0});
    if (s < 1.0) {
        w = std::max<uint64_t>(1, uint64_t(std::floor(double(w) * s)));
        h = std::max<uint64_t>(1, uint64_t(std::floor(double(h) * s)));
    }
    // An angle that is not a number (or infinite) shows the image upright.
    const float angle = std::isfinite(t.angle) ? normalize_angle(t.angle) : 0.0f;
    return {uint32_t(w), uint32_t(h), angle};
}

std::optional<DataKey> data_key_of(const ContainerReader& reader, const std::string& name) {
    auto e = reader.entries.find(name);
    if (e == reader.entries.end()) return std::nullopt;
    const ContainerEntry& d = e->second;
    return DataKey{d.local_header_offset, d.compressed_size, d.uncompressed_size, d.crc32, d.method};
}

// One image entry met for the first time in this batch: its bytes, its declared size, and,
// after decoding, its pixels or the failure.
struct Fetch {
    std::string name;
    std::optional<DataKey> data;
    Result<std::vector<uint8_t>> bytes = std::vector<uint8_t>();
    std::optional<PictureSize> size;
    bool decode = false;  // within the budget: to be decoded
    std::optional<Result<PixelBuffer>> decoded;
    size_t first_use = 0;  // index of the first record naming it
    uint64_t entry_bytes = 0;  // the entry's declared size, held from the budget while it is read
    bool too_heavy = false;    // not read: the budget has no room for its bytes
};

// The per-record plan: what kind of layer it becomes and where its pixels come from.
struct Plan {
    std::optional<FileObject> object;
    std::optional<size_t> fetch;  // an image entry decoded in this batch
    std::optional<Shown> shown;   // an image object's target
};

Result<PixelBuffer> decode_entry(const Fetch& f) {
    Result<PixelBuffer> decoded = decode_notebook_image(*f.bytes);
    if (!decoded) return decoded;
    if (!within_record_limits(decoded->width, decoded->height))
        return fail(image_too_large_message(decoded->width, decoded->height));
    return decoded;
}

PixelBuffer replay_ink(const StrokeList& strokes, uint32_t w, uint32_t h) {
    PixelBuffer image(std::max(w, 1u), std::max(h, 1u));
    const uint32_t bands = (image.height + kInkBandRows - 1) / kInkBandRows;
    parallel_for(bands, [&](size_t i) {
        const uint32_t y0 = uint32_t(i) * kInkBandRows;
        render_ink_region(strokes, image, DirtyRect{0, y0, image.width, std::min(image.height, y0 + kInkBandRows)});
    });
    return image;
}

Layer layer_base(const FileLayer& record) {
    Layer layer;
    layer.name = record.name;
    layer.visible = record.visible;
    layer.opacity = std::isnan(record.opacity) ? 1.0f : clamp01(record.opacity);
    return layer;
}

// Builds the layer of a record whose plan passed every check.
std::optional<ConvertedLayer> build(const FileLayer& record, Plan& plan, const LoadContext& ctx) {
    if (!plan.object) return std::nullopt;
    Layer layer = layer_base(record);
    if (auto* rec = std::get_if<FileShape>(&*plan.object)) {
        ShapeObject shape;
        shape.tool = rec->tool;
        shape.a = rec->a;
        shape.b = rec->b;
        shape.angle = rec->angle;
        shape.text = rec->text;
        shape.style = rec->style;
        layer.content = std::move(shape);
        return ConvertedLayer{std::move(layer), rec->x, rec->y};
    }
    if (auto* rec = std::get_if<FileInk>(&*plan.object)) {
        PixelContent content;
        content.pixels = SharedPixels(replay_ink(rec->strokes, rec->w, rec->h));
        content.ink = InkObject(std::move(rec->strokes));
        layer.content = std::move(content);
        return ConvertedLayer{std::move(layer), rec->x, rec->y};
    }
    const FileImage& rec = std::get<FileImage>(*plan.object);
    PixelContent content;
    if (!rec.file) {
        // A layer with no pixel of its own keeps one transparent pixel; a transform without
        // its source has nothing to show.
        content.pixels = SharedPixels(PixelBuffer(1, 1));
    } else {
        const SharedPixels& source = ctx.images.at(*rec.file);
        if (!rec.transform) {
            content.pixels = source;
        } else {
            const Shown& s = *plan.shown;
            const ResampleFilter filter = filter_from_number(rec.transform->filter);
            PixelBuffer shown = resample_image(*source, s.w, s.h, filter);
            if (s.angle != 0) shown = rotate_image(shown, s.angle);
            content.pixels = SharedPixels(std::move(shown));
            content.image = Cow<ImageObject>(
                ImageObject{source, rec.transform->w, rec.transform->h, s.angle, static_cast<uint8_t>(filter)});
        }
    }
    layer.content = std::move(content);
    return ConvertedLayer{std::move(layer), rec.x, rec.y};
}

}  // namespace

bool LoadBudget::take(uint64_t bytes) {
    if (bytes > bytes_left) return false;
    bytes_left -= bytes;
    return true;
}

bool LoadBudget::take_pixels(uint64_t pixels) { return pixels <= UINT64_MAX / 4 && take(pixels * 4); }

uint64_t load_memory_bound() { return available_memory() / 2; }

uint64_t layer_record_bytes(const FileLayer& record) { return sizeof(Layer) + record.name.size(); }

uint64_t layer_bytes(const Layer& layer) {
    const ShapeObject* shape = layer.shape();
    return sizeof(Layer) + layer.name.size() + (shape ? shape->text.size() : 0);
}

std::string too_heavy_message() { return std::string(tr("O arquivo é pesado demais para abrir neste aparelho.")); }

std::string image_too_large_message(uint64_t width, uint64_t height) {
    return std::string(tr("imagem grande demais")) + " (" + std::to_string(width) + " × " + std::to_string(height) + ")";
}

uint64_t ink_replay_work(const StrokeList& strokes, uint32_t width, uint32_t height) {
    const double diagonal = std::hypot(double(width), double(height));
    double work = 0;
    for (const Stroke& s : strokes) {
        const double r = std::fmax(double(s.size) / 2.0, 0.5);
        const double step = std::fmax(r / 4.0, 0.5);
        const double dab = (2.0 * r + 3.0) * (2.0 * r + 3.0);
        const double span = diagonal + 2.0 * r + 2.0;  // the longest stretch of a segment near the image
        work += dab;                                   // the first dab
        for (size_t i = 1; i < s.points.size(); ++i) {
            const double len =
                std::hypot(double(s.points[i].x - s.points[i - 1].x), double(s.points[i].y - s.points[i - 1].y));
            work += std::fmax(std::ceil(std::fmin(len, span) / step), 1.0) * dab;
        }
        if (work > 1e18) return UINT64_MAX;
    }
    return uint64_t(work);
}

std::string layer_key(const FileLayer& record) {
    JsonWriter w(false);
    w.begin_object();
    w.key("name");
    w.string(record.name);
    w.key("visible");
    w.boolean(record.visible);
    w.key("opacity");
    w.number(record.opacity);
    w.key("object");
    w.value(record.object, true);
    w.end_object();
    return w.take();
}

Result<std::vector<std::optional<ConvertedLayer>>> convert_records(std::span<const FileLayer* const> records,
                                                                   LoadContext& ctx) {
    const size_t n = records.size();
    // The layers themselves are counted before anything is built for them.
    uint64_t record_bytes = 0;
    for (const FileLayer* r : records) record_bytes += layer_record_bytes(*r);
    if (!ctx.budget.take(record_bytes)) return fail(too_heavy_message());
    std::vector<Plan> plans(n);
    parallel_for(n, [&](size_t i) { plans[i].object = parse_file_object(records[i]->object); });

    // Image entries not met before, in the order records first name them; entries whose
    // directory records share one local entry are read once.
    std::vector<Fetch> fetches;
    std::unordered_map<std::string, size_t> fetch_by_name;
    std::map<DataKey, size_t> fetch_by_data;
    for (size_t i = 0; i < n; ++i) {
        const auto* image = plans[i].object ? std::get_if<FileImage>(&*plans[i].object) : nullptr;
        if (!image || !image->file) continue;
        const std::string& name = *image->file;
        if (ctx.images.count(name)) continue;
        if (auto it = fetch_by_name.find(name); it != fetch_by_name.end()) {
            plans[i].fetch = it->second;
            continue;
        }
        const std::optional<DataKey> data = data_key_of(ctx.reader, name);
        if (data) {
            if (auto it = ctx.images_by_data.find(*data); it != ctx.images_by_data.end()) {
                ctx.images.emplace(name, it->second);
                continue;
            }
            if (auto it = fetch_by_data.find(*data); it != fetch_by_data.end()) {
                fetch_by_name.emplace(name, it->second);
                plans[i].fetch = it->second;
                continue;
            }
        }
        Fetch f;
        f.name = name;
        f.data = data;
        f.first_use = i;
        fetch_by_name.emplace(name, fetches.size());
        if (data) fetch_by_data.emplace(*data, fetches.size());
        plans[i].fetch = fetches.size();
        fetches.push_back(std::move(f));
    }
    // An entry's bytes are held while it is read and decoded: the budget must have room for
    // them (the declared size; the reader stops at it) before any is read.
    for (Fetch& f : fetches) {
        if (!f.data) continue;
        f.entry_bytes = std::get<2>(*f.data);
        if (!ctx.budget.take(f.entry_bytes)) {
            f.entry_bytes = 0;
            f.too_heavy = true;
        }
    }
    parallel_for(fetches.size(), [&](size_t k) {
        Fetch& f = fetches[k];
        if (f.too_heavy) return;
        f.bytes = read_container_entry(ctx.reader, f.name, kImageEntryLimit);
        if (f.bytes) f.size = read_picture_size(*f.bytes);
    });

    // Every check and the budget, record by record as a one-by-one load would meet them; the
    // costly work (decoding, replaying, resampling) follows only for what passed.
    std::optional<std::pair<size_t, std::string>> failure;
    auto fail_at = [&](size_t i, std::string text) {
        if (!failure || i < failure->first) failure.emplace(i, std::move(text));
    };
    for (size_t i = 0; i < n && !failure; ++i) {
        Plan& p = plans[i];
        if (!p.object) continue;
        if (auto* shape = std::get_if<FileShape>(&*p.object)) {
            if (shape->tool < Tool::Arrow || shape->tool > Tool::Text) {
                p.object.reset();
            } else if (!ctx.budget.take(shape->text.size())) {
                fail_at(i, too_heavy_message());
                break;
            }
            continue;
        }
        if (auto* ink = std::get_if<FileInk>(&*p.object)) {
            if (!within_record_limits(ink->w, ink->h)) {
                p.object.reset();
                continue;
            }
            for (Stroke& s : ink->strokes) s.size = std::isnan(s.size) ? 8.0f : std::clamp(s.size, 1.0f, 500.0f);
            const uint64_t work = ink_replay_work(ink->strokes, ink->w, ink->h);
            uint64_t stroke_bytes = ink->strokes.size() * sizeof(Stroke);
            for (const Stroke& s : ink->strokes) stroke_bytes += s.points.size() * sizeof(StrokePoint);
            if (work > ctx.budget.replay_left || !ctx.budget.take(stroke_bytes) ||
                !ctx.budget.take_pixels(uint64_t(ink->w) * ink->h)) {
                fail_at(i, too_heavy_message());
                break;
            }
            ctx.budget.replay_left -= work;
            continue;
        }
        const FileImage& image = std::get<FileImage>(*p.object);
        if (!image.file) continue;
        if (p.fetch && fetches[*p.fetch].first_use == i) {
            Fetch& f = fetches[*p.fetch];
            if (f.too_heavy) {
                fail_at(i, too_heavy_message());
                break;
            }
            if (!f.bytes) {
                fail_at(i, f.bytes.error());
                break;
            }
            // The declared size is judged before any pixel memory is taken. A format whose
            // header was not read is decoded here, and judged by what it gave.
            if (!f.size) {
                f.decoded = decode_entry(f);
                if (!*f.decoded) {
                    fail_at(i, f.decoded->error());
                    break;
                }
                f.size = PictureSize{(*f.decoded)->width, (*f.decoded)->height};
            } else if (!within_record_limits(f.size->width, f.size->height)) {
                fail_at(i, image_too_large_message(f.size->width, f.size->height));
                break;
            }
            if (!ctx.budget.take_pixels(f.size->width * f.size->height)) {
                fail_at(i, too_heavy_message());
                break;
            }
            f.decode = !f.decoded;
        }
        if (image.transform) {
            p.shown = shown_size(*image.transform);
            const auto [rw, rh] = rotated_size(p.shown->w, p.shown->h, p.shown->angle);
            const uint64_t cost = uint64_t(p.shown->w) * p.shown->h + (p.shown->angle == 0 ? 0 : rw * rh);
            if (!ctx.budget.take_pixels(cost)) {
                fail_at(i, too_heavy_message());
                break;
            }
        }
    }

    // Decoding and ink replay run side by side: they need nothing of each other.
    std::vector<size_t> to_decode, inks;
    for (size_t k = 0; k < fetches.size(); ++k)
        if (fetches[k].decode) to_decode.push_back(k);
    std::vector<std::optional<ConvertedLayer>> out(n);
    const size_t checked = failure ? 0 : n;
    for (size_t i = 0; i < checked; ++i)
        if (plans[i].object && std::holds_alternative<FileInk>(*plans[i].object)) inks.push_back(i);
    parallel_for(to_decode.size() + inks.size(), [&](size_t t) {
        if (t < to_decode.size()) {
            Fetch& f = fetches[to_decode[t]];
            f.decoded = decode_entry(f);
            f.bytes = std::vector<uint8_t>();  // the entry's bytes are not needed any more
        } else {
            const size_t i = inks[t - to_decode.size()];
            out[i] = build(*records[i], plans[i], ctx);
        }
    });
    for (Fetch& f : fetches) {
        f.bytes = std::vector<uint8_t>();
        ctx.budget.bytes_left += f.entry_bytes;  // read and decoded: the bytes are gone
        f.entry_bytes = 0;
    }
    for (Fetch& f : fetches) {
        if (!f.decoded) continue;
        if (!*f.decoded) {
            fail_at(f.first_use, f.decoded->error());
            continue;
        }
        // A decoder may give more than the header said (a picture larger than its screen).
        if (f.size && (*f.decoded)->pixel_count() > f.size->width * f.size->height &&
            !ctx.budget.take_pixels((*f.decoded)->pixel_count() - f.size->width * f.size->height)) {
            fail_at(f.first_use, too_heavy_message());
            continue;
        }
        SharedPixels pixels(std::move(**f.decoded));
        f.decoded.reset();
        ctx.images.emplace(f.name, pixels);
        if (f.data) ctx.images_by_data.emplace(*f.data, pixels);
    }
    for (const auto& [name, k] : fetch_by_name)
        if (!ctx.images.count(name) && ctx.images.count(fetches[k].name)) ctx.images.emplace(name, ctx.images.at(fetches[k].name));
    if (failure) return fail(std::move(failure->second));

    parallel_for(n, [&](size_t i) {
        if (!plans[i].object || !std::holds_alternative<FileInk>(*plans[i].object))
            out[i] = build(*records[i], plans[i], ctx);
    });
    return out;
}

Result<std::optional<ConvertedLayer>> layer_from_record(const FileLayer& record, LoadContext& ctx) {
    const FileLayer* one[] = {&record};
    Result<std::vector<std::optional<ConvertedLayer>>> r = convert_records(one, ctx);
    if (!r) return std::move(r).take_error();
    return std::move(r->front());
}

}  // namespace bw
