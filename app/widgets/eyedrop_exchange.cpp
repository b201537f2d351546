#include "app/widgets/eyedrop_exchange.h"

#include <cassert>
#include <unordered_map>

#include "imgui.h"
#include "imgui_internal.h"

namespace bw {

namespace {

struct Exchange {
    uint64_t request = 0;
    std::unordered_map<uint64_t, Rgba> delivered;
};

// One exchange per Dear ImGui context (the overlay windows have contexts of their own),
// dropped when its context shuts down so that a later context at the same address starts
// empty.
std::unordered_map<const ImGuiContext*, Exchange>& exchanges() {
    static std::unordered_map<const ImGuiContext*, Exchange> all;
    return all;
}

Exchange& current_exchange() {
    ImGuiContext* ctx = ImGui::GetCurrentContext();
    assert(ctx && "the eyedropper exchange needs a Dear ImGui context");
    auto [it, added] = exchanges().try_emplace(ctx);
    if (added) {
        ImGuiContextHook hook;
        hook.Type = ImGuiContextHookType_Shutdown;
        hook.Callback = [](ImGuiContext* c, ImGuiContextHook*) { exchanges().erase(c); };
        ImGui::AddContextHook(ctx, &hook);
    }
    return it->second;
}

}  // namespace

void post_eyedrop_request(uint64_t control_id) { current_exchange().request = control_id; }

uint64_t take_eyedrop_request() {
    // A frame run without the toolkit (headless tests) has no control that could ask.
    if (!ImGui::GetCurrentContext()) return 0;
    Exchange& x = current_exchange();
    const uint64_t id = x.request;
    x.request = 0;
    return id;
}

void deliver_control_colour(uint64_t control_id, Rgba colour) { current_exchange().delivered[control_id] = colour; }

std::optional<Rgba> take_control_colour(uint64_t control_id) {
    Exchange& x = current_exchange();
    const auto it = x.delivered.find(control_id);
    if (it == x.delivered.end()) return std::nullopt;
    const Rgba c = it->second;
    x.delivered.erase(it);
    return c;
}

}  // namespace bw
