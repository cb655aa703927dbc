#pragma once
// Entry animations that run whenever their object is enabled (a rect-transform variant for
// screen widgets and a transform variant for scene objects), and a typewriter text.
//
// Kept as found: FADE's hidden pose is full opacity (so enabling shows no visible fade;
// HideAnimation fades to transparent).
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.hpp"

namespace nf {

class Text;

enum class ShowAnimType { ZOOM_IN, ZOOM_OUT, SHAKE, MOVE_FROM_BOTTOM, MOVE_FROM_TOP, MOVE_FROM_LEFT, MOVE_FROM_RIGHT, FADE };
enum class ShowTransformAnimType { ZOOM_IN, ZOOM_OUT, SHAKE, MOVE_FROM_BOTTOM, MOVE_FROM_TOP, MOVE_FROM_LEFT, MOVE_FROM_RIGHT };

// The pose parameters both variants share.
struct ShowPose {
    float timeAnim = 0.5f;
    float maxZoom = 5.0f;
    float minZoom = 0.0f;
    float maxWidth = 3000.0f;
    float maxHeight = 3000.0f;
};

class ShowAnimation : public MonoBehaviour {
public:
    ShowAnimType showAnimType = ShowAnimType::ZOOM_OUT;
    float timeAnim = 0.5f;
    float delayTime = 0.0f;
    float maxZoom = 5.0f;
    float minZoom = 0.0f;
    float maxWidth = 3000.0f;
    float maxHeight = 3000.0f;
    glm::vec3 shownScale{1.0f};
    glm::vec2 shownPosition{0.0f};
    Handle<RectTransform> animTarget;

    static void VisitFields(FieldVisitor& v, ShowAnimation& self);

    void HideAnimation();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Tweens to the hidden pose over `seconds` (0: at once).
    void ToHidden(float seconds, bool fadeOut);
    void SetHiddenPose();
};

class ShowAnimationTranform : public MonoBehaviour {
public:
    ShowTransformAnimType showAnimType = ShowTransformAnimType::ZOOM_OUT;
    float timeAnim = 0.5f;
    float maxZoom = 5.0f;
    float minZoom = 0.0f;
    float maxWidth = 3000.0f;
    float maxHeight = 3000.0f;
    glm::vec3 shownScale{1.0f};
    glm::vec2 shownPosition{0.0f};

    static void VisitFields(FieldVisitor& v, ShowAnimationTranform& self);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class TextAnimation : public MonoBehaviour {
public:
    static constexpr float kSecondsPerChar = 0.05f;
    Handle<Text> textUI;
    bool isPlayAnimation = true;
    bool autoHideWhenFinish = true;

    static void VisitFields(FieldVisitor& v, TextAnimation& self);

    void Play(const std::string& text);

    // The text's length in 16-bit units (tags included, as the reveal counts them).
    static int Utf16Length(const std::string& text);
    // The first `visible` characters of the text, rich-text tags kept whole.
    static std::string RevealPrefix(const std::string& text, int visible);
};

}  // namespace nf
