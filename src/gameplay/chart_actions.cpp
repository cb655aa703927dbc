/*
 * Reads the text values of chart actions into numbers, roles and small structs, and keeps no state
 * between calls. Numbers go through ReadNumber, which trims before it parses; a bad value comes
 * back as nullopt or as a default, so callers must test the optionals. StageScale, CameraSize and
 * ScrollTarget then work on numbers already read.
 */
#include "gameplay/chart_actions.hpp"

#include <cctype>
#include <cmath>

#include "engine/text/text_format.hpp"

namespace nf::chart_actions {

namespace {
std::string Trimmed(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}
}  // namespace

std::optional<float> ReadNumber(const std::string& text) { return text::ParseFloat(Trimmed(text)); }

std::string Folded(const std::string& text) {
    std::string out = Trimmed(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<CameraZoom> ReadCameraZoom(const std::string& value1, const std::string& value2) {
    CameraZoom z;
    if (!Trimmed(value1).empty()) {
        auto a = ReadNumber(value1);
        // The finite test is separate because a parsed number may still be infinite or not a
        // number.
        if (!a || !std::isfinite(*a)) return std::nullopt;
        z.stage = *a;
    }
    if (!Trimmed(value2).empty()) {
        auto b = ReadNumber(value2);
        if (!b || !std::isfinite(*b)) return std::nullopt;
        z.camera = *b;
    }
    // The -1 case is tested before StageZoom divides by camera + 1. The defaults give 0.015 - 0.03
    // / 1.03, about -0.014.
    if (z.camera + 1.0f == 0.0f || !std::isfinite(z.StageZoom())) return std::nullopt;
    return z;
}

// With a base of 1.5, factor 2 gives 3 and factor -2 gives 0.75.
float StageScale(float factor, float baseScale) { return factor >= 0.0f ? factor * baseScale : -baseScale / factor; }

std::optional<float> CameraSize(float baseSize, float zoom) {
    const float d = zoom + 1.0f;
    if (d == 0.0f || !std::isfinite(d)) return std::nullopt;
    const float size = baseSize / d;
    // With a base of 3.2, zoom 1 gives 1.6; a zoom below -1 gives a negative size, which fails the
    // lower bound.
    if (!std::isfinite(size) || !(size >= baseSize * MIN_CAMERA_SIZE_FRACTION)) return std::nullopt;
    return size;
}

int CharacterRole(const std::string& value1) {
    if (value1 == "pal" || value1 == "companion") return ROLE_COMPANION;
    if (value1 == "rival" || value1 == "opponent") return ROLE_OPPONENT;
    return text::ParseInt(Trimmed(value1)).value_or(0);
}

int AnimationRole(const std::string& value2) {
    const std::string w = Folded(value2);
    if (w == "hero" || w == "player") return ROLE_PLAYER;
    if (w == "pal" || w == "companion") return ROLE_COMPANION;
    const auto n = text::ParseInt(w);
    if (n == 1) return ROLE_PLAYER;
    if (n == 2) return ROLE_COMPANION;
    return ROLE_OPPONENT;
}

std::optional<Shake> ReadShake(const std::string& value) {
    const size_t comma = value.find(',');
    // "0.5,0.2,9" gives duration 0.5 and intensity 0.2; text after a second comma is ignored.
    if (comma == std::string::npos) return std::nullopt;
    const std::string second = value.substr(comma + 1);
    const std::string secondPart = second.substr(0, second.find(','));
    Shake s;
    const auto d = ReadNumber(value.substr(0, comma));
    const auto i = ReadNumber(secondPart);
    s.duration = d && std::isfinite(*d) ? *d : 0.0f;
    s.intensity = i && std::isfinite(*i) ? *i : 0.0f;
    return s;
}

ScrollSpeed ReadScrollSpeed(const std::string& value1, const std::string& value2) {
    ScrollSpeed s;
    s.factor = ReadNumber(value1).value_or(1.0f);
    s.duration = ReadNumber(value2).value_or(0.0f);
    if (!std::isfinite(s.duration)) s.duration = 0.0f;
    return s;
}

std::optional<float> ScrollTarget(float boxSpeed, float factor) {
    const float target = boxSpeed * factor;
    // Written as a negated test so that a NaN target is refused too.
    if (!(target > 0.0f) || !std::isfinite(target)) return std::nullopt;
    return target;
}

}  // namespace nf::chart_actions
