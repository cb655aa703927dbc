#pragma once
// Reading the values of the round's chart actions, on plain text and numbers: the camera
// zoom, the role a figure change or animation names, a shake's duration and intensity, and
// the scroll-speed change. Every number is read invariantly (a period is the decimal
// separator whatever the device's number format).
#include <optional>
#include <string>

namespace nf::chart_actions {

// Defaults of an empty Add_Camera_Zoom value.
constexpr float DEFAULT_STAGE_ZOOM = 0.015f;
constexpr float DEFAULT_CAMERA_ZOOM = 0.03f;
// Shake shape.
constexpr int SHAKE_VIBRATO = 10;
constexpr float SHAKE_RANDOMNESS = 90.0f;
constexpr float SHAKE_ROTATION_DEGREES = 90.0f;  // per unit of intensity
// The longest shake a value may ask for (longer ones are refused: no song lasts that long).
constexpr float MAX_SHAKE_SECONDS = 600.0f;
// Roles of the stage's figures.
constexpr int ROLE_PLAYER = 0;
constexpr int ROLE_OPPONENT = 1;
constexpr int ROLE_COMPANION = 2;

// A number read invariantly, blanks around allowed; nullopt when the text is none.
std::optional<float> ReadNumber(const std::string& text);

struct CameraZoom {
    float stage = DEFAULT_STAGE_ZOOM;
    float camera = DEFAULT_CAMERA_ZOOM;
    // The stage's zoom once the camera's is taken out: stage - camera / (camera + 1).
    float StageZoom() const { return stage - camera / (camera + 1.0f); }
};
// Add_Camera_Zoom's two values (empty = the default); nullopt when one is not a number, or
// when the camera zoom would divide by zero (-1) or is not finite.
std::optional<CameraZoom> ReadCameraZoom(const std::string& value1, const std::string& value2);

// The stage's scale for a zoom factor (zoom + 1): factor x base, a negative factor divides.
float StageScale(float factor, float baseScale);
// The smallest camera size a zoom may ask for, as a fraction of the base size (zoom 999).
constexpr float MIN_CAMERA_SIZE_FRACTION = 1e-3f;
// The camera's size for a zoom; nullopt when zoom + 1 is 0, or the size would be negative
// (a zoom below -1 turns the view upside down), not finite, or shrink the view to nothing.
std::optional<float> CameraSize(float baseSize, float zoom);

// Change_Character's role: "pal"/"companion" 2, "rival"/"opponent" 1 (exact case), else the
// integer written (not a number: 0).
int CharacterRole(const std::string& value1);
// Play_Animation's figure, compared trimmed and in lower case: "hero"/"player"/1 the player
// role, "pal"/"companion"/2 the companion, anything else the opponent role.
int AnimationRole(const std::string& value2);

struct Shake {
    float duration = 0.0f;
    float intensity = 0.0f;
    bool TooLong() const { return duration > MAX_SHAKE_SECONDS; }
    bool Runs() const { return duration > 0.0f && !TooLong() && intensity != 0.0f; }
};
// "duration,intensity"; nullopt when there is no comma. A part that is not a number is 0.
std::optional<Shake> ReadShake(const std::string& value);

struct ScrollSpeed {
    float factor = 1.0f;
    float duration = 0.0f;
};
// Change_Scroll_Speed's values: a factor that is not a number is 1, a duration 0.
ScrollSpeed ReadScrollSpeed(const std::string& value1, const std::string& value2);
// The new box speed, or nullopt when it would stop, reverse or break the boxes.
std::optional<float> ScrollTarget(float boxSpeed, float factor);

// Text trimmed of blanks and in lower case (ASCII).
std::string Folded(const std::string& text);

}  // namespace nf::chart_actions
