/*
 * Turns bound keys into touches at fixed screen points. Bind and BindFromText fill the binding
 * table, and Apply reads it against a snapshot's key lists to append touches, leaving the table
 * unchanged.
 */
#include "platform/key_touches.hpp"
#include "engine/core/process_state.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/log.hpp"

namespace nf::platform {

namespace {

bool Contains(const std::vector<std::string>& keys, std::string_view k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

// Accepts a number only if it fills the whole text apart from outer spaces, which from_chars would
// not skip at the front. "12px" fails because parsing stops before the end, and "inf" fails the
// finite test.
bool ParseFloat(std::string_view s, float& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

KeyTouches& KeyTouches::Shared() {
    static KeyTouches k;
    return k;
}

void KeyTouches::Bind(std::string_view key, glm::vec2 screenPoint) {
    auto it = bindings_.find(key);
    if (it != bindings_.end()) {
        // Moving a bound key keeps its finger id, so a touch in progress continues under the same
        // finger.
        it->second.point = screenPoint;
        return;
    }
    bindings_.emplace(std::string(key), Binding{screenPoint, nextFinger_++});
}

void KeyTouches::Unbind(std::string_view key) {
    auto it = bindings_.find(key);
    if (it != bindings_.end()) bindings_.erase(it);
}

// nextFinger_ is not rewound, so bindings made later get fresh finger ids.
void KeyTouches::Clear() { bindings_.clear(); }

int KeyTouches::BindFromText(std::string_view text) {
    int bound = 0;
    while (!text.empty()) {
        size_t end = text.find(';');
        std::string_view entry = text.substr(0, end);
        // The remaining text shrinks before any check, so a skipped entry cannot stall the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (entry.empty()) continue;
        // For "d=100,200" eq is 1 and comma is 5, so the key is "d", x is read from "100" and y
        // from "200".
        size_t eq = entry.find('='), comma = entry.find(',');
        float x = 0, y = 0;
        if (eq == std::string_view::npos || eq == 0 || comma == std::string_view::npos || comma < eq ||
            !ParseFloat(entry.substr(eq + 1, comma - eq - 1), x) || !ParseFloat(entry.substr(comma + 1), y)) {
            Debug::LogWarning("KeyTouches: skipped binding \"" + std::string(entry) + "\"");
            continue;
        }
        Bind(entry.substr(0, eq), {x, y});
        ++bound;
    }
    return bound;
}

void KeyTouches::Apply(InputSnapshot& s) const {
    for (const auto& [key, b] : bindings_) {
        Touch t;
        t.fingerId = b.fingerId;
        t.position = b.point;
        t.timestamp = s.timestamp;
        // Order matters: a key listed as both down and held in one frame must give Began, not
        // Stationary.
        if (Contains(s.keysDown, key)) t.phase = TouchPhase::Began;
        else if (Contains(s.keysUp, key)) t.phase = TouchPhase::Ended;
        else if (Contains(s.keysHeld, key)) t.phase = TouchPhase::Stationary;
        else continue;
        s.touches.push_back(t);
    }
}

NF_REGISTER_RESET("platform.key_touches", [] { KeyTouches::Shared().Clear(); });

}  // namespace nf::platform
