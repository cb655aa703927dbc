#pragma once
// Shake values of the chart's camera events: "duration,intensity", read with a period as the
// decimal separator whatever the device's number format.
#include <optional>
#include <string>

namespace nf::round_shake {

struct ShakeValue {
    float duration = 0.0f;   // not a number: 0
    float intensity = 0.0f;  // not a number: 0
    // A shake runs only for a positive duration and a non-zero intensity.
    bool Runs() const { return duration > 0.0f && intensity != 0.0f; }
};

// None when the text has no comma.
std::optional<ShakeValue> ParseShake(const std::string& text);

enum class Kind { Position, Rotation, Scale };

}  // namespace nf::round_shake
