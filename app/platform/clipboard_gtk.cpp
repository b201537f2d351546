// The clipboard through GTK on its own thread. Every GTK call runs there; the interface
// thread hands a request over and waits for the answer up to a limit of ours, never in one
// of GTK's blocking waits (an owner that never answers would hold it for half a minute a
// format). Large transfers in pieces (INCR) are GTK's business.
#include "app/platform/clipboard.h"
#include "app/platform/gtk_thread.h"

#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

namespace bw::platform {
namespace {

using std::chrono::milliseconds;

// Owners answer a question about their formats, or give a text, within milliseconds; a
// picture can take longer (tens of megabytes in pieces).
constexpr milliseconds kAnswerTimeout{2000};
constexpr milliseconds kTransferTimeout{10000};

// One answer handed from GTK's thread to the waiting thread. Either side may be the last to
// let go of it: the waiting side gives up after its time limit, GTK answers later or never.
template <class T>
class Reply {
public:
    void set(T value) {
        {
            std::lock_guard lock(mutex_);
            if (value_) return;
            value_ = std::move(value);
        }
        cv_.notify_all();
    }
    std::optional<T> wait_for(milliseconds limit) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, limit, [&] { return value_.has_value(); });
        return std::move(value_);
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::optional<T> value_;
};

struct ImageRead {
    Reply<bool> targets;  // true when a readable format was found and asked for
    Reply<ClipboardImageData> data;
};

// What the program offers while it owns the clipboard: a picture's PNG and BMP, or a text.
struct Offer {
    uint64_t id = 0;
    PngBytes png;
    BmpMaker make_bmp;
    std::optional<std::vector<uint8_t>> bmp;  // made at the first request, then served again
    std::string text;
    bool image = false;
};

// The target ids of a picture offer.
enum : guint { kTargetPng = 0, kTargetBmp = 1 };

// The offer GTK currently holds for us; touched on GTK's thread only.
Offer* g_current = nullptr;

GtkClipboard* clipboard() { return gtk_clipboard_get_for_display(gdk_display_get_default(), GDK_SELECTION_CLIPBOARD); }

void serve(GtkClipboard*, GtkSelectionData* sd, guint target, gpointer data) {
    auto* offer = static_cast<Offer*>(data);
    if (!offer->image) {
        gtk_selection_data_set_text(sd, offer->text.data(), static_cast<gint>(offer->text.size()));
        return;
    }
    const char* format = "image/png";
    const std::vector<uint8_t>* bytes = nullptr;
    if (target == kTargetBmp) {
        if (!offer->bmp) offer->bmp = offer->make_bmp();
        format = "image/bmp";
        bytes = &*offer->bmp;
    } else {
        // A request right after the copy waits here for the worker's encoding.
        bytes = &offer->png.get();
    }
    if (bytes->empty() || bytes->size() > static_cast<size_t>(G_MAXINT)) return;  // the requester gets a refusal
    gtk_selection_data_set(sd, gdk_atom_intern(format, FALSE), 8, bytes->data(), static_cast<gint>(bytes->size()));
}

void forget(GtkClipboard*, gpointer data) {
    auto* offer = static_cast<Offer*>(data);
    if (g_current == offer) g_current = nullptr;
    delete offer;
}

bool take_clipboard(Offer* offer) {
    gboolean ok = FALSE;
    if (offer->image) {
        // PNG first: it is the format readers take when they can choose.
        static const GtkTargetEntry targets[] = {{const_cast<gchar*>("image/png"), 0, kTargetPng},
                                                 {const_cast<gchar*>("image/bmp"), 0, kTargetBmp}};
        ok = gtk_clipboard_set_with_data(clipboard(), targets, 2, serve, forget, offer);
    } else {
        GtkTargetList* list = gtk_target_list_new(nullptr, 0);
        gtk_target_list_add_text_targets(list, 0);
        gint n = 0;
        GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &n);
        ok = gtk_clipboard_set_with_data(clipboard(), targets, static_cast<guint>(n), serve, forget, offer);
        gtk_target_table_free(targets, n);
        gtk_target_list_unref(list);
    }
    if (!ok) {
        delete offer;
        return false;
    }
    g_current = offer;
    return true;
}

using ImageReadRef = std::shared_ptr<ImageRead>;

void on_contents(GtkClipboard*, GtkSelectionData* sd, gpointer data) {
    std::unique_ptr<ImageReadRef> read(static_cast<ImageReadRef*>(data));
    ClipboardImageData out;
    const gint length = gtk_selection_data_get_length(sd);
    const guchar* bytes = gtk_selection_data_get_data(sd);
    if (length > 0 && bytes) {
        out.status = ClipboardStatus::Ok;
        gchar* name = gdk_atom_name(gtk_selection_data_get_target(sd));
        out.format = name ? name : "";
        g_free(name);
        out.bytes.assign(bytes, bytes + length);
    }
    (*read)->data.set(std::move(out));
}

void on_targets(GtkClipboard* cb, GdkAtom* atoms, gint n, gpointer data) {
    std::unique_ptr<ImageReadRef> read(static_cast<ImageReadRef*>(data));
    // A reader that gave up waiting for the formats takes no picture either: none is fetched.
    if (read->use_count() == 1) return;
    for (const char* format : kClipboardImageFormats) {
        const GdkAtom wanted = gdk_atom_intern(format, FALSE);
        for (gint i = 0; atoms && i < n; ++i) {
            if (atoms[i] != wanted) continue;
            (*read)->targets.set(true);
            gtk_clipboard_request_contents(cb, wanted, on_contents, read.release());
            return;
        }
    }
    (*read)->targets.set(false);
}

void start_image_read(const ImageReadRef& read) {
    // The program's own picture is taken from the worker's bytes, without a round trip
    // through the selection; the owner check asks the X server, so a copy made by another
    // program a moment ago is not missed.
    if (g_current && g_current->image &&
        gdk_selection_owner_get_for_display(gdk_display_get_default(), GDK_SELECTION_CLIPBOARD)) {
        ClipboardImageData out;
        out.status = ClipboardStatus::Ok;
        out.format = "image/png";
        out.own_offer = g_current->id;
        out.own_png = g_current->png;
        read->targets.set(true);
        read->data.set(std::move(out));
        return;
    }
    gtk_clipboard_request_targets(clipboard(), on_targets, new ImageReadRef(read));
}

using TextReplyRef = std::shared_ptr<Reply<ClipboardTextData>>;

void on_text(GtkClipboard*, const gchar* text, gpointer data) {
    std::unique_ptr<TextReplyRef> reply(static_cast<TextReplyRef*>(data));
    ClipboardTextData out;
    if (text) {
        out.status = ClipboardStatus::Ok;
        out.text = text;
    }
    (*reply)->set(std::move(out));
}

class GtkClipboardPort final : public Clipboard {
public:
    ClipboardImageData read_image() override {
        auto read = std::make_shared<ImageRead>();
        if (!run_on_gtk_thread([read] { start_image_read(read); })) return unavailable_image();
        const std::optional<bool> found = read->targets.wait_for(kAnswerTimeout);
        if (!found) return unavailable_image();
        if (!*found) return {};
        std::optional<ClipboardImageData> data = read->data.wait_for(kTransferTimeout);
        return data ? std::move(*data) : unavailable_image();
    }

    ClipboardTextData read_text() override {
        auto reply = std::make_shared<Reply<ClipboardTextData>>();
        const bool started = run_on_gtk_thread(
            [reply] { gtk_clipboard_request_text(clipboard(), on_text, new TextReplyRef(reply)); });
        if (!started) return {ClipboardStatus::Unavailable, {}};
        std::optional<ClipboardTextData> text = reply->wait_for(kAnswerTimeout);
        return text ? std::move(*text) : ClipboardTextData{ClipboardStatus::Unavailable, {}};
    }

    uint64_t offer_image(PngBytes png, BmpMaker bmp) override {
        const uint64_t id = next_id_++;
        return offer_and_wait(new Offer{id, std::move(png), std::move(bmp), {}, {}, true}) ? id : 0;
    }

    bool offer_text(std::string text) override {
        return offer_and_wait(new Offer{next_id_++, {}, {}, {}, std::move(text), false});
    }

private:
    static ClipboardImageData unavailable_image() {
        ClipboardImageData out;
        out.status = ClipboardStatus::Unavailable;
        return out;
    }

    // GTK owns the offer from here on (it deletes it when the clipboard lets go of it).
    bool offer_and_wait(Offer* offer) {
        auto reply = std::make_shared<Reply<bool>>();
        if (!run_on_gtk_thread([offer, reply] { reply->set(take_clipboard(offer)); })) {
            delete offer;
            return false;
        }
        return reply->wait_for(kAnswerTimeout).value_or(false);
    }

    std::atomic<uint64_t> next_id_{1};
};

}  // namespace

std::shared_ptr<Clipboard> system_clipboard() {
    static const std::shared_ptr<Clipboard> port = std::make_shared<GtkClipboardPort>();
    return port;
}

std::string clipboard_text() {
    ClipboardTextData text = system_clipboard()->read_text();
    return text.status == ClipboardStatus::Ok ? std::move(text.text) : std::string();
}

bool set_clipboard_text(std::string_view text) { return system_clipboard()->offer_text(std::string(text)); }

}  // namespace bw::platform
